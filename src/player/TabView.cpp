#include "player/TabView.h"
#include "player/PlayerCommands.h"
#include "player/TabBar.h"

#include <common/Views.h>

namespace quenlark {

TabView::TabView(QWidget* parent) : QWidget(parent), tabBar(new TabBar(this, this))
{
    Common::Views::registerObject(this);
}

void TabView::tabClosed(int index)
{
    if (index < 0 || index >= activeTabs.objs.size())
        return;
    closedTabs.append(activeTabs.objs.takeAt(index));
}

void TabView::reopenClosedTab()
{
    if (closedTabs.isEmpty())
        return;
    const TabObj tab = closedTabs.takeLast();
    tabBar->addTab(new TabItem(tab), false);
    activeTabs.objs.append(tab);
}

void TabView::findChannel(TabItem* tab)
{
    if (!tab)
        tab = tabBar->selectedTab;
    PlayerCommands::revealChannel(tab ? tab->channelId : QString());
}

void TabView::copyURL(TabItem* tab)
{
    if (!tab)
        tab = tabBar->selectedTab;
    if (tab)
        PlayerCommands::copyVideoURL(tab->videoId);
}

} // namespace quenlark
