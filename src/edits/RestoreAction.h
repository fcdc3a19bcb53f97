#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

// Brings an archived channel back into the tree; records nothing.
// Stand-in: un-archives and reads the outlines afresh.
class RestoreAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    void restore(const QString& id);
};

} // namespace quenlark
