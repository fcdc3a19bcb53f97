#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

class MarkChange;

// Marks videos as watched and records which ones did change.
// Stand-in of the full action: the database, the counters, the visible counts, the badge and the
// record; the video list's own rows are left to the real one.
class MarkAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    void markAll();
    // The unwatched videos of the target channels and of every channel below the target
    // categories.
    void markSelected();

    // Both give false when the database refused the change; the record then went nowhere.
    bool undo(const std::shared_ptr<MarkChange>& change);
    bool redo(const std::shared_ptr<MarkChange>& change);

private:
    void finish(QSet<QString> videos);
    static void refreshAfterChange();
};

} // namespace quenlark
