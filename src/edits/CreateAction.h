#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

class CreateChange;

// Creates categories under the first target category (the root when there is none).
// Stand-in: the create dialog is not built yet, so create() opens nothing; undo and redo archive
// and bring back the recorded categories.
class CreateAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    void create();
    bool undo(const std::shared_ptr<CreateChange>& change);
    bool redo(const std::shared_ptr<CreateChange>& change);
};

} // namespace quenlark
