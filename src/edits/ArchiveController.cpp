/*
 * Lists the archived channels and lets the user restore one, open one or open them all. Rows are
 * read from the repository into listView->items by reloadItems(), and showItems() brings table and
 * "Open All" button in line with them. A restore is handed to the restore action of the tree in
 * the current layout, and the row is then taken out of the list in memory. Closing goes through
 * the window, so that its delegate can release the controller.
 */
#include "edits/ArchiveController.h"

#include "edits/CategoryDialogBase.h"
#include "edits/RestoreAction.h"
#include "mainwindow/ToolbarController.h"
#include "shared/Settings.h"
#include "toolkit/Colors.h"
#include "toolkit/KeyCode.h"
#include "toolkit/Layout.h"
#include "toolkit/Window.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/PlainTableView.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"

#include <common/FileSystem.h>
#include <common/Report.h>
#include <common/ThumbnailCache.h>
#include <common/Views.h>
#include <common/YouTube.h>
#include <data/Repository.h>

#include <QDesktopServices>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace quenlark {

namespace {
const QString file = QStringLiteral("Quenlark/ArchiveController");

// Reads the archived channels by title. A failure, including one to resolve the repository, is
// reported under the caller's name and gives an empty list, which the window shows like an empty
// archive.
QList<Data::Channel> archivedChannels(const QString& function)
{
    try {
        return Common::Container::resolve<Data::Repository>().channels.get(Data::Sort::title, Data::State::archived);
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return {};
    }
}

QPushButton* makeButton(const QString& title)
{
    auto* button = new QPushButton(title);
    // Keeps Return in a dialog from pressing the button just because it has the focus.
    button->setAutoDefault(false);
    return button;
}
} // namespace

// The controls are made without a parent, so they can be reached before the view is loaded;
// viewDidLoad() hands them to the root view.
ArchiveController::ArchiveController(QObject* parent)
    : ViewController(parent)
    , listView(new ListView)
    , closeButton(makeButton(QStringLiteral("Close")))
    , openButton(makeButton(QStringLiteral("Open All")))
{
}

ArchiveController::~ArchiveController()
{
    // Until the view has loaded, the controls belong to nobody else.
    if (!isViewLoaded()) {
        // Once the view is loaded its root is their parent and deletes them, so deleting them here
        // as well would free them twice.
        delete listView;
        delete closeButton;
        delete openButton;
    }
}

void ArchiveController::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* root = view();
    // Lets eventFilter() see the key presses that reach the root view.
    root->installEventFilter(this);
    appearanceChanged();

    listView->heightOfRow = 32;
    listView->button1Title = QStringLiteral("Restore");
    listView->button2Title = QStringLiteral("Open");
    // The list passes the id of the row whose button was pressed, and the channel is addressed by
    // that id, not by its position, which changes as rows are removed.
    listView->button1Action = [this](const QString& id) { restoreRow(id); };
    listView->button2Action = [](const QString& id) { openRow(id); };
    // Rows are acted on through their buttons: a selected first row would only mislead.
    listView->tableView->setAllowsEmptySelection(true);

    CategoryDialogBase::makeAccent(openButton);

    // The controls get their parent before they are pinned to it and to each other.
    for (QWidget* control : {static_cast<QWidget*>(listView), static_cast<QWidget*>(closeButton),
                             static_cast<QWidget*>(openButton)})
        control->setParent(root);
    // The layout is built up from the bottom right corner: "Open All", then "Close" 18 to its
    // left, then the list filling the space above the buttons. Offsets from a right or bottom edge
    // are negative because they point inwards.
    pinRight(openButton, nullptr, -10);
    pinBottom(openButton, nullptr, -18);
    pinWidth(openButton, 90);
    pinRight(closeButton, openButton, -18);
    pinBottom(closeButton, nullptr, -18);
    pinWidth(closeButton, 90);
    pinTop(listView, nullptr, 10);
    pinLeft(listView, nullptr, 10);
    pinRight(listView, nullptr, -10);
    pinBottom(listView, closeButton, -18);

    connect(closeButton, &QPushButton::clicked, this, &ArchiveController::closeClick);
    connect(openButton, &QPushButton::clicked, this, &ArchiveController::openClick);
    // Comes last, since it fills the table and sets the state of the "Open All" button.
    reloadItems();
}

void ArchiveController::viewDidAppear()
{
    ViewController::viewDidAppear();
    // Each appearance would add another set of border views.
    if (_bordered)
        return;
    _bordered = true;
    addBorder(listView, Colors::pick(Colors::borderLight(), Colors::borderDark()),
              {BorderSide::top, BorderSide::bottom, BorderSide::left, BorderSide::right}, 1);
}

void ArchiveController::appearanceChanged()
{
    // The appearance can change before the view exists; viewDidLoad() then applies the colour.
    if (isViewLoaded())
        setBackgroundColor(view(), Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
}

bool ArchiveController::eventFilter(QObject* watched, QEvent* event)
{
    // Escape acts like "Close". The event is still passed on to the base class afterwards.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::KeyPress
        && KeyCode::of(static_cast<QKeyEvent*>(event)) == KeyCode::escape)
        closeClick();
    return ViewController::eventFilter(watched, event);
}

// Builds one row for each archived channel. The icon stays empty if the thumbnail file is absent
// or cannot be read as an image, so the row appears either way.
QList<ListItem> ArchiveController::getItems() const
{
    const Common::ThumbnailCache thumbnails(Common::FileSystem::channelThumbnails());
    QList<ListItem> items;
    for (const Data::Channel& channel : archivedChannels(QStringLiteral("getItems()"))) {
        ListItem item{channel.title, channel.id, std::nullopt};
        // An id that is no safe file name has no file.
        if (const QString path = thumbnails.path(channel.id); !path.isEmpty())
            if (QImage image(path); !image.isNull())
                item.icon = image;
        items.append(item);
    }
    return items;
}

void ArchiveController::reloadItems()
{
    listView->items = getItems();
    showItems();
}

void ArchiveController::showItems()
{
    listView->tableView->reloadData();
    // With nothing archived there is nothing to open.
    openButton->setEnabled(!listView->items.isEmpty());
}

void ArchiveController::closeClick()
{
    if (Window* window = viewWindow())
        window->close();
}

void ArchiveController::openClick()
{
    // Asks the database again instead of using the rows, which may be older. If the query fails,
    // no page is opened.
    for (const Data::Channel& channel : archivedChannels(QStringLiteral("openClick(_:)")))
        QDesktopServices::openUrl(Common::YouTube::channelURL(channel.id));
}

void ArchiveController::openRow(const QString& id)
{
    QDesktopServices::openUrl(Common::YouTube::channelURL(id));
}

// Only the tree of the layout in force has its action used: the folder tree in the triple layout,
// the mixed tree otherwise. If that tree or its action is not there, the row stays and nothing
// happens.
void ArchiveController::restoreRow(const QString& id)
{
    EditableNodeController* tree = nullptr;
    if (windowLayout.wrappedValue() == WindowLayout::triple)
        tree = Common::Views::resolve<FolderNodeController>();
    else
        tree = Common::Views::resolve<MixedNodeController>();
    if (!tree || !tree->restoreAction)
        return;
    const bool restored = tree->restoreAction->restore(id);
    // The toolbar is updated even after a failed restore, before the result is looked at.
    if (auto* toolbar = Common::Views::resolve<ToolbarController>())
        toolbar->updateButtons();
    if (!restored)
        return;
    // The row is removed in memory, which spares reading the database and all thumbnails again.
    // showItems() redraws the table and, when this was the last row, disables "Open All". The loop
    // must end here, as the list has just been changed.
    for (qsizetype i = 0; i < listView->items.size(); ++i) {
        if (listView->items[i].id == id) {
            listView->items.removeAt(i);
            showItems();
            return;
        }
    }
}

} // namespace quenlark
