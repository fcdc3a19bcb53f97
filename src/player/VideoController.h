#pragma once

#include "player/ChannelCache.h"
#include "player/VideoCache.h"
#include "player/VideoControllerBase.h"
#include "toolkit/Menu.h"
#include "toolkit/lists/TableViewDataSource.h"

#include <common/Container.h>

#include <QHash>
#include <QString>
#include <memory>

class QMenu;

namespace Data {
class Schema;
}

namespace quenlark {

class VideoItem;

// The video list: the videos of `selectedChannels` (all or the unwatched ones), or the result of
// a search of them, one row each; the new videos of a download offered on the banner. The table
// has exactly `videoCache.videos.size()` rows and row i shows `videoCache.videos[i]`.
class VideoController : public VideoControllerBase,
                        public TableViewDataSource,
                        public TableViewDelegate,
                        public NSMenuDelegate {
    Q_OBJECT
public:
    explicit VideoController(QObject* parent = nullptr);
    ~VideoController() override;

    Common::Dependency<Data::Repository> _repository;
    Common::Dependency<Data::Schema> _schema;
    VideoCache videoCache;
    ChannelCache channelCache;
    // The table's context menu, where the menu builder offers one.
    std::unique_ptr<QMenu> videoMenu;

    // Hides the banner, empties the search field without searching, loads the selected
    // channels' videos and shows the first row.
    void reloadVideos() override;
    // The empty text reloads; any other text shows the matching videos of the selected
    // channels, leaving the banner and the field as they are.
    void search(const QString& text) override;
    // After a download: the new videos of the selected channels (channel id to count) fill an
    // empty list at once, or are offered on the banner.
    void newVideosFound(const QHash<QString, int>& idCount);
    void hideUpdateBanner();
    // Selects the row's channel in the tree of the current layout.
    void revealChannel(VideoItem* item);

    // A primary click: a new tab with Alt or Control held, else the current tab; then the video
    // is marked watched.
    virtual void openVideoItem(VideoItem* item);
    // Another mouse button: always a new tab, then marked watched.
    virtual void openVideoItemInNewTab(VideoItem* item);

    // Marking one video: the database first; only when it took the change do the row, the
    // cache, the tree's counters, the footer, the tree rows on screen and the badge follow.
    // Nothing happens when the video already has that state.
    void setWatched(VideoItem* item);
    void setUnwatched(VideoItem* item);

    // The row the video menu was opened on, when it has a row on screen.
    VideoItem* clickedItem() const;
    // The rows on screen, in the table's order.
    QList<VideoItem*> visibleItems() const;
    // Runs one of the video menu's actions on the clicked row; nothing without one.
    void perform(const QString& action);

    // While the video menu is open the other rows are dimmed.
    void menuWillOpen(Menu* menu) override;
    void menuDidClose(Menu* menu) override;

    int numberOfRowsInTableView(PlainTableView* tableView) override;
    int heightOfRow(PlainTableView* tableView, int row) override;
    TableCellView* viewForTableColumn(PlainTableView* tableView, TableColumn* column, int row) override;

protected:
    void viewDidLoad() override;

private:
    void showFirstRow();
    void mark(VideoItem* item, bool watched);
    void share(const QStringList& items);
};

} // namespace quenlark
