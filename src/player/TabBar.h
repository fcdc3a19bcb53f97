#pragma once

#include "player/TabItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quenlark {

class TabView;

// Stand-in for the player's strip of tabs. It registers itself in Common::Views, where the web
// players find it to retitle a tab.
class TabBar : public QWidget {
    Q_OBJECT
public:
    explicit TabBar(TabView* delegate, QWidget* parent = nullptr);

    QList<TabItem*> tabs;
    QPointer<TabItem> selectedTab;

    // Appends a tab and registers it; selects it when asked.
    void addTab(TabItem* tab, bool select = true);
    // Closes every tab: each leaves Common::Views and the strip, and the delegate is told.
    void closeAllTabs(TabItem* selected);
    // The first tab showing the video takes the title.
    void setTabTitle(const QString& videoId, const QString& title);

private:
    TabView* _delegate;
};

} // namespace quenlark
