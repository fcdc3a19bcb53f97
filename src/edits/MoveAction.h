#pragma once

#include "edits/ActionBase.h"
#include "shared/NodeMove.h"

#include <common/MapList.h>

#include <QList>

namespace quenlark {

class ChannelNodeController;
class MoveChange;

// Moves categories and channels into a category (or to the top level) and records the move; the
// rows of the outlines are moved, inserted and removed one parent at a time. Main thread only.
class MoveAction : public ActionBase {
public:
    using ActionBase::ActionBase;
    // Moves grouped by their source or by their target.
    using Groups = Common::MapList<QString, NodeMove>;

    // A channel as target stands for its category. Moves that cannot be made are dropped; an
    // empty remainder still records an empty move. A refused write changes nothing and records
    // nothing.
    void move(QList<NodeMove> moves, const QString& target);
    // False when the database refused the move back (or again): nothing changed, and the caller
    // puts the record back.
    bool undo(const std::shared_ptr<MoveChange>& change);
    bool redo(const std::shared_ptr<MoveChange>& change);

    QString checkParent(const QString& id) const;
    QList<NodeMove> checkMoves(const QList<NodeMove>& moves) const;
    // Every group under its key as target, categories and channels in one transaction: all of
    // it is written or none. False after a refused write (reported under `function`).
    bool moveDatabase(const Groups& groups, const QString& function);
    void moveSchema(const QList<NodeMove>& moves, const QString& target);
    void increaseCount(const QList<NodeMove>& moves, const QString& target);
    void decreaseCount(const QList<NodeMove>& moves);

    // The rows of a move (and of each target group of a redo): the acting outline, then the
    // channel list of the three-column layout.
    void moveNodes(const QList<NodeMove>& moves, const QString& target);
    void moveRows(const QList<NodeMove>& moves, const QString& target);
    // Sources left without children lose their disclosure triangle.
    void reloadSources(const QList<NodeMove>& moves);
    // The rows of an undo: leaving the targets, then returning to the sources.
    void removeRows(const Groups& targets);
    void removeFolderRows(const Groups& targets);
    void insertRows(const Groups& sources);
    void insertFolderRows(const Groups& sources);
    void removeChannelRows(const Groups& targets);
    void insertChannelRows(const Groups& sources);

    static Groups bySource(const QList<NodeMove>& moves);
    static Groups byTarget(const QList<NodeMove>& moves);

    // The live channel list of the three-column layout, when its rows follow edits.
    static ChannelNodeController* channelList();
    // Reads the channel list's categories afresh and gives the arriving channels their rows.
    static void refillChannelList(ChannelNodeController& list, const QStringList& arriving);

private:
    // Row changes are left out of an outline that shows search results: its cache holds them.
    bool actingRowsFollow() const;
    void updateChannelList(const QList<NodeMove>& moves, const QString& target);
    void removeRows(const Groups& targets, bool foldersOnly);
    void insertRows(const Groups& sources, bool foldersOnly);
    // Reloads the shown row of the id; with `emptyOnly` only when it now has no children.
    void reloadRow(const QString& id, bool emptyOnly);
    void refreshShownCounts();
    // Steps of a move after its write, for one target.
    void apply(QList<NodeMove> moves, const QString& target);
};

} // namespace quenlark
