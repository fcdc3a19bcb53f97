/*
 * Drives the read-only tree controller through real widgets: clicks, typed text, selections and
 * appearance changes go in, and rows, colours, geometry and counters are read back. Apart from the
 * ownership test, which picks its own order of deletion, each test builds a TreeProfile and then a
 * Shown, which waits for the tree to load. Row numbers count from the root at 0, so fixed numbers
 * hold only while the root is expanded and its children keep their order. The appearance mode is
 * shared between tests and is put back to light after each one.
 */
#include <QtTest>

#include "ReadOnlyTree.h"
#include "TreeFixture.h"

#include "shared/Settings.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/NodeItem.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <common/Views.h>

#include <QLineEdit>

using namespace quenlark;
using namespace tree_test;

namespace {

// The tree's view in a window of its own, shown and laid out, the root expanded.
struct Shown {
    explicit Shown(QSize size = {320, 400}, std::optional<FocusedView> focus = std::nullopt) : tree(focus)
    {
        window.resize(size);
        QWidget* view = tree.view();
        view->setParent(&window);
        // The window has no layout to size the view, so it is stretched over the window by hand
        // before both are shown.
        view->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Loading may finish after the window is exposed, so the flag is polled for up to two
        // seconds before a test reads any row.
        QVERIFY(QTest::qWaitFor([&] { return tree.isLoaded; }, 2000));
        QCoreApplication::processEvents();
    }

    PlainOutlineView* outline() const { return tree.outlineView->outlineView; }
    // Ids in row order, the root first. Children of a collapsed category have no row and so are
    // missing, and an item that is not a node is skipped.
    QStringList rows() const
    {
        QStringList ids;
        for (int row = 0; row < outline()->numberOfRows(); ++row)
            if (NodePtr node = nodeOf(outline()->itemAtRow(row)))
                ids.append(node->id);
        return ids;
    }

    // Declared before the tree, so the tree is destroyed first, while the window that holds its
    // view still exists. This is the "controller first" order of the ownership test.
    QWidget window;
    ReadOnlyTree tree;
};

// Reads the palette under the role the label itself draws with, so the result is the colour in use
// even if the label changes its role.
QColor titleColor(const NodeItem* cell)
{
    return cell->titleLabel->palette().color(cell->titleLabel->foregroundRole());
}

QColor countColor(const NodeItem* cell)
{
    return cell->countLabel->palette().color(cell->countLabel->foregroundRole());
}

// The relative luminance and contrast ratio of WCAG 2.
qreal luminance(const QColor& color)
{
    // Undoes the sRGB curve for one channel, given as 0 to 1: a straight line near black, a power
    // above it. For example 0.5 becomes about 0.214, while 0 and 1 stay as they are.
    const auto linear = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Black and
// white give 1.05 / 0.05 = 21, and two equal colours give 1.
qreal contrast(const QColor& a, const QColor& b)
{
    const qreal first = luminance(a), second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

class tst_NodeController : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, failed ones too. Without it a dark
    // run would leak into tests that compare with the light colours.
    void cleanup() { AppearanceService::shared().setMode(AppearanceMode::light); }

    // The search field and outline go exactly once, whoever goes first: the controller with views
    // it never handed on, or the window that took them.
    void viewsGoOnceWhateverGoesFirst_data()
    {
        // There is no row for an unloaded tree whose window goes first: that window never received
        // the views, so deleting it could not clear the pointers.
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("window first") << true << true;
        QTest::newRow("controller first") << true << false;
        QTest::newRow("never loaded") << false << false;
    }

    void viewsGoOnceWhateverGoesFirst()
    {
        QFETCH(bool, loaded);
        QFETCH(bool, windowFirst);
        TreeProfile profile;
        auto* window = new QWidget;
        auto* tree = new ReadOnlyTree;
        // A QPointer turns null when its object is destroyed, so the test can see that a view is
        // gone without touching freed memory.
        QPointer<SearchView> search = tree->searchView;
        QPointer<OutlineView> outline = tree->outlineView;
        if (loaded) {
            // Setting the parent hands the view to the window, which from now on deletes it along
            // with its other children.
            tree->view()->setParent(window);
            window->show();
            QVERIFY(QTest::qWaitFor([&] { return tree->isLoaded; }, 2000));
        }
        // The pointers are checked between the two deletes, which proves that the first delete
        // alone destroyed both views. The second delete then has to cope with views that are
        // already gone.
        if (windowFirst) {
            delete window;
            QVERIFY(search.isNull() && outline.isNull());
            delete tree;
        } else {
            delete tree;
            QVERIFY(search.isNull() && outline.isNull());
            delete window;
        }
    }

    // The search field keeps its 30 points at the top; the outline takes the rest.
    void layout_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow pane") << QSize(180, 300);
        QTest::newRow("wide pane") << QSize(640, 500);
    }

    void layout()
    {
        QFETCH(QSize, size);
        TreeProfile tree;
        Shown shown(size);
        // Applies a pending layout now, so that the geometry read below is final.
        layoutIfNeeded(shown.tree.view());
        QCOMPARE(shown.tree.searchView->geometry(), QRect(0, 0, size.width(), 30));
        // For the narrow pane of 180 by 300 this is a rectangle 30 down from the top and 270 high.
        QCOMPARE(shown.tree.outlineView->geometry(), QRect(0, 30, size.width(), size.height() - 30));
        // Geometry is relative to the parent widget, so the inner outline starts at 0, 0 although
        // its container sits 30 lower.
        QCOMPARE(shown.outline()->geometry(), QRect(QPoint(0, 0), QSize(size.width(), size.height() - 30)));
    }

    void setUp()
    {
        TreeProfile tree;
        Shown shown;
        // The controller can be looked up by its type while it lives, and the lookup yields this
        // very instance, not a second one.
        QCOMPARE(Common::Views::resolve<ReadOnlyTree>(), &shown.tree);
        QCOMPARE(shown.outline()->registeredDraggedTypes(), (QStringList{channelNode, folderNode}));
        QVERIFY(qobject_cast<NodeItem*>(shown.outline()->makeView(NodeItem::identifier)));
        // The root is expanded and selected on the first appearance.
        QCOMPARE(shown.rows(), (QStringList{Common::Identifier::empty, ids::music, ids::news, ids::science, ids::cook,
                                            ids::garden}));
        QCOMPARE(shown.outline()->selectedRowIndexes(), IndexSet{0});
        // Expanding and selecting the root must report a single change, not one for each step.
        QCOMPARE(shown.tree.selectionChanges, 1);
    }

    // Every click, empty space included, tells which outline was clicked last.
    void singleClick_data()
    {
        QTest::addColumn<int>("focus"); // -1: the controller has none
        QTest::addColumn<bool>("onRow");
        QTest::addColumn<int>("expected");
        QTest::newRow("category outline, row") << int(FocusedView::folder) << true << int(FocusedView::folder);
        QTest::newRow("category outline, below the last row") << int(FocusedView::folder) << false << int(FocusedView::folder);
        QTest::newRow("channel list, row") << int(FocusedView::channel) << true << int(FocusedView::channel);
        QTest::newRow("mixed tree, row") << -1 << true << int(FocusedView::none);
        QTest::newRow("mixed tree, below the last row") << -1 << false << int(FocusedView::none);
    }

    void singleClick()
    {
        QFETCH(int, focus);
        QFETCH(bool, onRow);
        QFETCH(int, expected);
        TreeProfile tree;
        Shown shown({320, 400}, focus < 0 ? std::nullopt : std::optional<FocusedView>(FocusedView(focus)));
        // Starts from a value that differs from the expected one, so a click that reports nothing
        // fails. With a focus of -1 the expected value is none, so the start is channel; otherwise
        // the start is none.
        focusedOutline = FocusedView(focus < 0 ? int(FocusedView::channel) : int(FocusedView::none));
        const QRect last = shown.outline()->rectOfRow(shown.outline()->numberOfRows() - 1);
        // Row 1 is the first child of the root. The other point lies 40 below the last row, where
        // there is no row to hit.
        const QPoint point = onRow ? shown.outline()->rectOfRow(1).center() : QPoint(100, last.bottom() + 40);
        // Row rectangles are in the viewport's coordinates, so the click goes to the viewport and
        // not to the outline itself.
        QTest::mouseClick(shown.outline()->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(int(focusedOutline), expected);
    }

    void doubleClickAndSelection()
    {
        TreeProfile tree;
        Shown shown;
        // Row 4 is the cook channel: root 0, music 1, news 2, science 3, cook 4.
        const QPoint point = shown.outline()->rectOfRow(4).center();
        QTest::mouseClick(shown.outline()->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(shown.outline()->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(shown.tree.doubleClicks, 1);
        // The first appearance already counted one change and the click adds at least one. The
        // exact number is left open, as the double click may report again.
        QVERIFY(shown.tree.selectionChanges >= 2);
        QCOMPARE(shown.outline()->selectedRowIndexes(), IndexSet{4});
    }

    // Each visible cell takes its row's selected state; the root feeds the shared flag.
    void markSelectedRows()
    {
        TreeProfile tree;
        Shown shown;
        // Passing false replaces the selection instead of adding to it: the root, selected on the
        // first appearance, drops out here, and cook drops out when row 0 is selected below.
        shown.outline()->selectRowIndexes(IndexSet{1, 4}, false);
        for (NodeItem* cell : shown.tree.nodeHelper->visibleItems()) {
            const int row = shown.outline()->rowForView(cell);
            QCOMPARE(cell->isSelected, row == 1 || row == 4);
        }
        QVERIFY(!NodeItem::rootIsSelected);
        // value(0) gives null when cook has no visible cell, so the next check fails cleanly
        // instead of reading past the end of the list.
        auto* cook = shown.tree.nodeHelper->items(shown.tree.nodeHelper->findNodes({ids::cook})).value(0);
        QVERIFY(cook);
        QCOMPARE(cook->count, 0);
        QCOMPARE(titleColor(cook), Colors::nodeSelectedEmptyLight());

        shown.outline()->selectRowIndexes(IndexSet{0}, false);
        QVERIFY(NodeItem::rootIsSelected);
        // The same cell is read again after the selection moved, so it must have been updated in
        // place.
        QVERIFY(!cook->isSelected);
        QCOMPARE(titleColor(cook), Colors::nodeTitleEmptyLight());

        // Nothing to mark on an empty outline.
        shown.tree.outlineView->outlineView->setDataSource(nullptr);
        shown.outline()->reloadData();
        // Row 0 was selected before the outline was emptied, so the flag had been true; with no
        // root row left it must end up false.
        shown.tree.markSelectedRows();
        QVERIFY(!NodeItem::rootIsSelected);
    }

    // Visible cells are recoloured at once; cells that come into view later are configured with
    // the new colours.
    void appearanceChanged()
    {
        TreeProfile tree;
        // Of the 130 points the search field takes 30, which leaves 100 for the rows, so the last
        // ones start out of view.
        Shown shown({320, 130});
        shown.outline()->expandItem(shown.outline()->itemAtRow(1), true);
        // Found by id, because the children of row 1 have just pushed news further down.
        shown.outline()->expandItem(shown.outline()->itemAtRow(shown.rows().indexOf(ids::news)));
        AppearanceService::shared().setMode(AppearanceMode::dark);
        // The mode is switched first, so whatever the notification reaches already finds the dark
        // colours.
        AppearanceChangeable::notifyAll();
        QCOMPARE(shown.tree.outlineView->backgroundColor, Colors::backgroundDark());
        QCOMPARE(shown.outline()->backgroundColor(), Colors::backgroundDark());
        // The expected title colour depends on two things, whether the cell is selected and
        // whether its count is 0, which makes four cases. The check runs before and after
        // scrolling.
        const auto darkColours = [&] {
            const QList<NodeItem*> cells = shown.tree.nodeHelper->visibleItems();
            for (NodeItem* cell : cells) {
                const bool empty = cell->count == 0;
                const QColor expected = cell->isSelected ? (empty ? Colors::nodeSelectedEmptyDark() : Colors::nodeTitleSelectedDark())
                                                         : (empty ? Colors::nodeTitleEmptyDark() : Colors::nodeTitleDark());
                if (titleColor(cell) != expected)
                    return false;
            }
            // With no cells the loop would prove nothing, so an empty list counts as a failure.
            return !cells.isEmpty();
        };
        QVERIFY(darkColours());
        shown.outline()->scrollRowToVisible(shown.outline()->numberOfRows() - 1);
        QCoreApplication::processEvents();
        QVERIFY(shown.tree.nodeHelper->findNodes({ids::garden}).size() == 1);
        // The garden channel is the last row. Having a cell shows that it scrolled into view, so
        // the colour check that follows covers cells set up after the notification.
        QVERIFY(!shown.tree.nodeHelper->items(shown.tree.nodeHelper->findNodes({ids::garden})).isEmpty());
        QVERIFY(darkColours());
    }

    // With every row selected, each text colour of the cells stands out from the selection at
    // 4.5:1 or more, and each count sits inside the highlight, clear of its rounded ends.
    void selectedRowsReadWell_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void selectedRowsReadWell()
    {
        QFETCH(bool, dark);
        TreeProfile tree;
        // Set before the window is built, so the cells are configured in this mode from the start.
        AppearanceService::shared().setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
        Shown shown;
        shown.outline()->expandItem(shown.outline()->itemAtRow(1), true);
        shown.outline()->selectRowIndexes(IndexSet::range(0, shown.outline()->numberOfRows()), false);
        QList<TableRowView*> rows;
        // The row views are collected first and checked outside the callback, because a failing
        // QVERIFY returns only from the function it stands in.
        shown.outline()->enumerateAvailableRowViews([&rows](TableRowView* rowView, int) { rows.append(rowView); });

        QSet<bool> empties;
        for (TableRowView* rowView : rows) {
            auto* cell = qobject_cast<NodeItem*>(rowView->viewAtColumn(0));
            QVERIFY(cell && cell->isSelected && rowView->isSelected());
            empties.insert(cell->count == 0);
            const QColor highlight = rowView->selectionColor();
            for (const QColor& text : {titleColor(cell), countColor(cell)})
                QVERIFY2(contrast(text, highlight) >= 4.5,
                         qPrintable(QStringLiteral("%1: %2 on %3 is %4:1").arg(cell->title, text.name(), highlight.name())
                                        .arg(contrast(text, highlight), 0, 'f', 2)));

            // The label's position is valid only once the cell is laid out.
            layoutIfNeeded(cell);
            const qreal radius = rowView->selectionRadius();
            // Cuts one corner radius off each end, leaving the part with straight edges. A radius
            // of 6, for example, makes it 12 narrower.
            const QRectF inside = rowView->selectionRect().adjusted(radius, 0, -radius, 0);
            // Moves the label's rectangle from the cell's coordinates to the row's, so that both
            // rectangles can be compared.
            const QRectF count(cell->countLabel->mapTo(rowView, QPoint(0, 0)), cell->countLabel->size());
            QVERIFY2(inside.contains(count), qPrintable(cell->title));
        }
        // Empty and non-empty cells use different text colours, so the run counts only if both
        // kinds were among the rows.
        QCOMPARE(empties, (QSet<bool>{true, false}));
    }

    // The field above the outline drives the tree through the search registry.
    void liveSearch_data()
    {
        QTest::addColumn<bool>("metadata");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("titles") << false << "o" << QStringList{ids::blue, ids::cook, ids::piano, ids::rock, ids::space,
                                                               ids::world};
        QTest::newRow("titles and descriptions") << true << "jazz, rockets" << QStringList{ids::blue, ids::garden, ids::space};
    }

    void liveSearch()
    {
        QFETCH(bool, metadata);
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        TreeProfile tree;
        // Set before any typing, so the search that follows already runs with the chosen scope.
        channelMetaSearch = metadata;
        Shown shown;
        const QStringList before = shown.rows();
        QTest::keyClicks(shown.tree.searchView->textView, text);
        // The text arrives key by key, 13 keys for "jazz, rockets", yet the rows are compared once
        // the first search is shown, so that one must already cover the whole text.
        QVERIFY(QTest::qWaitFor([&] { return shown.tree.searchesShown == 1; }, 3000));
        QVERIFY(shown.tree.isSearching());
        QCOMPARE(shown.rows(), rows);
        // Results form a flat list, so even the first row has nothing to expand.
        QVERIFY(!shown.outline()->isExpandable(shown.outline()->itemAtRow(0)));

        // Nothing is awaited after this call: clearing the field must end the search and bring
        // back the earlier rows before it returns.
        shown.tree.searchView->clear();
        QVERIFY(!shown.tree.isSearching());
        QCOMPARE(shown.rows(), before);
    }
};

// The class is declared in a .cpp file, so its moc output has to be included here, after the
// class, for the slots to be found.
QTEST_MAIN(tst_NodeController)
#include "tst_NodeController.moc"
