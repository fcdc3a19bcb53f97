#pragma once

#include "edits/ActionBase.h"
#include "shared/NodeMove.h"

#include <QList>

namespace quenlark {

class MoveChange;

// Moves categories and channels into a category (or to the top level) and records the move.
// Stand-in of the full action: the filter, the database, the in-memory tree, the counters and the
// record are complete; the outlines of the current layout are read afresh instead of having
// their rows moved one by one.
class MoveAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // A channel as destination stands for its category. Moves that cannot be made are dropped;
    // an empty remainder still records an empty move.
    void move(QList<NodeMove> moves, const QString& destination);
    // False when the database refused the move back (or again); the record then went nowhere.
    bool undo(const std::shared_ptr<MoveChange>& change);
    bool redo(const std::shared_ptr<MoveChange>& change);

    QString checkParent(const QString& id) const;
    QList<NodeMove> checkMoves(const QList<NodeMove>& moves) const;

private:
    // False after a failed write (reported); the channels are not written after failed categories.
    bool moveDatabase(const QList<NodeMove>& moves, const QString& target, const QString& function);
    // The in-memory tree and its counters, after the database.
    void moveSchema(const QList<NodeMove>& moves, const QString& target);
};

} // namespace quenlark
