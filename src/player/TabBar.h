#pragma once

#include "player/TabItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quenlark {

class TabView;

// Stand-in for the player's strip of tabs.
class TabBar : public QWidget {
    Q_OBJECT
public:
    explicit TabBar(TabView* delegate, QWidget* parent = nullptr);

    QList<TabItem*> tabs;
    QPointer<TabItem> selectedTab;

    // Appends a tab, registers it and selects it.
    void addTab(TabItem* tab);
    // Closes every tab: each leaves Common::Views and the strip, and the delegate is told.
    void closeAllTabs(TabItem* selected);

private:
    TabView* _delegate;
};

} // namespace quenlark
