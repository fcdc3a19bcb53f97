#pragma once

#include "player/ActiveTabs.h"

#include <QWidget>

namespace quenlark {

class TabBar;

// Stand-in for the player pane's view: the strip and the records of its tabs.
class TabView : public QWidget {
    Q_OBJECT
public:
    explicit TabView(QWidget* parent = nullptr);

    TabBar* tabBar;
    ActiveTabs activeTabs;
    QList<TabObj> closedTabs;

    // The strip closed the tab at `index`: its record moves to the closed-tab stack.
    void tabClosed(int index);
};

} // namespace quenlark
