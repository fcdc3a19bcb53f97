#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

// Brings one archived channel back into the tree, into the root when its category is archived
// or gone, and shows its row in the outline of the current layout. Records nothing.
class RestoreAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // True when the channel is active afterwards. The in-memory tree is rebuilt after any write.
    bool restore(const QString& id);
    // Inserts the row of the (active) channel where the current layout shows it.
    void insertNode(const QString& id);

private:
    // Moves a channel whose category is archived or gone into the root.
    void checkParent(const QString& id);
};

} // namespace quenlark
