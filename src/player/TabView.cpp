#include "player/TabView.h"
#include "player/TabBar.h"

namespace quenlark {

TabView::TabView(QWidget* parent) : QWidget(parent), tabBar(new TabBar(this, this))
{
}

void TabView::tabClosed(int index)
{
    if (index < 0 || index >= activeTabs.objs.size())
        return;
    closedTabs.append(activeTabs.objs.takeAt(index));
}

} // namespace quenlark
