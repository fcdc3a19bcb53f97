#pragma once

// What the move tests compare after each step: the in-memory tree against one built afresh from
// the database, and the rows an outline holds against the tree.

#include <QString>
#include <QStringList>

namespace quenlark {
class EditableNodeController;
class PlainOutlineView;
} // namespace quenlark

namespace move_test {

// Empty when every category's and channel's parent and counter equal those of a fresh build;
// otherwise the first difference.
QString treeDisagreement();
// Empty when each expanded row the outline holds has, in order, the children that a fresh load
// of its category gives, and (for the channel list) the list holds the channels of the selected
// categories; otherwise the first difference. Rows of a search are not checked.
QString rowsDisagreement(quenlark::EditableNodeController* controller);
// The ids of the children the outline holds for the row of the id.
QStringList childIds(quenlark::PlainOutlineView* outline, const QString& id);

} // namespace move_test
