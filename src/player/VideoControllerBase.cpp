/*
 * Stacks a search field, a banner and a table in one view and chains their constraints, so that
 * the table follows the banner as it slides. The three views exist from construction on, but are
 * parented, pinned and connected in viewDidLoad. Loading and searching are left to the subclass
 * through reloadVideos and search, which do nothing here.
 */
#include "player/VideoControllerBase.h"

#include "player/UpdateBanner.h"
#include "player/VideoItem.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"
#include "tree/SearchView.h"

namespace quenlark {

VideoControllerBase::VideoControllerBase(QObject* parent)
    : ViewController(parent)
    , searchView(new SearchView)
    , updateBanner(new UpdateBanner)
    , tableView(new TableView)
{
}

// A view with a parent is left to that parent, and the guarded pointer is null for one already
// destroyed, so nothing is deleted twice.
VideoControllerBase::~VideoControllerBase()
{
    // Before the view loads, the three views belong to nobody else.
    for (QWidget* view : {static_cast<QWidget*>(searchView.data()), static_cast<QWidget*>(updateBanner.data()),
                          static_cast<QWidget*>(tableView.data())})
        if (view && !view->parent())
            delete view;
}

void VideoControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    // Added in this order, so that the search field lies over the hidden banner.
    updateBanner->setParent(root);
    searchView->setParent(root);
    tableView->setParent(root);
    applyColors();

    pinTop(searchView, nullptr, 0);
    pinLeft(searchView, nullptr, 0);
    pinRight(searchView, nullptr, 0);
    pinHeight(searchView, searchHeight);
    // The search field covers 0 to 30. At -30 the banner lies at 0 to 30 behind it and the table
    // starts at 30; at 0 the banner covers 30 to 60 and the table starts at 60.
    pinTop(updateBanner, searchView, -UpdateBanner::bannerHeight);
    pinLeft(updateBanner, nullptr, 0);
    pinRight(updateBanner, nullptr, 0);
    pinHeight(updateBanner, UpdateBanner::bannerHeight);
    pinTop(tableView, updateBanner, 0);
    pinBottom(tableView, nullptr, 0);
    pinLeft(tableView, nullptr, 0);
    pinRight(tableView, nullptr, 0);

    tableView->tableView->registerCell(VideoItem::identifier, [] { return new VideoItem; });
    tableView->tableView->setRowHeight(rowHeight);
    // The banner belongs to the view and may outlive the controller, hence the guard. The call is
    // virtual and reaches the subclass's reload.
    updateBanner->updateAction = [self = QPointer<VideoControllerBase>(this)] {
        if (self)
            self->reloadVideos();
    };
    searchView->searchTarget = SearchTarget::video;
    SearchControllers::set(searchView->searchTarget, this);
}

void VideoControllerBase::applyColors()
{
    const QColor background = Colors::pick(Colors::backgroundLight(), Colors::backgroundDark());
    if (isViewLoaded())
        setBackgroundColor(view(), background);
    setBackgroundColor(searchView, background);
    setBorderColor(searchView, Colors::pick(Colors::borderLight(), Colors::borderDark()));
    tableView->tableView->setBackgroundColor(background);
}

void VideoControllerBase::appearanceChanged()
{
    applyColors();
    // Only the rows on screen are recoloured here; a row kept aside catches up in
    // VideoItem::configure, which compares its colours with the current appearance.
    tableView->tableView->enumerateAvailableRowViews([](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<VideoItemBase*>(rowView->viewAtColumn(0))) {
            item->updateColors();
            item->repaint();
        }
    });
}

} // namespace quenlark
