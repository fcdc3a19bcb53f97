#pragma once

#include "edits/ActionBase.h"

#include <QStringList>

namespace quenlark {

class RemoveChange;

// Archives the target categories and channels (nothing is deleted), takes them out of the
// in-memory tree and the outlines, and records what it archived. The root row is no target.
// A refused archive write changes nothing and records nothing.
class RemoveAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // The target categories with every category below them, and the target channels with every
    // channel below the target categories; the two-column tree.
    void removeMixed();
    // The same from the category outline; the channels also leave the channel list.
    void removeFolders();
    // Only the target channels of the channel list.
    void removeChannels();
    // Empties the selection and the video list when one of the channels was selected.
    static void clearVideoList(const QStringList& channels);

    // Brings back the recorded categories and the recorded channels still archived, and puts a
    // record of what it brought back on the redo list. A record with nothing left to bring back
    // is used up. False when a database call failed: the caller puts the record back.
    bool undo(const std::shared_ptr<RemoveChange>& change);
    // Archives the recorded ids again. False when the write was refused.
    bool redo(const std::shared_ptr<RemoveChange>& change);

private:
    QStringList folderIds(const QList<NodePtr>& targets) const;
    QStringList channelIds(const QList<NodePtr>& targets) const;
    // Both kinds in one transaction: false, with nothing written, when either was refused.
    bool archive(const QStringList& folders, const QStringList& channels, bool removed);
    // The archived ids leave the tree, the outlines of the layout and the video list.
    void takeOut(const QStringList& folders, const QStringList& channels);
    // Removes the shown rows of the ids from the own outline; a parent left without children
    // is reloaded so that it loses its disclosure triangle.
    void removeRows(const QStringList& ids);
    // The recorded ids still archived; none when the database cannot tell.
    std::optional<QStringList> check(const QStringList& channels) const;
    // Inserts the rows of the (active again) ids under their parents' shown rows.
    void insertNodes(const QStringList& folders, const QStringList& channels);
    // The record goes on the undo list; the cache and the totals follow.
    void finish(const std::shared_ptr<RemoveChange>& record);
};

} // namespace quenlark
