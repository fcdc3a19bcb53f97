/*
 * Feeds a table from videoCache and carries out what its rows and its context menu ask for.
 * reloadVideos and search first replace the cached videos and then reload the table, because the
 * table takes its row count and cells from the cache through the data source methods. Presses on a
 * row come back through the closures set in viewForTableColumn, menu choices through perform. Both
 * paths reach mark for a change of the watched state, which keeps the database, the row, the cache
 * and the counters in step.
 */
#include "player/VideoController.h"

#include "core/NotificationManager.h"
#include "core/Windows.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MenuBuilder.h"
#include "player/UpdateBanner.h"
#include "player/VideoItem.h"
#include "player/YouTubeController.h"
#include "shared/TreeState.h"
#include "toolkit/KeyCode.h"
#include "toolkit/SharingMenu.h"
#include "toolkit/TextBox.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"
#include "tree/FolderNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeItemBase.h"
#include "tree/SearchView.h"

#include <common/Report.h>
#include <common/StringBuilder.h>
#include <common/Views.h>
#include <common/YouTube.h>
#include <data/Repository.h>
#include <data/Schema.h>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QVariantAnimation>

namespace quenlark {

VideoController::VideoController(QObject* parent) : VideoControllerBase(parent) {}

// Defined here, where QMenu is a complete type: videoMenu deletes its menu, and the header only
// declares that class.
VideoController::~VideoController() = default;

void VideoController::viewDidLoad()
{
    // The base comes first: it places the table and registers the cell that viewForTableColumn
    // asks for by identifier.
    VideoControllerBase::viewDidLoad();
    ExtendedTableView* table = tableView->tableView;
    videoMenu.reset(MenuBuilder::videoMenu());
    table->setMenu(videoMenu.get());
    // This list answers its own menu, in place of the shared delegate.
    auto* menu = static_cast<Menu*>(videoMenu.get());
    menu->setDelegate(this);
    // Items with an empty action name get no connection. The name is captured by value, and
    // passing this as the context ends the connections with the controller.
    for (QAction* item : menu->findChildren<QAction*>())
        if (const QString action = Menu::action(item); !action.isEmpty())
            connect(item, &QAction::triggered, this, [this, action] { perform(action); });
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
        // Goes through the full reload, so clearing the field also hides the banner.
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
    // Counts for channels that are not selected are ignored. With A and B selected, {A: 2, C: 5}
    // gives 2.
    int count = 0;
    for (auto entry = idCount.cbegin(); entry != idCount.cend(); ++entry)
        if (selectedChannels.contains(entry.key()))
            count += entry.value();
    if (count <= 0)
        return;
    // The list may also be empty because a search found nothing; the reload then clears the search
    // text and shows the channels' videos.
    if (videoCache.videos.isEmpty()) {
        reloadVideos();
        return;
    }
    // show replaces the count and add raises it. With 3 already on offer and 2 more found, the
    // banner must say 5, not 2.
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
    // The mixed outline wins when there is one; with neither outline nothing is selected.
    if (outlines.mixed)
        outlines.mixed->reveal(channel);
    else if (outlines.folders)
        outlines.folders->selectParent(channel);
}

namespace {
const QString file = QStringLiteral("Quenlark/VideoController");
constexpr int dimMsecs = 300;

// Fades the row's cell to the opacity, each row on its own.
void fade(VideoItem* item, qreal to)
{
    // The animation is a child of the cell, so it is destroyed with it and cannot write to a
    // deleted row.
    auto* animation = new QVariantAnimation(item);
    animation->setDuration(dimMsecs);
    // Starts from the opacity the cell has now, so the clicked row, never dimmed, stays at 1.0
    // when the menu closes.
    animation->setStartValue(alphaValue(item));
    animation->setEndValue(to);
    QObject::connect(animation, &QVariantAnimation::valueChanged, item,
                     [item](const QVariant& value) { setAlphaValue(item, value.toReal()); });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

VideoItem* itemOf(const TableRowView* rowView)
{
    // Null for a missing row view or a cell of another type; the callers test for it.
    return rowView ? qobject_cast<VideoItem*>(rowView->viewAtColumn(0)) : nullptr;
}
} // namespace

void VideoController::openVideoItem(VideoItem* item)
{
    if (!item || !item->video)
        return;
    // The closure carries no event, so the modifiers are read from the application while the press
    // is being handled.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    if (auto* youTube = Common::Views::resolve<YouTubeController>()) {
        if (ModifierKeys::option(modifiers) || ModifierKeys::command(modifiers))
            youTube->openInNewTab(*item->video);
        else
            youTube->openInCurrentTab(*item->video);
    }
    setWatched(item);
}

void VideoController::openVideoItemInNewTab(VideoItem* item)
{
    if (!item || !item->video)
        return;
    if (auto* youTube = Common::Views::resolve<YouTubeController>())
        youTube->openInNewTab(*item->video);
    setWatched(item);
}

void VideoController::setWatched(VideoItem* item)
{
    mark(item, true);
}

void VideoController::setUnwatched(VideoItem* item)
{
    mark(item, false);
}

void VideoController::mark(VideoItem* item, bool watched)
{
    // The check for an unchanged state protects the counters below: opening the same video twice
    // lowers them once, not twice.
    if (!item || !item->video || item->video->watched == watched)
        return;
    const QString id = item->video->id;
    const QString channel = item->video->channelId;
    // Written first: a refused write must not leave the screen claiming what was not stored.
    try {
        _repository->videos.setWatched(watched, id);
    } catch (const std::exception& error) {
        Common::report(error, file, watched ? QStringLiteral("setWatched(item:)") : QStringLiteral("setUnwatched(item:)"));
        return;
    }
    // The row holds its own copy of the record, apart from the cached one. Both must change, or
    // the row would show the old state again when it is next configured from the cache.
    item->video->watched = watched;
    item->watchedLabel->setHidden(!watched);
    for (Data::Video& cached : videoCache.videos)
        if (cached.id == id) {
            cached.watched = watched;
            break;
        }
    // The counters hold unwatched videos, so watching takes one away and unmarking adds one. The
    // footer and the badge follow the same sign.
    if (watched)
        _schema->decrease(channel, 1);
    else
        _schema->increase(channel, 1);
    if (auto* footer = Common::Views::resolve<FooterController>()) {
        footer->videoCount += watched ? -1 : 1;
        footer->updateCounts();
    }
    // Runs after the schema counters have changed, so the tree rows are not refreshed ahead of
    // them.
    refreshVisibleCounts(liveOutlines().all());
    if (watched)
        NotificationManager::decreaseBadge();
    else
        NotificationManager::increaseBadge();
}

VideoItem* VideoController::clickedItem() const
{
    PlainTableView* table = tableView->tableView;
    const int row = table->clickedRow();
    // A negative row means that no row was clicked. The cast also gives null for a cell that is
    // not a VideoItem.
    return row < 0 ? nullptr : qobject_cast<VideoItem*>(table->viewAtColumn(0, row, false));
}

QList<VideoItem*> VideoController::visibleItems() const
{
    QList<VideoItem*> items;
    tableView->tableView->enumerateAvailableRowViews([&items](TableRowView* rowView, int) {
        if (VideoItem* item = itemOf(rowView))
            items.append(item);
    });
    return items;
}

void VideoController::perform(const QString& action)
{
    VideoItem* item = clickedItem();
    if (!item || !item->video)
        return;
    // A copy, so the steps below keep the clicked video even if the row is filled with another one
    // meanwhile.
    const Data::Video video = *item->video;
    const QString address = Common::YouTube::videoURLString(video.id);
    if (action == QLatin1String("openNew")) {
        if (auto* youTube = Common::Views::resolve<YouTubeController>())
            youTube->openInNewTab(video);
        setWatched(item);
    } else if (action == QLatin1String("openBrowser")) {
        QDesktopServices::openUrl(Common::YouTube::videoURL(video.id));
        setWatched(item);
    } else if (action == QLatin1String("markWatched")) {
        setWatched(item);
    } else if (action == QLatin1String("markUnwatched")) {
        setUnwatched(item);
    } else if (action == QLatin1String("copyWithTitle")) {
        QApplication::clipboard()->setText(Common::StringBuilder({video.title, address}));
    } else if (action == QLatin1String("copyWithoutTitle")) {
        QApplication::clipboard()->setText(address);
    } else if (action == QLatin1String("shareWithTitle")) {
        share({video.title, address});
    } else if (action == QLatin1String("shareWithoutTitle")) {
        share({address});
    } else if (action == QLatin1String("findChannel")) {
        revealChannel(item);
    } else if (action == QLatin1String("openChannel")) {
        QDesktopServices::openUrl(Common::YouTube::channelURL(video.channelId));
    } else if (action == QLatin1String("generateQRCode")) {
        Common::Container::resolve<Windows>().showQR(Common::YouTube::videoURL(video.id).toString());
    }
}

void VideoController::share(const QStringList& items)
{
    PlainTableView* table = tableView->tableView;
    TableRowView* rowView = table->rowViewAtRow(table->clickedRow(), false);
    if (!rowView)
        return;
    QWidget* cell = rowView->viewAtColumn(0);
    // The title and the address are shared as one text, a line each. The menu is anchored to the
    // cell, whose geometry is relative to the row view, or to the whole row when there is no cell.
    showSharingMenu(items.join(QLatin1Char('\n')), rowView, cell ? cell->geometry() : rowView->rect());
}

void VideoController::menuWillOpen(Menu*)
{
    // Read once before the walk over the rows; the row with this index keeps its full opacity.
    const int clicked = tableView->tableView->clickedRow();
    tableView->tableView->enumerateAvailableRowViews([clicked](TableRowView* rowView, int row) {
        if (VideoItem* item = itemOf(rowView); item && row != clicked)
            fade(item, 0.5);
    });
}

void VideoController::menuDidClose(Menu*)
{
    // The clicked row is included, so nothing has to be remembered from the opening of the menu.
    tableView->tableView->enumerateAvailableRowViews([](TableRowView* rowView, int) {
        if (VideoItem* item = itemOf(rowView))
            fade(item, 1.0);
    });
}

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
    // The range check covers a request for a row that the cache no longer has, for instance after
    // a shorter list replaced it.
    if (!item || row < 0 || row >= videoCache.videos.size())
        return nullptr;
    const Data::Video& video = videoCache.videos[row];
    // configure copies the record, so the row keeps no reference into the cached list. A channel
    // missing from the cache gives an empty title.
    item->configure(video, channelCache.channels.value(video.channelId));
    // The rows may outlive the controller for a moment while the window closes.
    const auto weakly = [self = QPointer<VideoController>(this)](void (VideoController::*action)(VideoItem*)) {
        return [self, action](VideoItem* row) {
            if (self)
                (self.data()->*action)(row);
        };
    };
    // Set on each request, since a cell may come back from earlier use. The closures get the
    // pressed item itself, not a row number, so they stay right when rows move.
    item->videoButtonAction = weakly(&VideoController::openVideoItem);
    item->videoWheelAction = weakly(&VideoController::openVideoItemInNewTab);
    item->channelAction = weakly(&VideoController::revealChannel);
    return item;
}

} // namespace quenlark
