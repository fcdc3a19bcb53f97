/*
 * Keeps the row of tabs, its selection and its scrolling. The row's layout is the only list of
 * tabs, and selectTab is the one place that moves the selection from tab to tab, whether a click,
 * an arrow or a closing asks for it. Adding, selecting and closing change the strip first and then
 * tell the delegate, which shows the players. A closed tab leaves the layout at once but is
 * deleted later from the event loop.
 */
#include "player/TabBar.h"
#include "shared/ResourceImage.h"
#include "player/PlayerView.h"
#include "player/TabItem.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"

#include <common/Views.h>

#include <QHBoxLayout>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

namespace quenlark {

namespace {

constexpr int arrowWidth = 20;
constexpr int stripHeight = 29;

// The button has no parent yet; the constructor of the bar gives it one. Without focus, a click on
// it leaves the keyboard with the widget that had it.
QToolButton* arrow(const QString& image)
{
    auto* button = new QToolButton;
    button->setIcon(QIcon(resourceImage(image, QSize(12, 12))));
    button->setIconSize(QSize(12, 12));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TabScrollView::TabScrollView()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own width and may grow past the view, which is what makes it scroll. The
    // hidden scroll bar still holds the position.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
}

void TabScrollView::wheelEvent(QWheelEvent* event)
{
    // A turn of the wheel moves the strip sideways by half of its vertical distance.
    const int delta = event->pixelDelta().isNull() ? event->angleDelta().y() : event->pixelDelta().y();
    // A wheel notch of 120 moves the strip by 60: from position 100 to 40 when turned up, to 160
    // when turned down. The scroll bar limits the value to its range.
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - delta / 2);
    // Accepting the event keeps it from going on to the parent widgets.
    event->accept();
}

void TabScrollView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    emit resized();
}

TabBar::TabBar(QWidget* parent)
    : QWidget(parent)
    , scrollView(new TabScrollView)
    , stackView(new QWidget)
    , bottomBorder(new QWidget)
    , leftButton(arrow(QStringLiteral("chevron-left")))
    , rightButton(arrow(QStringLiteral("chevron-right")))
{
    Common::Views::registerObject(this);
    bottomBorder->setParent(this);
    leftButton->setParent(this);
    rightButton->setParent(this);
    scrollView->setParent(this);

    pinBottom(bottomBorder, nullptr, 0);
    pinLeft(bottomBorder, nullptr, 0);
    pinRight(bottomBorder, nullptr, 0);
    pinHeight(bottomBorder, 1);
    // The chain runs from left to right: left arrow, right arrow, then the scroll view with the
    // remaining width.
    pinTop(leftButton, nullptr, 0);
    pinBottom(leftButton, bottomBorder, 0);
    pinLeft(leftButton, nullptr, 0);
    pinWidth(leftButton, arrowWidth);
    pinTop(rightButton, nullptr, 0);
    pinBottom(rightButton, bottomBorder, 0);
    pinLeft(rightButton, leftButton, 0);
    pinWidth(rightButton, arrowWidth);
    pinTop(scrollView, nullptr, 0);
    pinBottom(scrollView, bottomBorder, 0);
    pinLeft(scrollView, rightButton, 0);
    pinRight(scrollView, nullptr, 0);

    // The strip is as wide as its tabs together and scrolls inside the view.
    auto* row = new QHBoxLayout(stackView);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The layout resizes the strip to its content whenever tabs come, go or change width; the
    // scroll area does not do it, as it is not resizing its widget.
    row->setSizeConstraint(QLayout::SetFixedSize);
    stackView->setAutoFillBackground(false);
    scrollView->setWidget(stackView);
    connect(scrollView, &TabScrollView::resized, this, &TabBar::updateTabWidths);

    connect(leftButton, &QToolButton::clicked, this, &TabBar::selectPreviousTab);
    connect(rightButton, &QToolButton::clicked, this, &TabBar::selectNextTab);
    appearanceChanged();
}

// The list is a copy in layout order, so callers can loop over it while they close tabs.
QList<TabItem*> TabBar::tabs() const
{
    QList<TabItem*> result;
    const QLayout* row = stackView->layout();
    for (int i = 0; i < row->count(); ++i)
        if (auto* tab = qobject_cast<TabItem*>(row->itemAt(i)->widget()))
            result.append(tab);
    return result;
}

// With select set, the delegate hears of the selection before it hears of the addition. The flags
// are computed again after that for a tab added without being selected.
void TabBar::addTab(TabItem* tab, bool select)
{
    tab->setFixedSize(minimumTabWidth, stripHeight);
    tab->select = [this](TabItem* item) { selectTab(item); };
    stackView->layout()->addWidget(tab);
    tab->show();
    updateTabWidths();
    if (select)
        selectTab(tab);
    updateEdgeFlags();
    updateArrowButtons();
    if (delegate)
        delegate->didAddTab(tab);
}

void TabBar::selectTab(TabItem* tab)
{
    // Selecting the selected tab again reports nothing, so its player is not taken out and put
    // back.
    if (tab == selectedTab)
        return;
    if (selectedTab) {
        selectedTab->isSelected = false;
        selectedTab->updateBackground();
    }
    tab->isSelected = true;
    tab->updateBackground();
    selectedTab = tab;
    // The arrows read the edge flags, so the flags come first.
    updateEdgeFlags();
    updateArrowButtons();
    if (delegate)
        delegate->didSelectTab(tab);
}

void TabBar::updateTabWidths()
{
    const QList<TabItem*> strip = tabs();
    if (strip.isEmpty())
        return;
    // The share is cut to whole pixels: 1000 pixels give three tabs 333 each, while six tabs would
    // get 166 and so take 200, making a strip of 1200 that scrolls.
    const int width = std::max<int>(minimumTabWidth, scrollView->width() / double(strip.size()));
    for (TabItem* tab : strip)
        tab->setFixedWidth(width);
}

void TabBar::updateEdgeFlags()
{
    const QList<TabItem*> strip = tabs();
    if (strip.size() < 2)
        return;
    // All flags are cleared first, so a tab that was last before another was appended loses its
    // mark.
    for (TabItem* tab : strip)
        tab->isLeftMost = tab->isRightMost = false;
    strip.first()->isLeftMost = true;
    strip.last()->isRightMost = true;
}

void TabBar::updateArrowButtons()
{
    // With no selection both arrows are enabled; the two steps below then return without doing
    // anything.
    rightButton->setEnabled(!selectedTab || !selectedTab->isRightMost);
    leftButton->setEnabled(!selectedTab || !selectedTab->isLeftMost);
}

void TabBar::selectPreviousTab()
{
    const QList<TabItem*> strip = tabs();
    const qsizetype i = strip.indexOf(selectedTab.data());
    // Index 0 has nothing to its left, and a tab that is not in the strip has index -1; both end
    // here.
    if (!selectedTab || i <= 0)
        return;
    selectTab(strip[i - 1]);
    scrollTo(strip[i - 1]);
}

void TabBar::selectNextTab()
{
    const QList<TabItem*> strip = tabs();
    const qsizetype i = strip.indexOf(selectedTab.data());
    if (!selectedTab || i < 0 || i + 1 >= strip.size())
        return;
    selectTab(strip[i + 1]);
    scrollTo(strip[i + 1]);
}

void TabBar::scrollTo(TabItem* tab)
{
    // Pending layout changes are applied now, since x() would otherwise be the position from
    // before them.
    stackView->layout()->activate();
    // Puts the tab's left edge at the view's left edge, or as near as the end of the strip allows.
    scrollView->horizontalScrollBar()->setValue(tab->x());
}

void TabBar::removeTab(TabItem* tab)
{
    // Taking a widget out of a layout leaves it visible and still a child of the strip, so hiding
    // and unparenting are separate steps.
    stackView->layout()->removeWidget(tab);
    tab->hide();
    tab->setParent(nullptr);
}

void TabBar::finishClosing(TabItem* tab)
{
    tab->playerView()->close();
    tab->select = nullptr;
    // The call can come from the tab's own button or menu, whose handler is still running, so the
    // tab must outlive it.
    tab->deleteLater();
}

void TabBar::closeTab(TabItem* tab)
{
    Common::Views::remove(tab);
    if (tab->isSelected) {
        // The neighbour is looked up while the tab still has its place. Of three tabs, closing
        // index 1 selects index 2, and closing index 2 selects index 1.
        const QList<TabItem*> strip = tabs();
        const qsizetype i = strip.indexOf(tab);
        TabItem* neighbour = nullptr;
        if (strip.size() > 1)
            neighbour = i + 1 < strip.size() ? strip[i + 1] : strip.value(i - 1);
        if (neighbour)
            selectTab(neighbour);
        else
            selectedTab = nullptr;
    }
    removeTab(tab);
    updateArrowButtons();
    updateTabWidths();
    if (delegate)
        delegate->didCloseTab(tab);
    // Comes after the report, because the delegate still takes the tab's record from it.
    finishClosing(tab);
}

void TabBar::closeOne(TabItem* tab)
{
    Common::Views::remove(tab);
    removeTab(tab);
    if (delegate)
        delegate->didCloseTab(tab);
    finishClosing(tab);
}

void TabBar::closeAllTabs()
{
    for (TabItem* tab : tabs())
        closeOne(tab);
    // No neighbour was selected during the loop, so the pointer still names a closed tab that is
    // waiting for deletion.
    selectedTab = nullptr;
}

void TabBar::closeOtherTabs(TabItem* tab)
{
    const QString videoId = tab->videoId;
    for (TabItem* each : tabs()) {
        if (each->videoId != videoId)
            closeOne(each);
        else
            selectTab(each);
    }
}

void TabBar::closeSide(TabItem* tab, bool left)
{
    const QList<TabItem*> strip = tabs();
    const qsizetype at = strip.indexOf(tab);
    if (at < 0)
        return;
    // Of five tabs with the given one at index 2, left takes 0 and 1 and right takes 3 and 4. At
    // either end of the strip the list is empty.
    const QList<TabItem*> closing = left ? strip.mid(0, at) : strip.mid(at + 1);
    // The selection moves to the given tab before anything closes, because closeOne picks no
    // successor.
    for (TabItem* each : closing)
        if (each->isSelected) {
            selectTab(tab);
            break;
        }
    for (TabItem* each : closing)
        closeOne(each);
    updateTabWidths();
}

void TabBar::closeTabsLeft(TabItem* tab)
{
    closeSide(tab, true);
}

void TabBar::closeTabsRight(TabItem* tab)
{
    closeSide(tab, false);
}

void TabBar::setTabTitle(const QString& videoId, const QString& title)
{
    for (TabItem* tab : tabs())
        if (tab->videoId == videoId) {
            tab->setTitle(title);
            return;
        }
}

// The constructor also calls this, to give the border its first colour.
void TabBar::appearanceChanged()
{
    const QColor color = Colors::pick(Colors::borderLight(), Colors::borderDark());
    setBackgroundColor(bottomBorder, color);
    for (TabItem* tab : tabs())
        tab->appearanceChanged();
}

} // namespace quenlark
