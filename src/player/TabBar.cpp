#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"

#include <common/Views.h>

namespace quenlark {

TabBar::TabBar(TabView* delegate, QWidget* parent) : QWidget(parent), _delegate(delegate)
{
}

void TabBar::addTab(TabItem* tab)
{
    tab->setParent(this);
    tabs.append(tab);
    Common::Views::registerObject(tab);
    selectedTab = tab;
}

void TabBar::closeAllTabs(TabItem*)
{
    while (!tabs.isEmpty()) {
        TabItem* tab = tabs.takeLast();
        Common::Views::remove(tab);
        _delegate->tabClosed(int(tabs.size()));
        tab->deleteLater();
    }
    selectedTab = nullptr;
}

} // namespace quenlark
