#include "mainwindow/MainControllerBase.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"

#include "player/VideoController.h"
#include "player/YouTubeController.h"
#include "shared/Settings.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableView.h"
#include "tree/ChannelNodeCache.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeCache.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeController.h"

#include <QSplitter>
#include <QThreadPool>

#include <algorithm>
#include <utility>
#include <QWidget>

namespace quenlark {

namespace {

qreal toolbarOffset() { return showToolbar ? 0 : -MainControllerBase::toolbarWidth; }
qreal footerOffset() { return showFooter ? 0 : MainControllerBase::barHeight; }

} // namespace

MainControllerBase::MainControllerBase()
    : headerController(new HeaderController),
      toolbarController(new ToolbarController),
      progressController(new ProgressController),
      footerController(new FooterController),
      nodeMixedController(new MixedNodeController),
      nodeFolderController(new FolderNodeController),
      nodeChannelController(new ChannelNodeController),
      videoController(new VideoController),
      youTubeController(new YouTubeController),
      splitView(new QSplitter(Qt::Horizontal))
{
    for (QObject* child : std::initializer_list<QObject*>{headerController, toolbarController, progressController,
                                                          footerController, nodeMixedController, nodeFolderController,
                                                          nodeChannelController, videoController, youTubeController})
        child->setParent(this);
    for (NodeControllerBase* tree : std::initializer_list<NodeControllerBase*>{nodeMixedController, nodeFolderController,
                                                                              nodeChannelController})
        tree->selectAfterFirstPaint = true;
    _sizing.setSingleShot(true);
    _sizing.setInterval(sizingDelayMsecs);
    connect(&_sizing, &QTimer::timeout, this, &MainControllerBase::applySizes);
}

MainControllerBase::~MainControllerBase()
{
    // Until the view takes it, the split view is ours.
    if (!splitView->parent())
        delete splitView;
}

void MainControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    splitView->setOrientation(Qt::Horizontal);
    splitView->setHandleWidth(1);
    splitView->setChildrenCollapsible(false);
    _parking = new QWidget(root);
    _parking->hide();

    QWidget* header = headerController->view();
    QWidget* toolbar = toolbarController->view();
    QWidget* footer = footerController->view();
    QWidget* strip = progressController->view();
    for (QWidget* child : {header, toolbar, footer, strip, static_cast<QWidget*>(splitView)})
        child->setParent(root);

    pinTop(header);
    pinRight(header);
    pinLeft(header);
    pinHeight(header, barHeight);

    pinBottom(strip, footer);
    pinLeft(strip);
    pinRight(strip);
    pinHeight(strip, 0);

    pinBottom(footer, nullptr, footerOffset());
    pinLeft(footer);
    pinRight(footer);
    pinHeight(footer, barHeight);

    pinTop(toolbar, header);
    pinBottom(toolbar, strip);
    pinLeft(toolbar, nullptr, toolbarOffset());
    pinWidth(toolbar, toolbarWidth);

    pinTop(splitView, header);
    pinBottom(splitView, strip);
    pinLeft(splitView, toolbar);
    pinRight(splitView);

    // The split view sizes its panes itself; the video list keeps one width in both layouts.
    videoController->view()->setFixedWidth(videoListWidth);

    if (windowLayout == WindowLayout::triple)
        layoutThreeColumns();
    else
        layoutTwoColumns();
}

void MainControllerBase::placeColumns(const QList<QWidget*>& panes, const QList<int>& holding, const QList<int>& positions)
{
    for (QWidget* pane : panes) {
        splitView->addWidget(pane);
        pane->show();
    }
    _holding = holding;
    _positions = positions;
    _sizing.start();
}

void MainControllerBase::applySizes()
{
    // The panes with a holding priority keep their width; the one without (the player) grows
    // and shrinks with the window.
    for (int index = 0; index < splitView->count(); ++index)
        splitView->setStretchFactor(index, index < _holding.size() ? 0 : 1);
    // Each divider at its position from the left edge, as far as the panes' own widths allow
    // (the video list's is fixed); the player takes the rest.
    QList<int> sizes;
    int start = 0;
    for (int divider = 0; divider < _positions.size() && divider < splitView->count() - 1; ++divider) {
        const QWidget* pane = splitView->widget(divider);
        const int size = std::clamp(_positions[divider] - start, pane->minimumWidth(), pane->maximumWidth());
        sizes.append(size);
        start += size + splitView->handleWidth();
    }
    sizes.append(std::max(0, splitView->width() - start));
    splitView->setSizes(sizes);
}

void MainControllerBase::layoutTwoColumns()
{
    placeColumns({nodeMixedController->view(), videoController->view(), youTubeController->view()}, {252, 251},
                 {300, 600});
}

void MainControllerBase::layoutThreeColumns()
{
    placeColumns({nodeFolderController->view(), nodeChannelController->view(), videoController->view(),
                  youTubeController->view()},
                 {253, 252, 251}, {300, 600, 900});
}

void MainControllerBase::clearTree(NodeCacheBase* cache, OutlineView* outline)
{
    // A tree that was never shown has nothing to clear.
    if (!cache || !outline)
        return;
    cache->reset();
    PlainOutlineView* plain = outline->outlineView;
    if (plain->numberOfChildrenOfItem(OutlineItem()) > 0)
        plain->removeItems(IndexSet::fromList({0}), OutlineItem(), PlainOutlineView::Animation::None);
}

void MainControllerBase::clearVideos()
{
    // Freeing the videos of a whole tree (hundreds of thousands) would hold the window up; they
    // are let go on a worker thread. The list is emptied before the trees are, so that the
    // selection changes their clearing makes reload an empty list.
    QList<Data::Video> videos = std::exchange(videoController->videoCache.videos, {});
    if (!videos.isEmpty())
        QThreadPool::globalInstance()->start([videos = std::move(videos)]() mutable { videos = {}; });
    videoController->tableView->tableView->reloadData();
}

void MainControllerBase::switchLayout()
{
    while (splitView->count() > 0)
        splitView->widget(0)->setParent(_parking);
    clearVideos();
    if (windowLayout == WindowLayout::triple) {
        clearTree(nodeMixedController->nodeCache.get(), nodeMixedController->outlineView);
        layoutThreeColumns();
        nodeFolderController->reload();
    } else {
        clearTree(nodeFolderController->nodeCache.get(), nodeFolderController->outlineView);
        if (nodeChannelController->nodeCache)
            nodeChannelController->clear();
        layoutTwoColumns();
        nodeMixedController->reload();
    }
}

void MainControllerBase::slide(QWidget* view, ConstraintKind kind, qreal constant)
{
    // A new slide replaces one still under way, so only the last toggle's position remains.
    if (Constraint* edge = constraint(view, kind))
        edge->animateConstant(constant, slideMsecs);
}

void MainControllerBase::updateToolbar()
{
    slide(toolbarController->view(), ConstraintKind::left, toolbarOffset());
}

void MainControllerBase::updateFooter()
{
    slide(footerController->view(), ConstraintKind::bottom, footerOffset());
}

} // namespace quenlark
