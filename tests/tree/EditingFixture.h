#pragma once

// The real outline controllers of one layout in a window, over the tree fixture's database, with
// counting stand-ins of the toolbar and the video list.

#include "TreeFixture.h"

#include "shared/Settings.h"
#include "mainwindow/ToolbarController.h"
#include "player/VideoController.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"

#include <QStringList>
#include <QWidget>
#include <memory>

namespace tree_test {

class CountingToolbar : public quenlark::ToolbarController {
public:
    int updates = 0;
    void updateButtons() override { ++updates; }
};

class CountingVideos : public quenlark::VideoController {
public:
    int reloads = 0;
    void reloadVideos() override { ++reloads; }
};

struct Layout {
    // Shown and past the first appearance. The triple layout puts the category outline on the
    // left and the channel list on the right. A video list of the caller's, when given, stands on
    // the right of them in place of the counting one.
    explicit Layout(quenlark::WindowLayout layout, QSize size = {640, 600}, quenlark::VideoController* list = nullptr);
    ~Layout();

    quenlark::PlainOutlineView* mixedOutline() const;
    quenlark::PlainOutlineView* folderOutline() const;
    quenlark::PlainOutlineView* channelOutline() const;
    // The layout's tree: the mixed tree, or the category outline.
    quenlark::EditableNodeController* tree() const;

    CountingToolbar toolbar;
    CountingVideos videos;
    quenlark::VideoController* list = nullptr;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<quenlark::MixedNodeController> mixed;
    std::unique_ptr<quenlark::FolderNodeController> folders;
    std::unique_ptr<quenlark::ChannelNodeController> channels;
};

// The ids of the rows that hold nodes, in row order.
QStringList rowIds(quenlark::PlainOutlineView* outline);
QStringList selectedRowIds(quenlark::PlainOutlineView* outline);
// The row of the node with the id; -1 when no row shows it.
int rowOf(quenlark::PlainOutlineView* outline, const QString& id);
// Expands the rows of these ids, in order.
void expand(quenlark::PlainOutlineView* outline, const QStringList& ids);
QStringList allChannelIds();
// A real mouse drag inside the window, from one point to another (window coordinates); true once
// the button was released. Needs a display.
bool drag(QWidget* window, QPoint start, QPoint end);

} // namespace tree_test
