#pragma once

#include "toolkit/Layout.h"
#include "toolkit/ViewController.h"

#include <QList>
#include <QTimer>

class QSplitter;

namespace quenlark {

class ChannelNodeController;
class FolderNodeController;
class FooterController;
class HeaderController;
class MixedNodeController;
class NodeCacheBase;
class OutlineView;
class ProgressController;
class ToolbarController;
class VideoController;
class YouTubeController;

// The main window's root controller: the header along the top, the vertical toolbar on the
// left, the columns of the current window layout, and the progress strip and the footer along
// the bottom. The child controllers live as long as it does; only their views are placed here.
class MainControllerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int barHeight = 29;
    static constexpr int toolbarWidth = 46;
    static constexpr int videoListWidth = 300;
    static constexpr int slideMsecs = 200;
    static constexpr int sizingDelayMsecs = 100;

    MainControllerBase();
    ~MainControllerBase() override;

    HeaderController* const headerController;
    ToolbarController* const toolbarController;
    ProgressController* const progressController;
    FooterController* const footerController;
    MixedNodeController* const nodeMixedController;
    FolderNodeController* const nodeFolderController;
    ChannelNodeController* const nodeChannelController;
    VideoController* const videoController;
    YouTubeController* const youTubeController;
    QSplitter* const splitView;

    virtual void layoutTwoColumns();
    virtual void layoutThreeColumns();
    // Rebuilds the columns for the stored "windowLayout", whatever was shown before.
    virtual void switchLayout();
    // Slide the toolbar or the footer to where the stored setting puts it.
    virtual void updateToolbar();
    virtual void updateFooter();

protected:
    void viewDidLoad() override;

private:
    // Adds the panes left to right and, after a short delay, gives the panes before the player
    // their holding priorities and the dividers their positions. Only the last request of a
    // series is applied, so a quick second switch never mixes two layouts' sizes.
    void placeColumns(const QList<QWidget*>& panes, const QList<int>& holding, const QList<int>& positions);
    void applySizes();
    void slide(QWidget* view, ConstraintKind kind, qreal constant);
    // Empties the video list and its cache.
    void clearVideos();
    // Empties a tree of the layout being left: its cache and the root row.
    static void clearTree(NodeCacheBase* cache, OutlineView* outline);

    // Holds the panes of the layout not shown, so that the split view is their only other home.
    QWidget* _parking = nullptr;
    QTimer _sizing;
    QList<int> _holding;
    QList<int> _positions;
};

} // namespace quenlark
