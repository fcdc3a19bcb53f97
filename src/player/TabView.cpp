/*
 * Connects the tab bar to the pane below it and keeps the records of open and closed tabs. The bar
 * reports each change through the delegate methods: a selection swaps the player in the content
 * view, while additions and closings update the records and show or hide the bar. A player taken
 * out of the pane is paused and unparented, not deleted, because its tab still owns it.
 */
#include "player/TabView.h"
#include "player/PlayerCommands.h"
#include "player/PlayerView.h"
#include "player/TabItem.h"
#include "toolkit/Layout.h"

#include <common/Views.h>
#include <common/YouTube.h>

#include <QVBoxLayout>

namespace quenlark {

TabView::TabView(QWidget* parent) : QWidget(parent), tabBar(new TabBar), contentView(new QWidget)
{
    Common::Views::registerObject(this);
    tabBar->delegate = this;
    tabBar->setParent(this);
    contentView->setParent(this);
    // Hidden above the top edge until there are two tabs; the player fills the pane meanwhile.
    pinTop(tabBar, nullptr, -barHeight);
    pinLeft(tabBar, nullptr, 0);
    pinRight(tabBar, nullptr, 0);
    pinHeight(tabBar, barHeight);
    // The content is pinned to the bar, so moving the bar also resizes the player.
    pinTop(contentView, tabBar, 0);
    pinLeft(contentView, nullptr, 0);
    pinRight(contentView, nullptr, 0);
    pinBottom(contentView, nullptr, 0);
    // The shown player fills the content view.
    auto* fill = new QVBoxLayout(contentView);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
}

TabView::~TabView()
{
    // The bar is a child and is destroyed after this object's own part, so it must not report here
    // any more.
    tabBar->delegate = nullptr;
}

void TabView::setBarShown(bool shown)
{
    if (Constraint* top = constraint(tabBar, ConstraintKind::top))
        top->setConstant(shown ? 0 : -barHeight);
}

PlayerView* TabView::currentPlayerView() const
{
    // Only direct children count, so widgets inside a player are not searched. There is at most
    // one player, as didSelectTab clears the pane before it adds the next.
    const QList<PlayerView*> shown = contentView->findChildren<PlayerView*>(Qt::FindDirectChildrenOnly);
    return shown.isEmpty() ? nullptr : shown.first();
}

void TabView::clearContent()
{
    // The page lives on outside the pane, so without this the video would keep playing unseen.
    if (PlayerView* player = currentPlayerView())
        player->stop();
    for (QWidget* child : contentView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        contentView->layout()->removeWidget(child);
        child->hide();
        child->setParent(nullptr);
    }
}

void TabView::didAddTab(TabItem* tab)
{
    if (tabBar->tabs().size() >= 2)
        setBarShown(true);
    activeTabs.append(tab);
}

void TabView::didSelectTab(TabItem* tab)
{
    clearContent();
    PlayerView* player = tab->playerView();
    // Adding the player to the layout also makes it a child of the content view.
    contentView->layout()->addWidget(player);
    player->show();
    // A page loaded earlier resumes where it was paused; a new one is loaded now, on its first
    // selection.
    if (player->isLoaded())
        player->play();
    else
        player->load();
}

void TabView::didCloseTab(TabItem* tab)
{
    // The bar has already removed the tab, so this counts the ones left: closing one of two gives
    // 1 and hides the bar.
    const qsizetype left = tabBar->tabs().size();
    if (left == 1)
        setBarShown(false);
    // No other selection follows the last closing, so the pane is emptied here.
    if (left == 0)
        clearContent();
    activeTabs.remove(tab);
    removedTabs.append(tab);
}

void TabView::restoreSession()
{
    // A missing or bad file restores nothing; the open tabs keep their records.
    for (TabItem* tab : ActiveTabs::makeTabItems(ActiveTabs::load()))
        tabBar->addTab(tab, !tabBar->selectedTab);
}

void TabView::reopenClosedTab()
{
    // takeLast needs a list that is not empty. Repeated calls bring tabs back from the latest
    // closed to the earliest.
    if (removedTabs.objs.isEmpty())
        return;
    // Selected when nothing else is: a lone unselected tab would have no bar to reach it by.
    tabBar->addTab(new TabItem(removedTabs.objs.takeLast()), !tabBar->selectedTab);
}

void TabView::findChannel(TabItem* tab)
{
    if (!tab)
        tab = tabBar->selectedTab;
    // With no tab given and none selected, the tree is asked for an empty channel id.
    PlayerCommands::revealChannel(tab ? tab->channelId : QString());
}

void TabView::copyURL(TabItem* tab)
{
    if (!tab)
        tab = tabBar->selectedTab;
    if (tab)
        PlayerCommands::copyVideoURL(tab->videoId);
}

void TabView::reloadPlayer(TabItem* tab)
{
    activeTabs.update(tab);
    // This is the player in the pane, whichever tab is passed, so the tab should be the selected
    // one. Its record is updated even when no player is shown.
    PlayerView* player = currentPlayerView();
    if (!player)
        return;
    player->update(tab->channelId, tab->videoId, Common::YouTube::videoURLString(tab->videoId));
    player->load();
}

} // namespace quenlark
