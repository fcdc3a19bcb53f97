/*
 * Draws one tab and turns clicks and menu items into actions. The close button and the menu both
 * end in perform, which handles history and the QR code itself and passes the rest to the tab
 * view, its bar or the player commands. Selection goes the other way: the tab only calls its
 * select hook, and the bar then sets isSelected and asks for a new background. The player is made
 * late, and while shown it is a child of the pane, so the tab follows it through a guarded
 * pointer.
 */
#include "player/TabItem.h"

#include "core/Windows.h"
#include "mainwindow/MenuBuilder.h"
#include "player/PlayerCommands.h"
#include "shared/ResourceImage.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabView.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/Menu.h"
#include "toolkit/NSLabel.h"

#include <common/Container.h>
#include <common/Views.h>
#include <common/YouTube.h>

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QToolButton>

namespace quenlark {

// Reduces the video to a tab record, so that both constructors share one setup.
TabItem::TabItem(const Data::Video& video, QWidget* parent)
    : TabItem(TabObj{video.id, video.channelId, video.title}, parent)
{
}

TabItem::TabItem(const TabObj& tab, QWidget* parent)
    : View(parent)
    , label(new NSLabel)
    , button(new QToolButton)
    , border(new QWidget)
    , menu(MenuBuilder::tabMenu())
    , videoId(tab.videoId)
    , channelId(tab.channelId)
    , title(tab.title)
{
    setupView();
}

// The guarded pointer is null if no player was made or if the pane destroyed it first, and
// deleting null does nothing.
TabItem::~TabItem()
{
    // The player may sit in the pane's content view; it is still this tab's.
    delete _playerView.data();
}

// Returns a reference, so assigning to it changes how later players are made; players that exist
// already stay as they are.
TabItem::PlayerFactory& TabItem::makePlayer()
{
    static PlayerFactory factory = [](const QString& channelId, const QString& videoId, const QString& videoUrl) {
        return new PlayerView(channelId, videoId, videoUrl);
    };
    return factory;
}

void TabItem::setupView()
{
    setAttribute(Qt::WA_Hover);
    button->setParent(this);
    border->setParent(this);
    label->setParent(this);

    label->setText(title);
    label->setFont(systemFont(12));
    label->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    label->setAlignment(Qt::AlignCenter);

    button->setIcon(QIcon(resourceImage(QStringLiteral("xmark"), QSize(14, 14))));
    button->setIconSize(QSize(14, 14));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleDescription(QString());
    // Uses the same path as the menu's close item, so both close the tab in the same way.
    connect(button, &QToolButton::clicked, this, [this] { perform(QStringLiteral("close_command")); });

    setBackgroundColor(border, Colors::pick(Colors::borderLight(), Colors::borderDark()));

    pinLeft(border, nullptr, 0);
    pinTop(border, nullptr, 0);
    pinBottom(border, nullptr, 0);
    pinWidth(border, 1);
    pinCenterY(button, 0);
    pinRight(button, nullptr, 0);
    pinWidth(button, 30);
    pinHeight(button, 30);
    pinCenterY(label, 0);
    pinLeft(label, nullptr, 6);
    // The 34 pixels are the button's 30 and a gap of 4, so a long title is cut before it reaches
    // the button.
    pinRight(label, nullptr, -34);

    // The items name the tab's commands; each tab has a menu of its own.
    menu->setParent(this, menu->windowFlags());
    // The search goes into submenus too; items without an action name, such as separators, are not
    // connected.
    for (QAction* item : menu->findChildren<QAction*>()) {
        const QString action = Menu::action(item);
        if (!action.isEmpty())
            connect(item, &QAction::triggered, this, [this, action] { perform(action); });
    }
    // The history and the edge flags change between openings, so the items are checked each time
    // the menu is about to show.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : menu->findChildren<QAction*>())
            if (!Menu::action(item).isEmpty())
                item->setEnabled(validateMenuItem(item));
    });
    updateBackground();
}

// The player starts without a parent; the tab view's layout gives it one when it is shown.
PlayerView* TabItem::playerView()
{
    if (!_playerView)
        _playerView = makePlayer()(channelId, videoId, Common::YouTube::videoURLString(videoId));
    return _playerView;
}

void TabItem::update(const Data::Video& video)
{
    videoId = video.id;
    channelId = video.channelId;
    setTitle(video.title);
}

void TabItem::setTitle(const QString& text)
{
    title = text;
    label->setText(text);
}

// Being selected wins over hovering, and hovering over the plain colour.
QColor TabItem::background() const
{
    if (isSelected)
        return Colors::pick(Colors::tabSelectedLight(), Colors::tabSelectedDark());
    if (_hovered)
        return Colors::pick(Colors::tabHoverLight(), Colors::tabHoverDark());
    return Colors::pick(Colors::tabLight(), Colors::tabDark());
}

void TabItem::updateBackground()
{
    setBackgroundColor(this, background());
}

void TabItem::appearanceChanged()
{
    setBackgroundColor(border, Colors::pick(Colors::borderLight(), Colors::borderDark()));
    updateBackground();
}

// Looks at the item's object name, whereas perform takes its action name; the two sets of names
// differ. Asking about back or forward makes the player if the tab has none yet.
bool TabItem::validateMenuItem(const QAction* item)
{
    const QString identifier = item->objectName();
    if (identifier == QLatin1String("closeTabsLeft"))
        return !isLeftMost;
    if (identifier == QLatin1String("closeTabsRight"))
        return !isRightMost;
    if (identifier == QLatin1String("back"))
        return playerView()->canGoBack();
    if (identifier == QLatin1String("forward"))
        return playerView()->canGoForward();
    return true;
}

void TabItem::perform(const QString& action)
{
    // History and the QR code need no tab view, so they are handled before the lookup that may
    // find none.
    if (action == QLatin1String("backward_command")) {
        if (playerView()->canGoBack())
            playerView()->goBack();
        return;
    }
    if (action == QLatin1String("forward_command")) {
        if (playerView()->canGoForward())
            playerView()->goForward();
        return;
    }
    if (action == QLatin1String("generate_qr_code_command")) {
        Common::Container::resolve<Windows>().showQR(Common::YouTube::videoURLString(videoId));
        return;
    }
    // The rest act through the pane.
    auto* tabView = Common::Views::resolve<TabView>();
    if (!tabView)
        return;
    TabBar* bar = tabView->tabBar;
    // The closing actions may close this very tab. It is deleted only from the event loop, so the
    // object is still valid when the call returns. An unknown name matches no branch and does
    // nothing.
    if (action == QLatin1String("close_command"))
        bar->closeTab(this);
    else if (action == QLatin1String("close_all_command"))
        bar->closeAllTabs();
    else if (action == QLatin1String("close_left_command"))
        bar->closeTabsLeft(this);
    else if (action == QLatin1String("close_right_command"))
        bar->closeTabsRight(this);
    else if (action == QLatin1String("close_other_command"))
        bar->closeOtherTabs(this);
    else if (action == QLatin1String("undo_close_command"))
        tabView->reopenClosedTab();
    else if (action == QLatin1String("open_in_browser_command"))
        QDesktopServices::openUrl(Common::YouTube::videoURL(videoId));
    else if (action == QLatin1String("find_channel_command"))
        tabView->findChannel(this);
    else if (action == QLatin1String("copy_video_url_command"))
        PlayerCommands::copyVideoURL(videoId);
}

void TabItem::mousePressEvent(QMouseEvent* event)
{
    // Calling an empty std::function throws, and the hook is empty before the tab joins a bar and
    // after it is closed.
    if (event->button() == Qt::LeftButton && select)
        select(this);
}

void TabItem::enterEvent(QEnterEvent*)
{
    // Recorded for a selected tab too, so that it gets the hover colour if it loses the selection
    // under the pointer.
    _hovered = true;
    if (!isSelected)
        updateBackground();
}

void TabItem::leaveEvent(QEvent*)
{
    _hovered = false;
    if (!isSelected)
        updateBackground();
}

void TabItem::contextMenuEvent(QContextMenuEvent* event)
{
    // popup returns at once instead of running a nested event loop, and it triggers the check of
    // the items above.
    menu->popup(event->globalPos());
}

} // namespace quenlark
