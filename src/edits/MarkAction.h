#pragma once

#include "edits/ActionBase.h"

#include <QSet>
#include <functional>

namespace Data {
struct Video;
}

namespace quenlark {

class MarkChange;
class VideoCache;

// Marks videos as watched in bulk and records exactly the ones that changed, so that undo gives
// back their unwatched state and nothing else. Only the rows on screen are redrawn; the outlines
// and the video list keep their selection and scroll position.
class MarkAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // The unwatched videos of the target channels and of every channel below the target
    // categories (the root row stands for every channel).
    void markSelected();
    void markAll();

    // Both give false when the database refused the change; nothing else has changed then.
    bool undo(const std::shared_ptr<MarkChange>& change);
    bool redo(const std::shared_ptr<MarkChange>& change);

    // After a marking has reached the database and the in-memory tree: the counts of the outline
    // rows on screen, the watched marks of the video rows on screen whose video `changed` picks,
    // the video list's cache (through `cache`), the footer's video count and the Dock badge.
    static void showMarked(const std::function<bool(const Data::Video&)>& changed, bool watched,
                           const std::function<void(VideoCache&)>& cache);
    // The same for a set of video ids.
    static void showMarked(const QSet<QString>& videos, bool watched);

private:
    // Writes the record's videos back with `watched` and rebuilds the tree from the database.
    bool apply(const MarkChange& change, bool watched, const QString& function);
};

} // namespace quenlark
