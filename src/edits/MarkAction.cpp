/*
 * Marks videos as watched in bulk and reverses or repeats such a marking. Every path writes to the
 * database first, then corrects the in-memory tree, then calls showMarked() to refresh the screen
 * from it, and last appends a record to the undo or redo list. A database exception is reported
 * and ends the path before the tree, the screen or the lists are touched.
 */
#include "edits/MarkAction.h"

#include "core/NotificationManager.h"
#include "mainwindow/FooterController.h"
#include "player/VideoController.h"
#include "player/VideoItemBase.h"
#include "shared/Changes.h"
#include "toolkit/TextBox.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"

#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/MarkAction");

// Changes both the row's own copy of the video and its label. Rows of another kind, or without a
// video, are skipped.
void markVisibleRows(VideoController& list, const std::function<bool(const Data::Video&)>& changed, bool watched)
{
    if (!list.tableView)
        return;
    list.tableView->tableView->enumerateAvailableRowViews([&](TableRowView* rowView, int) {
        auto* item = qobject_cast<VideoItemBase*>(rowView->viewAtColumn(0));
        if (!item || !item->video || !changed(*item->video))
            return;
        item->video->watched = watched;
        item->watchedLabel->setHidden(!watched);
    });
}
} // namespace

// Expects the tree to be up to date already, because the footer's count is taken from it. The
// video list and the footer are each skipped when they cannot be resolved.
void MarkAction::showMarked(const std::function<bool(const Data::Video&)>& changed, bool watched,
                            const std::function<void(VideoCache&)>& cache)
{
    refreshCounts();
    if (auto* list = Common::Views::resolve<VideoController>()) {
        markVisibleRows(*list, changed, watched);
        // Only available row views were reached above, so the cache carries the change for the
        // other videos.
        cache(list->videoCache);
    }
    if (auto* footer = Common::Views::resolve<FooterController>()) {
        footer->videoCount = Common::Container::resolve<Data::Schema>().videoCount();
        footer->updateCounts();
    }
    NotificationManager::refreshBadge();
}

void MarkAction::showMarked(const QSet<QString>& videos, bool watched)
{
    // The lambdas refer to the caller's set instead of copying it; they are used only while this
    // call runs.
    showMarked([&videos](const Data::Video& video) { return videos.contains(video.id); }, watched,
               [&videos, watched](VideoCache& cache) {
                   watched ? cache.markWatchedIds(videos) : cache.markUnwatched(videos);
               });
}

void MarkAction::markSelected()
{
    QStringList channels;
    // A channel stands for itself, a category for the channels at any depth below it.
    for (const NodePtr& node : targetNodes()) {
        if (node->type == NodeType::channel)
            channels.append(node->id);
        else
            channels.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
    }
    QSet<QString> videos;
    try {
        // The ids read and the ids written are one set: a video stored meanwhile is either both
        // marked and recorded, or neither.
        videos = _repository->videos.markUnwatchedAsWatched(channels);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("markSelected()"));
        return;
    }
    _schema->decrease(channels);
    const QSet<QString> marked(channels.cbegin(), channels.cend());
    // Rows are matched by channel, not by the returned ids: everything unwatched in these channels
    // has just been marked, and setting an already watched row again changes nothing.
    showMarked([&marked](const Data::Video& video) { return marked.contains(video.channelId); }, true,
               [&marked](VideoCache& cache) { cache.markWatchedChannels(marked); });
    _changes->undos.append(std::make_shared<MarkChange>(std::move(videos)));
}

void MarkAction::markAll()
{
    QSet<QString> videos;
    try {
        videos = _repository->videos.markUnwatchedAsWatched();
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("markAll()"));
        return;
    }
    // Without a channel list the decrease covers the whole tree, matching the unrestricted write
    // above.
    _schema->decrease();
    showMarked([](const Data::Video&) { return true; }, true, [](VideoCache& cache) { cache.markAllWatched(); });
    _changes->undos.append(std::make_shared<MarkChange>(std::move(videos)));
}

// Shared by undo() and redo(), which differ in the `watched` value, the function name used in the
// report and the list that receives the record.
bool MarkAction::apply(const MarkChange& change, bool watched, const QString& function)
{
    try {
        _repository->videos.setWatchedVideos(watched, change.videos);
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return false;
    }
    // The counters are whatever the database now holds.
    _schema->clear();
    _schema->set();
    showMarked(change.videos, watched);
    return true;
}

bool MarkAction::undo(const std::shared_ptr<MarkChange>& change)
{
    // A refused write leaves the record out of the redo list, so the caller can put it back where
    // it was.
    if (!apply(*change, false, QStringLiteral("undo(_:)")))
        return false;
    _changes->redos.append(change);
    return true;
}

bool MarkAction::redo(const std::shared_ptr<MarkChange>& change)
{
    if (!apply(*change, true, QStringLiteral("redo(_:)")))
        return false;
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
