#pragma once

#include "edits/ActionBase.h"
#include "edits/CreateController.h"

namespace quenlark {

class CreateChange;

// Creates categories under the first target category (the root when there is none) through the
// create dialog, and undoes and redoes a creation. Main thread only.
class CreateAction : public ActionBase, public CreateDelegate {
public:
    using ActionBase::ActionBase;

    // Runs the create dialog modally; returns once it has closed.
    void create();
    // One category per name under the parent, in one write; a refused write changes nothing.
    void create(const QString& parent, const QStringList& names) override;
    // False when the database refused: nothing changed, and the caller puts the record back.
    bool undo(const std::shared_ptr<CreateChange>& change);
    bool redo(const std::shared_ptr<CreateChange>& change);

private:
    // The parent's row, shown or inside a collapsed row; null when the outline does not hold it.
    OutlineItem parentItem(const QString& parent) const;
};

} // namespace quenlark
