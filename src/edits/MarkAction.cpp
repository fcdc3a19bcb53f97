#include "edits/MarkAction.h"

#include "core/NotificationManager.h"
#include "shared/Changes.h"

#include <common/Report.h>
#include <data/Repository.h>
#include <data/Schema.h>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/MarkAction");
}

void MarkAction::markAll()
{
    try {
        const QSet<QString> videos = _repository->videos.identifiers(Data::VideoFilter::unwatched);
        _repository->videos.setWatched(true);
        _schema->decrease();
        finish(videos);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("markAll()"));
    }
}

void MarkAction::markSelected()
{
    QStringList channels;
    for (const NodePtr& node : targetNodes()) {
        if (node->type == NodeType::channel)
            channels.append(node->id);
        else
            channels.append(_schema->descendants(node->id, Data::SchemaFilter::channels));
    }
    try {
        const QSet<QString> videos = channels.isEmpty()
            ? QSet<QString>{}
            : _repository->videos.identifiers(channels, Data::VideoFilter::unwatched);
        if (!videos.isEmpty())
            _repository->videos.setWatchedVideos(true, videos);
        _schema->decrease(channels);
        finish(videos);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("markSelected()"));
    }
}

void MarkAction::finish(QSet<QString> videos)
{
    refreshAfterChange();
    _changes->undos.append(std::make_shared<MarkChange>(std::move(videos)));
}

void MarkAction::refreshAfterChange()
{
    refreshCounts();
    NotificationManager::refreshBadge();
}

bool MarkAction::undo(const std::shared_ptr<MarkChange>& change)
{
    try {
        if (!change->videos.isEmpty())
            _repository->videos.setWatchedVideos(false, change->videos);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("undo(_:)"));
        return false;
    }
    // The counters are whatever the database now holds.
    _schema->set();
    refreshAfterChange();
    _changes->redos.append(change);
    return true;
}

bool MarkAction::redo(const std::shared_ptr<MarkChange>& change)
{
    try {
        if (!change->videos.isEmpty())
            _repository->videos.setWatchedVideos(true, change->videos);
    } catch (const std::exception& error) {
        Common::report(error, file, QStringLiteral("redo(_:)"));
        return false;
    }
    _schema->set();
    refreshAfterChange();
    _changes->undos.append(change);
    return true;
}

} // namespace quenlark
