#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"

#include <common/Views.h>

namespace quenlark {

TabBar::TabBar(TabView* delegate, QWidget* parent) : QWidget(parent), _delegate(delegate)
{
    Common::Views::registerObject(this);
}

void TabBar::addTab(TabItem* tab, bool select)
{
    tab->setParent(this);
    tabs.append(tab);
    Common::Views::registerObject(tab);
    if (select)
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

void TabBar::setTabTitle(const QString& videoId, const QString& title)
{
    for (TabItem* tab : std::as_const(tabs)) {
        if (tab->videoId == videoId) {
            tab->title = title;
            return;
        }
    }
}

} // namespace quenlark
