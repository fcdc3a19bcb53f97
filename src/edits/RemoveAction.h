#pragma once

#include "edits/ActionBase.h"

#include <QStringList>

namespace quenlark {

class RemoveChange;

// Archives the target categories and channels (nothing is deleted) and records what it archived;
// without a target other than the root row it does nothing.
// Stand-in of the full action: the database, the in-memory tree, the rows that leave and the
// record; undo and redo read the outlines afresh instead of inserting rows one by one.
class RemoveAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // The target categories with every category below them, and the target channels with every
    // channel below the target categories.
    void removeMixed();
    // The same from the category outline; the channels also leave the channel list.
    void removeFolders();
    // Only the target channels of the channel list.
    void removeChannels();
    // Empties the video list's selection when one of the channels was in it.
    static void clearVideoList(const QStringList& channels);

    // False when a database write failed: the caller puts the record back. A record with nothing
    // left to bring back is used up without a new one.
    bool undo(const std::shared_ptr<RemoveChange>& change);
    bool redo(const std::shared_ptr<RemoveChange>& change);

private:
    QStringList folderIds(const QList<NodePtr>& targets) const;
    QStringList channelIds(const QList<NodePtr>& targets) const;
    // A failed write is reported; the forward removal goes on all the same.
    bool archive(const QStringList& folders, const QStringList& channels, bool removed);
    void removeFromTree(const QStringList& folders, const QStringList& channels);
    void removeChannelListRows(const QStringList& channels);
    void record(const QStringList& folders, const QStringList& channels);
};

} // namespace quenlark
