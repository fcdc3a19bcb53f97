#include "player/VideoController.h"

#include "mainwindow/MenuBuilder.h"
#include "player/UpdateBanner.h"
#include "player/VideoItem.h"
#include "shared/TreeState.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableView.h"
#include "tree/FolderNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/MixedNodeController.h"
#include "tree/SearchView.h"

#include <QLineEdit>
#include <QMenu>

namespace quenlark {

VideoController::VideoController(QObject* parent) : VideoControllerBase(parent) {}

VideoController::~VideoController() = default;

void VideoController::viewDidLoad()
{
    VideoControllerBase::viewDidLoad();
    ExtendedTableView* table = tableView->tableView;
    videoMenu.reset(MenuBuilder::videoMenu());
    table->setMenu(videoMenu.get());
    table->setDelegate(this);
    table->setDataSource(this);
    table->setSelectionHighlightStyle(PlainTableView::SelectionHighlightStyle::None);
}

void VideoController::showFirstRow()
{
    tableView->tableView->reloadData();
    tableView->tableView->scrollRowToVisible(0);
}

void VideoController::reloadVideos()
{
    hideUpdateBanner();
    searchView->textView->setText(QString());
    videoCache.set(selectedChannels);
    showFirstRow();
}

void VideoController::search(const QString& text)
{
    if (text.isEmpty()) {
        reloadVideos();
        return;
    }
    videoCache.seachVideo(selectedChannels, text);
    showFirstRow();
}

void VideoController::hideUpdateBanner()
{
    updateBanner->hideBanner();
}

void VideoController::newVideosFound(const QHash<QString, int>& idCount)
{
    int count = 0;
    for (auto entry = idCount.cbegin(); entry != idCount.cend(); ++entry)
        if (selectedChannels.contains(entry.key()))
            count += entry.value();
    if (count <= 0)
        return;
    if (videoCache.videos.isEmpty()) {
        reloadVideos();
        return;
    }
    if (updateBanner->isShown)
        updateBanner->add(count);
    else
        updateBanner->show(count);
}

void VideoController::revealChannel(VideoItem* item)
{
    if (!item || !item->video)
        return;
    const QString channel = item->video->channelId;
    const LiveOutlines outlines = liveOutlines();
    if (outlines.mixed)
        outlines.mixed->reveal(channel);
    else if (outlines.folders)
        outlines.folders->selectParent(channel);
}

void VideoController::openVideoItem(VideoItem*) {}

void VideoController::openVideoItemInNewTab(VideoItem*) {}

int VideoController::numberOfRowsInTableView(PlainTableView*)
{
    return int(videoCache.videos.size());
}

int VideoController::heightOfRow(PlainTableView*, int)
{
    return rowHeight;
}

TableCellView* VideoController::viewForTableColumn(PlainTableView* table, TableColumn*, int row)
{
    auto* item = qobject_cast<VideoItem*>(table->makeView(VideoItem::identifier, this));
    if (!item || row < 0 || row >= videoCache.videos.size())
        return nullptr;
    const Data::Video& video = videoCache.videos[row];
    item->configure(video, channelCache.channels.value(video.channelId));
    // The rows may outlive the controller for a moment while the window closes.
    const auto weakly = [self = QPointer<VideoController>(this)](void (VideoController::*action)(VideoItem*)) {
        return [self, action](VideoItem* row) {
            if (self)
                (self.data()->*action)(row);
        };
    };
    item->videoButtonAction = weakly(&VideoController::openVideoItem);
    item->videoWheelAction = weakly(&VideoController::openVideoItemInNewTab);
    item->channelAction = weakly(&VideoController::revealChannel);
    return item;
}

} // namespace quenlark
