/*
 * Drives the table widgets with a fixed list of strings and synthetic mouse, keyboard and context
 * menu events, then checks the selection, the clicked row, the cell widgets and the callbacks. A
 * row source acts as both data source and delegate: a test changes its rows first, then tells the
 * table through a reload, insert or remove, and compares what the cells show with the source.
 * Counters in the source reveal needless notifications and cell requests. Each test builds its own
 * table, so no test depends on the selection or rows another one left behind.
 */
#include "ListsFixture.h"

#include "support/TempProfile.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableView.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using namespace quenlark;
using namespace lists_test;

namespace {

// Each text carries its own index, so a cell showing the wrong row is caught by comparing text
// alone. numbered(2) gives "row 0" and "row 1"; a count of 0 gives an empty list.
QStringList numbered(int count)
{
    QStringList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i)
        rows.append(QStringLiteral("row %1").arg(i));
    return rows;
}

// A shown table over the rows.
struct Shown {
    explicit Shown(const QStringList& rows, int height = 400)
    {
        source.rows = rows;
        registerTextCell(&table);
        table.setRowHeight(20);
        table.setDataSource(&source);
        table.setDelegate(&source);
        table.resize(300, height);
        table.show();
        table.reloadData();
    }
    // The table holds pointers to the source, so the source is declared first: members are
    // destroyed in reverse order, and the table goes away while its source still exists.
    Rows source;
    PlainTableView table;
};

void clickRow(PlainTableView& table, int row, Qt::KeyboardModifiers modifiers = {})
{
    // The centre of rectOfRow is used directly as a viewport position, so the row has to be
    // visible for the click to land on it.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, modifiers, table.rectOfRow(row).center());
}

void sendContextMenu(PlainTableView& table, QPoint point)
{
    // sendEvent delivers the event before it returns, so the event can live on the stack and
    // callers can check the table's state right after this call.
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, table.viewport()->mapToGlobal(point));
    QApplication::sendEvent(table.viewport(), &event);
}

} // namespace

class tst_TableView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test, so the isolation is in place before any table
    // exists.
    void initTestCase() { TempProfile::isolateProcess(); }

    void cellsAreRecycledWhileScrolling_data();
    void cellsAreRecycledWhileScrolling();
    void emptySelection_data();
    void emptySelection();
    void clickedRowStaysAtTheLastContextMenuRow();
    void clickedRowOfAPlainTableIsTheRowOfTheEventOnly();
    void actionsAndDoubleAction();
    void insertAndRemoveKeepOtherRows();
    void badRowIndexesChangeNothing_data();
    void badRowIndexesChangeNothing();
    void keyboard();
    void delegateThatReloadsWhileMakingACell();
    void wrapperConfiguresItsTable();
};

void tst_TableView::cellsAreRecycledWhileScrolling_data()
{
    QTest::addColumn<bool>("variableHeights");
    QTest::newRow("rows of one height") << false;
    QTest::newRow("rows of many heights") << true;
}

// Scrolling 100,000 rows from top to bottom keeps the same number of cell widgets, and every
// shown cell shows its own row.
void tst_TableView::cellsAreRecycledWhileScrolling()
{
    TempProfile profile;
    QFETCH(bool, variableHeights);
    Rows source;
    source.rows = numbered(100000);
    // Heights run from 14 to 53 pixels and repeat every 40 rows: row 0 gets 14, row 5 gets 14 + 35
    // = 49, and row 6 gets 14 + 42 % 40 = 16.
    if (variableHeights)
        source.height = [](int row) { return 14 + (row * 7) % 40; };
    PlainTableView table;
    registerTextCell(&table);
    table.setRowHeight(24);
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.resize(320, 480);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.reloadData();

    QScrollBar* bar = table.verticalScrollBar();
    // The bar must cover the height of all the rows, not just their number: 100,000 rows of 24
    // pixels make 2,400,000, and the mixed heights average 33.5 pixels, so both cases pass
    // 1,000,000.
    QVERIFY(bar->maximum() > 100000 * 10);
    const int cellsAtTop = liveCells(&table);
    QVERIFY(cellsAtTop > 0);
    // A 480 pixel view holds about 20 rows of 24 pixels, and no more than about 35 even if all had
    // the smallest height of 14. The limit leaves room for some spare cells but not for a cell per
    // row.
    QVERIFY2(cellsAtTop < 60, qPrintable(QString::number(cellsAtTop)));

    int most = cellsAtTop;
    int pages = 0;
    while (bar->value() < bar->maximum()) {
        // QScrollBar clamps the value to its maximum, so the last step lands exactly on the end
        // and the loop stops.
        bar->setValue(bar->value() + bar->pageStep());
        ++pages;
        most = std::max(most, liveCells(&table));
        // The cell count is taken on every page, but texts are compared only on every 97th page
        // and on the last one.
        if (pages % 97 == 0 || bar->value() == bar->maximum()) {
            QCoreApplication::processEvents(); // lets cells of other kinds go away
            int shown = 0;
            table.enumerateAvailableRowViews([&](TableRowView*, int row) {
                ++shown;
                QCOMPARE(shownText(&table, row), source.rows[row]);
            });
            // Without this check an enumeration that visits no rows would pass, as no comparison
            // would have run.
            QVERIFY(shown > 0);
        }
    }
    QVERIFY(pages > 1000);
    // The number of cells may vary a little with the scroll position: 480 pixels hold exactly 20
    // rows of 24 when aligned, but touch 21 when shifted by 10 pixels. Growth beyond four means
    // cells pile up while scrolling.
    QVERIFY2(most <= cellsAtTop + 4, qPrintable(QStringLiteral("%1 at the top, %2 at most").arg(cellsAtTop).arg(most)));
    // The last row is shown; jumping back to the top reuses the same cells.
    QCOMPARE(shownText(&table, 99999), QStringLiteral("row 99999"));
    bar->setValue(0);
    QCOMPARE(shownText(&table, 0), QStringLiteral("row 0"));
    QVERIFY(liveCells(&table) <= most);
    // A steady cell count could also come from deleting and recreating cells. The sum of the reuse
    // counters rules that out, because new cells would not have collected over a thousand reuses.
    int reuses = 0;
    for (auto* cell : table.findChildren<TextCell*>())
        reuses += cell->reuses;
    QVERIFY(reuses > 1000);
}

void tst_TableView::emptySelection_data()
{
    QTest::addColumn<bool>("allowsEmpty");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QList<int>>("expected");
    // The notification total includes that first selection, so 1 means the action itself was
    // silent and 2 means it reported a change.
    QTest::addColumn<int>("notifications");

    // Row 2 is selected before each action (one notification), except for "reload".
    QTest::newRow("forbidden: reload selects the first row") << false << "reload" << QList<int>{0} << 1;
    QTest::newRow("forbidden: click below the rows") << false << "click below" << QList<int>{2} << 1;
    QTest::newRow("forbidden: deselectAll") << false << "deselectAll" << QList<int>{2} << 1;
    QTest::newRow("forbidden: select nothing") << false << "select none" << QList<int>{2} << 1;
    QTest::newRow("forbidden: ctrl-click the selected row") << false << "ctrl-click" << QList<int>{2} << 1;
    // The index stays 2 but now stands for the old row 3, so the selection has changed and a
    // second notification is due.
    QTest::newRow("forbidden: remove the selected row") << false << "remove" << QList<int>{2} << 2;
    // With two rows left, index 2 no longer exists and the selection falls back to the first row.
    QTest::newRow("forbidden: rows shrink below it") << false << "shrink" << QList<int>{0} << 2;
    QTest::newRow("allowed: reload selects nothing") << true << "reload" << QList<int>{} << 0;
    QTest::newRow("allowed: click below the rows") << true << "click below" << QList<int>{} << 2;
    QTest::newRow("allowed: deselectAll") << true << "deselectAll" << QList<int>{} << 2;
    QTest::newRow("allowed: select nothing") << true << "select none" << QList<int>{} << 2;
    QTest::newRow("allowed: ctrl-click the selected row") << true << "ctrl-click" << QList<int>{} << 2;
    QTest::newRow("allowed: remove the selected row") << true << "remove" << QList<int>{} << 2;
    QTest::newRow("allowed: rows shrink below it") << true << "shrink" << QList<int>{} << 2;
}

void tst_TableView::emptySelection()
{
    TempProfile profile;
    QFETCH(bool, allowsEmpty);
    QFETCH(QString, action);
    QFETCH(QList<int>, expected);
    QFETCH(int, notifications);

    Rows source;
    source.rows = numbered(5);
    PlainTableView table;
    registerTextCell(&table);
    table.setRowHeight(20);
    table.setAllowsEmptySelection(allowsEmpty);
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.resize(300, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));

    if (action == "reload") {
        // The counter is not reset on this path, so it covers everything since the table was
        // built.
        table.reloadData();
    } else {
        table.reloadData();
        table.selectRowIndexes(IndexSet(2), false);
        source.selectionChanges = 0;
        table.selectRowIndexes(IndexSet(2), false);
        QCOMPARE(source.selectionChanges, 0); // unchanged: nothing to tell
        // Both modes start from the same total here. When empty selections are forbidden, the
        // reload has already selected row 0 and reported it, so the raw count would differ between
        // the modes.
        source.selectionChanges = 1;
        if (action == "click below") {
            QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 350));
        } else if (action == "deselectAll") {
            table.deselectAll();
        } else if (action == "select none") {
            table.selectRowIndexes({}, false);
        } else if (action == "ctrl-click") {
            clickRow(table, 2, Qt::ControlModifier);
        } else if (action == "remove") {
            // The source changes before the table is told, so anything the table asks for during
            // removeRows is already the new content.
            source.rows.removeAt(2);
            QVERIFY(table.removeRows(IndexSet(2)));
        } else if (action == "shrink") {
            source.rows = numbered(2);
            table.reloadData();
        }
    }
    QCOMPARE(table.selectedRowIndexes().toList(), expected);
    QCOMPARE(source.selectionChanges, notifications);
}

// The row of the last context menu stays the clicked row, also after clicks and pointer moves
// elsewhere; a context menu below the rows makes it -1.
void tst_TableView::clickedRowStaysAtTheLastContextMenuRow()
{
    TempProfile profile;
    Rows source;
    source.rows = numbered(6);
    ExtendedTableView table;
    registerTextCell(&table);
    table.setRowHeight(20);
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.resize(300, 400);
    table.show();
    QVERIFY(QTest::qWaitForWindowExposed(&table));
    table.reloadData();
    QCOMPARE(table.clickedRow(), -1);

    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    // -2 is neither a row nor the "no row" value -1, so a menu that never opens cannot pass for
    // one opened on empty space.
    int rowWhenShown = -2;
    connect(&menu, &QMenu::aboutToShow, this, [&] {
        rowWhenShown = table.clickedRow();
        // aboutToShow comes before the menu is visible, so closing waits for the next pass of the
        // event loop. If the menu runs a loop of its own, this also ends it without user input.
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    table.setMenu(&menu);

    sendContextMenu(table, table.rectOfRow(3).center());
    QCOMPARE(rowWhenShown, 3);
    QCOMPARE(table.clickedRow(), 3);
    clickRow(table, 1);
    QTest::mouseMove(table.viewport(), table.rectOfRow(5).center());
    QCOMPARE(table.clickedRow(), 3);

    // Six rows of 20 pixels end near y = 120, so y = 390 is well below them.
    sendContextMenu(table, QPoint(40, 390));
    QCOMPARE(rowWhenShown, -1);
    QCOMPARE(table.clickedRow(), -1);

    table.setMenu(nullptr); // without a menu the row is recorded all the same
    sendContextMenu(table, table.rectOfRow(4).center());
    QCOMPARE(table.clickedRow(), 4);
    // A right click changes no selection.
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{1});
}

// In contrast to ExtendedTableView, the plain table knows the row only while the event is handled:
// 2 when the menu is about to show, -1 once sendContextMenu has returned. Code that needs the row
// must read it inside the handler.
void tst_TableView::clickedRowOfAPlainTableIsTheRowOfTheEventOnly()
{
    TempProfile profile;
    Shown shown(numbered(6));
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    int rowWhenShown = -2;
    connect(&menu, &QMenu::aboutToShow, this, [&] {
        rowWhenShown = shown.table.clickedRow();
        QTimer::singleShot(0, &menu, &QMenu::close);
    });
    shown.table.setMenu(&menu);
    sendContextMenu(shown.table, shown.table.rectOfRow(2).center());
    QCOMPARE(rowWhenShown, 2);
    QCOMPARE(shown.table.clickedRow(), -1); // a later keyboard command has no clicked row
}

void tst_TableView::actionsAndDoubleAction()
{
    TempProfile profile;
    Shown shown(numbered(6));
    PlainTableView& table = shown.table;
    QList<int> actions;
    QList<int> doubles;
    // The callbacks read clickedRow themselves because it is back to -1 after the event, as
    // checked at the end.
    table.setAction([&] { actions.append(table.clickedRow()); });
    table.setDoubleAction([&] { doubles.append(table.clickedRow()); });

    clickRow(table, 1);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(30, 380)); // empty space
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.rectOfRow(4).center());
    // A click on empty space still runs the action, with row -1. The double click on row 4 runs
    // the double action and adds nothing to the plain actions.
    QCOMPARE(actions, (QList<int>{1, -1}));
    QCOMPARE(doubles, QList<int>{4});
    QCOMPARE(table.clickedRow(), -1);
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{4});
}

// Rows inserted or removed around shown rows leave those rows' cells, and the selection moves
// with its rows.
void tst_TableView::insertAndRemoveKeepOtherRows()
{
    TempProfile profile;
    Shown shown(numbered(6));
    PlainTableView& table = shown.table;
    table.setAllowsMultipleSelection(true);
    table.selectRowIndexes({1, 4}, false);
    // The pointer is kept to check identity later: a rebuilt cell showing the same text would not
    // pass.
    QWidget* cellOfRow4 = table.viewAtColumn(0, 4, false);
    QVERIFY(cellOfRow4);
    shown.source.selectionChanges = 0;
    shown.source.cellsAsked = 0;

    shown.source.rows.insert(2, QStringLiteral("new a"));
    shown.source.rows.insert(3, QStringLiteral("new b"));
    // The indexes are positions in the list after the insertion. Rows 2 and 3 are new, so old row
    // 1 stays and old row 4 moves to 6; only the two new rows ask the delegate for cells.
    QVERIFY(table.insertRows({2, 3}));
    QCOMPARE(table.numberOfRows(), 8);
    QCOMPARE(shown.source.cellsAsked, 2);
    QCOMPARE(table.viewAtColumn(0, 6, false), cellOfRow4);
    QCOMPARE(table.selectedRowIndexes().toList(), (QList<int>{1, 6}));
    for (int row = 0; row < 8; ++row)
        QCOMPARE(shownText(&table, row), shown.source.rows[row]);

    shown.source.rows.removeAt(0);
    QVERIFY(table.removeRows(IndexSet(0)));
    QCOMPARE(table.selectedRowIndexes().toList(), (QList<int>{0, 5}));
    QCOMPARE(table.viewAtColumn(0, 5, false), cellOfRow4);
    // The selected indexes went from {1, 4} to {1, 6} to {0, 5}, but they denote the same rows
    // throughout, so no change is reported.
    QCOMPARE(shown.source.selectionChanges, 0);

    shown.source.rows.removeAt(0);
    // Row 0 is selected this time, so removing it does change the selection: it drops out, the
    // other row moves from 5 to 4, and one notification follows.
    QVERIFY(table.removeRows(IndexSet(0)));
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{4});
    QCOMPARE(shown.source.selectionChanges, 1);
    QCOMPARE(table.rowForView(cellOfRow4), 4);
    // A widget nested inside a cell resolves to the same row as the cell itself.
    QCOMPARE(table.rowForView(static_cast<TextCell*>(cellOfRow4)->label), 4);
}

void tst_TableView::badRowIndexesChangeNothing_data()
{
    QTest::addColumn<bool>("insert");
    QTest::addColumn<QList<int>>("rows");
    QTest::newRow("insert past the end") << true << QList<int>{7};
    // Two insertions into six rows give eight, so valid final positions are 0 to 7. Index 6 would
    // be fine alone, but 8 makes the table refuse the whole set; the removal of {2, 6} below
    // likewise leaves row 2 in place.
    QTest::newRow("insert two past the end") << true << QList<int>{6, 8};
    QTest::newRow("insert before the start") << true << QList<int>{-1};
    QTest::newRow("remove past the end") << false << QList<int>{2, 6};
    QTest::newRow("remove before the start") << false << QList<int>{-1};
}

void tst_TableView::badRowIndexesChangeNothing()
{
    TempProfile profile;
    QFETCH(bool, insert);
    QFETCH(QList<int>, rows);
    Shown shown(numbered(6));
    shown.table.selectRowIndexes(IndexSet(3), false);
    // This must come before the call. It also acts as a check, since Qt Test fails the test if the
    // announced warning never appears.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(insert ? "insertRows: .*" : "removeRows: .*"));
    const bool done = insert ? shown.table.insertRows(IndexSet::fromList(rows)) : shown.table.removeRows(IndexSet::fromList(rows));
    QVERIFY(!done);
    QCOMPARE(shown.table.numberOfRows(), 6);
    QCOMPARE(shown.table.selectedRowIndexes().toList(), QList<int>{3});
    for (int row = 0; row < 6; ++row)
        QCOMPARE(shownText(&shown.table, row), shown.source.rows[row]);
}

void tst_TableView::keyboard()
{
    TempProfile profile;
    Shown shown(QStringList{"apple", "banana", "blueberry", "cherry", "date"});
    PlainTableView& table = shown.table;
    table.setAllowsMultipleSelection(true);
    QList<int> keys;
    connect(&table, &PlainTableView::keyDown, this, [&](QKeyEvent* event) {
        keys.append(event->key());
        if (event->key() == Qt::Key_Return)
            event->accept();
    });

    QTest::keyClick(&table, Qt::Key_Down);
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{0});
    QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(&table, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(table.selectedRowIndexes().toList(), (QList<int>{0, 1, 2}));
    // A plain arrow key moves on from the end that Shift last moved, row 2, and reduces the
    // selection to the single row 1.
    QTest::keyClick(&table, Qt::Key_Up);
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{1});

    // Type-select: a letter walks the rows that start with it; a word finds its row.
    QTest::keyClick(&table, Qt::Key_B);
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{2});
    // The pause lets the typed prefix lapse. Otherwise the next letters would extend it to "bch",
    // which matches no row.
    QTest::qWait(1100);
    QTest::keyClicks(&table, QStringLiteral("ch"));
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{3});

    // Keys the table does not use go to its owner; Control+letters never type-select.
    QTest::keyClick(&table, Qt::Key_Return);
    QTest::keyClick(&table, Qt::Key_Escape);
    QTest::keyClick(&table, Qt::Key_X, Qt::ControlModifier);
    // The exact list also shows that the arrows and letters pressed earlier were used by the table
    // and never reached the owner.
    QCOMPARE(keys, (QList<int>{Qt::Key_Return, Qt::Key_Escape, Qt::Key_X}));
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{3});

    table.setAllowsTypeSelect(false);
    QTest::qWait(1100);
    QTest::keyClick(&table, Qt::Key_A);
    // QCOMPARE needs both sides to have one type, and the list holds int rather than Qt::Key.
    QCOMPARE(keys.last(), int(Qt::Key_A));
    QCOMPARE(table.selectedRowIndexes().toList(), QList<int>{3});
}

namespace {
// Shrinks its rows and reloads the table the first time it is asked for a cell of a late row.
class ShrinkingRows : public Rows {
public:
    bool shrunk = false;
    TableCellView* viewForTableColumn(PlainTableView* table, TableColumn* column, int row) override
    {
        if (!shrunk && row >= 3) {
            // The flag is set before the reload, because the reload calls this method again from
            // within and those calls must go straight to the base class.
            shrunk = true;
            rows = rows.mid(0, 2);
            table->reloadData();
        }
        // This outer call still answers for its old row, 3 or higher, although the table now has
        // two rows. The test expects that no row view is left over from it.
        return Rows::viewForTableColumn(table, column, row);
    }
};
} // namespace

void tst_TableView::delegateThatReloadsWhileMakingACell()
{
    TempProfile profile;
    ShrinkingRows source;
    source.rows = numbered(10);
    PlainTableView table;
    registerTextCell(&table);
    table.setRowHeight(20);
    table.setDataSource(&source);
    table.setDelegate(&source);
    table.resize(300, 400);
    table.show();
    table.reloadData();
    // Ten rows of 20 pixels fit in the view, so late rows are requested at once; this confirms
    // that the nested reload really took place.
    QVERIFY(source.shrunk);
    QCOMPARE(table.numberOfRows(), 2);
    QCOMPARE(shownText(&table, 0), QStringLiteral("row 0"));
    QCOMPARE(shownText(&table, 1), QStringLiteral("row 1"));
    int rowViews = 0;
    table.enumerateAvailableRowViews([&](TableRowView*, int row) {
        QVERIFY(row < 2);
        ++rowViews;
    });
    QCOMPARE(rowViews, 2);
}

void tst_TableView::wrapperConfiguresItsTable()
{
    TempProfile profile;
    TableView view;
    // The scroll view and the table are one object, seen through different pointer types, hence
    // the cast to a common one.
    QCOMPARE(view.scrollView, static_cast<QAbstractScrollArea*>(view.tableView));
    QCOMPARE(view.clipView, view.tableView->viewport());
    QCOMPARE(view.tableView->tableColumns(), QList<TableColumn*>{view.column});
    QVERIFY(!view.tableView->allowsEmptySelection());
    QVERIFY(!view.tableView->allowsMultipleSelection());
    QVERIFY(!view.tableView->allowsTypeSelect());
    QCOMPARE(view.tableView->selectionHighlightStyle(), PlainTableView::SelectionHighlightStyle::None);
    view.resize(200, 150);
    view.show();
    // The table fills the wrapper completely, with no margin.
    QCOMPARE(view.tableView->geometry(), QRect(0, 0, 200, 150));
}

// The class with Q_OBJECT is defined in this .cpp file, so its moc output has to be included
// below; without it the meta-object code would be missing at link time.
QTEST_MAIN(tst_TableView)
#include "tst_TableView.moc"
