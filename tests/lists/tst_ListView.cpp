/*
 * Drives a ListView with clicks and keys sent to its table view and checks what comes back:
 * selectedItems, the id passed to a button's action, the content of reused cells and the row
 * height. Cases set the list's properties first, then size, show and lay it out, and call
 * reloadData on the table before they read rows. A property changed later is followed by another
 * reloadData before its effect is checked.
 */
#include "support/TempProfile.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/ListViewItem.h"
#include "toolkit/lists/PlainTableView.h"
#include "toolkit/lists/TableRowView.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace quenlark;

namespace {

QImage square(QColor color)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

QList<ListItem> items(int count, bool icons)
{
    QList<ListItem> list;
    for (int i = 0; i < count; ++i) {
        ListItem item{QStringLiteral("Title %1").arg(i), QStringLiteral("id-%1").arg(i), std::nullopt};
        if (icons)
            item.icon = square(Qt::red);
        list.append(item);
    }
    return list;
}

// Takes the rows by value, so a caller that passes a named list keeps its own copy to compare
// against. At 30 a row, about ten rows fit the height of 300.
struct ShownList {
    explicit ShownList(QList<ListItem> rows)
    {
        list.items = std::move(rows);
        list.heightOfRow = 30;
        list.resize(320, 300);
        list.show();
        layoutIfNeeded(&list);
        list.tableView->reloadData();
    }
    ListView list;
};

// Null when the row has no cell or one of another type. After a reloadData the cases look cells up
// again instead of keeping the pointer.
ListViewItem* cellOf(ListView& list, int row)
{
    return qobject_cast<ListViewItem*>(list.tableView->viewAtColumn(0, row, false));
}

void clickRow(ListView& list, int row)
{
    QTest::mouseClick(list.tableView->viewport(), Qt::LeftButton, {}, list.tableView->rectOfRow(row).center());
}

QStringList idsOf(const QList<ListItem>& items)
{
    QStringList ids;
    for (const ListItem& item : items)
        ids.append(item.id);
    return ids;
}

} // namespace

class tst_ListView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TempProfile::isolateProcess(); }

    void selectedItemsFollowEveryChange_data();
    void selectedItemsFollowEveryChange();
    void rowButtonsGetTheRowsId();
    void recycledCellsShowOnlyTheirRow();
    void rowHeightIsRead();
};

void tst_ListView::selectedItemsFollowEveryChange_data()
{
    QTest::addColumn<bool>("withCallback");
    QTest::newRow("with selectedItemsChaned") << true;
    QTest::newRow("without it") << false;
}

void tst_ListView::selectedItemsFollowEveryChange()
{
    TempProfile profile;
    QFETCH(bool, withCallback);
    ListView list;
    QList<QStringList> calls;
    // Set before the first load, so the selection that loading makes is recorded too.
    if (withCallback)
        list.selectedItemsChaned = [&](const QList<ListItem>& selected) { calls.append(idsOf(selected)); };
    list.items = items(5, false);
    list.resize(320, 300);
    list.show();
    layoutIfNeeded(&list);

    // No empty selection: loading the rows selects the first one.
    list.tableView->reloadData();
    QCOMPARE(idsOf(list.selectedItems), QStringList{"id-0"});
    clickRow(list, 3);
    QCOMPARE(idsOf(list.selectedItems), QStringList{"id-3"});
    QTest::keyClick(list.tableView, Qt::Key_Down);
    QCOMPARE(idsOf(list.selectedItems), QStringList{"id-4"});
    // A click below the rows keeps the selection.
    QTest::mouseClick(list.tableView->viewport(), Qt::LeftButton, {}, QPoint(40, 290));
    QCOMPARE(idsOf(list.selectedItems), QStringList{"id-4"});
    list.tableView->selectRowIndexes(IndexSet(1), false);
    QCOMPARE(idsOf(list.selectedItems), QStringList{"id-1"});

    // Five steps, four calls: the click below the rows changed nothing and so adds no entry.
    if (withCallback)
        QCOMPARE(calls, (QList<QStringList>{{"id-0"}, {"id-3"}, {"id-4"}, {"id-1"}}));
}

void tst_ListView::rowButtonsGetTheRowsId()
{
    TempProfile profile;
    ListView list;
    QStringList restored;
    QStringList opened;
    list.button1Title = QStringLiteral("Restore");
    list.button2Title = QStringLiteral("Open");
    list.button1Action = [&](const QString& id) { restored.append(id); };
    list.button2Action = [&](const QString& id) { opened.append(id); };
    list.items = items(4, true);
    list.items[2].id = list.items[1].id; // two rows with one id cannot be told apart
    list.heightOfRow = 32;
    list.resize(400, 300);
    list.show();
    layoutIfNeeded(&list);
    list.tableView->reloadData();

    ListViewItem* row1 = cellOf(list, 1);
    ListViewItem* row3 = cellOf(list, 3);
    QVERIFY(row1 && row3);
    QVERIFY(row1->button1->isVisible() && row1->button2->isVisible());
    QCOMPARE(row1->button1->text(), QStringLiteral("Restore"));
    QCOMPARE(row1->button2->text(), QStringLiteral("Open"));
    row1->button1->click();
    row3->button2->click();
    // Row 2 carries row 1's id, so this click reports id-1 a second time.
    cellOf(list, 2)->button1->click();
    QCOMPARE(restored, (QStringList{"id-1", "id-1"}));
    QCOMPARE(opened, QStringList{"id-3"});

    // Without an action the button is not shown.
    list.button2Action = nullptr;
    // The missing action shows in the cells after this reload, and they are then fetched anew
    // because a row may have been given another one.
    list.tableView->reloadData();
    QVERIFY(cellOf(list, 0)->button1->isVisible());
    QVERIFY(!cellOf(list, 0)->button2->isVisible());
}

// Rows with and without icons share cells: a cell that showed an icon shows none for a row
// without one, and the title sits at the left edge again.
void tst_ListView::recycledCellsShowOnlyTheirRow()
{
    TempProfile profile;
    QList<ListItem> rows;
    // Icons come in blocks of seven: rows 0 to 6 have one, 7 to 13 have none, 14 to 20 have one
    // again. Scrolling therefore hands cells back and forth between both kinds.
    for (int i = 0; i < 300; ++i) {
        ListItem item{QStringLiteral("Title %1").arg(i), QStringLiteral("id-%1").arg(i), std::nullopt};
        if ((i / 7) % 2 == 0)
            item.icon = square(i % 2 ? Qt::green : Qt::blue);
        rows.append(item);
    }
    ShownList shown(rows);
    ListView& list = shown.list;
    QScrollBar* bar = list.tableView->verticalScrollBar();
    QSet<ListViewItem*> cells;
    int checked = 0;
    // Checks before it scrolls, so the first position counts too. setValue clamps to the maximum,
    // so the last step lands exactly there and is checked before the loop ends.
    while (true) {
        list.tableView->enumerateAvailableRowViews([&](TableRowView* rowView, int row) {
            auto* cell = qobject_cast<ListViewItem*>(rowView->viewAtColumn(0));
            QVERIFY(cell);
            cells.insert(cell);
            layoutIfNeeded(cell);
            const bool icon = rows[row].icon.has_value();
            QCOMPARE(cell->titleLabel->text(), rows[row].text);
            QCOMPARE(cell->id, rows[row].id);
            QCOMPARE(cell->icon.has_value(), icon);
            QCOMPARE(!cell->iconView->pixmap().isNull(), icon);
            QCOMPARE(cell->iconView->width(), icon ? 24 : 0);
            // 24 for the icon and 8 for the gap make 32; without an icon both vanish.
            QCOMPARE(cell->titleLabel->x() - cell->iconView->x(), icon ? 32 : 0);
            ++checked;
        });
        if (bar->value() == bar->maximum())
            break;
        bar->setValue(bar->value() + 45);
    }
    // Rows seen at more than one scroll position count each time, hence more than 300. Fewer than
    // 20 distinct cells for 300 rows shows that they were reused.
    QVERIFY(checked > 300);
    QVERIFY2(cells.size() < 20, qPrintable(QString::number(cells.size())));
}

void tst_ListView::rowHeightIsRead()
{
    TempProfile profile;
    ShownList shown(items(3, false));
    QCOMPARE(shown.list.tableView->rectOfRow(1), QRect(0, 30, shown.list.tableView->viewport()->width(), 30));
    // Row 2 then starts at 44, which is 2 × 22. Rounding 22.4 up to 23 would give 46, and rounding
    // the sum of 44.8 would give 45.
    shown.list.heightOfRow = 22.4;
    shown.list.tableView->reloadData();
    QCOMPARE(shown.list.tableView->rectOfRow(2).top(), 44);
}

QTEST_MAIN(tst_ListView)
#include "tst_ListView.moc"
