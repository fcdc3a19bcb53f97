#pragma once

#include "toolkit/AppearanceChangeable.h"

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QToolButton;

namespace quenlark {

class TabItem;

// What the tab bar reports to the tab view, each with the tab concerned.
class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    virtual void didAddTab(TabItem* tab) = 0;
    virtual void didSelectTab(TabItem* tab) = 0;
    virtual void didCloseTab(TabItem* tab) = 0;
};

// The strip's scroll area: the wheel's vertical turn moves the strip sideways.
class TabScrollView : public QScrollArea {
    Q_OBJECT
public:
    TabScrollView();

signals:
    void resized();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The strip of player tabs across the top of the player pane: the tabs in one row that scrolls
// sideways, two arrows at its left end that move the selection, and a border line below. It
// decides the tabs' order and widths, which tab is selected and which one is selected when tabs
// close, and reports each change to its delegate. It registers itself in Common::Views, where
// the web players find it to retitle a tab.
class TabBar : public QWidget, public AppearanceChangeable {
    Q_OBJECT
public:
    static constexpr int minimumTabWidth = 200;

    explicit TabBar(QWidget* parent = nullptr);

    TabScrollView* scrollView;
    QWidget* stackView;
    QWidget* bottomBorder;
    QToolButton* leftButton;
    QToolButton* rightButton;
    TabBarDelegate* delegate = nullptr;
    QPointer<TabItem> selectedTab;

    // The tabs of the strip, left to right.
    QList<TabItem*> tabs() const;

    void addTab(TabItem* tab, bool select);
    void selectTab(TabItem* tab);
    // Closes one tab; when it was selected, its right neighbour (else the left one) is selected.
    void closeTab(TabItem* tab);
    void closeAllTabs();
    // Keeps the given tab and every tab of the same video.
    void closeOtherTabs(TabItem* tab);
    void closeTabsLeft(TabItem* tab);
    void closeTabsRight(TabItem* tab);
    // The first tab showing the video takes the title.
    void setTabTitle(const QString& videoId, const QString& title);
    // Each tab gets the larger of 200 and an equal share of the strip's width.
    void updateTabWidths();
    void updateEdgeFlags();
    void updateArrowButtons();
    void selectPreviousTab();
    void selectNextTab();
    void appearanceChanged() override;

private:
    // Out of the strip.
    void removeTab(TabItem* tab);
    // Its player emptied and its selection hook gone; deleted from the event loop.
    void finishClosing(TabItem* tab);
    // The several-tab operations' closing: no neighbour chosen, no widths or flags recomputed.
    void closeOne(TabItem* tab);
    void closeSide(TabItem* tab, bool left);
    void scrollTo(TabItem* tab);
};

} // namespace quenlark
