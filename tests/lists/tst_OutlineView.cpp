/*
 * Checks PlainOutlineView against small in-memory trees, most of which count what the outline asks
 * of them. fillTree gives most cases the same tree, ShownOutline wires it up and loads it, and a
 * case then expands, edits or sends events and compares the rows, the selection and the counters.
 * The counters run from the first load on, so a case resets those it wants to count from a later
 * point. Where the data changes, the case edits tree.children first and tells the outline
 * afterwards, because the outline asks the tree for whatever is new.
 */
#include "ListsFixture.h"

#include "support/TempProfile.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/Pasteboard.h"

#include <QMenu>
#include <QMimeData>
#include <QtTest>

using namespace quenlark;
using namespace lists_test;

namespace {

// The tree of most cases: a (a1 (a1x), a2), b (b1), c.
void fillTree(Tree& tree)
{
    // Only parents have an entry. a1x, a2, b1 and c have none, so the tree reports zero children
    // for them and they are not expandable.
    tree.children = {{"", {"a", "b", "c"}}, {"a", {"a1", "a2"}}, {"a1", {"a1x"}}, {"b", {"b1"}}};
}

template <class Source = Tree>
struct ShownOutline {
    // Cells, data source and delegate are in place before the single reloadData.
    // childrenAreAskedLazilyAndOnce counts on that one load when it expects exactly one question
    // about the top level. a, b and c start closed.
    ShownOutline()
    {
        fillTree(tree);
        registerTextCell(&outline);
        outline.setRowHeight(20);
        outline.setAllowsMultipleSelection(true);
        outline.setDataSource(&tree);
        outline.setDelegate(&tree);
        outline.resize(300, 400);
        outline.show();
        outline.reloadData();
    }
    // The outline is given a pointer to the tree; declared second, it is destroyed first.
    Source tree;
    PlainOutlineView outline;
};

// With rows 20 high, 0.1 is 2 pixels below the row's top, 0.5 its middle and 0.9 is 18 pixels
// down. The ends of a row aim at the gaps beside it, the middle at the row itself.
QPoint pointIn(PlainOutlineView& outline, int row, double fraction)
{
    const QRect rect = outline.rectOfRow(row);
    return QPoint(rect.center().x(), rect.top() + int(rect.height() * fraction));
}

struct Drop {
    bool entered = false;
    bool moved = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

// Plays a whole drag with events sent straight to the viewport, so no real drag is needed and the
// result is final on return. A refused enter ends it at once. A refused move does not: the drop is
// still sent, so a case can see that it is refused as well.
Drop dropAt(PlainOutlineView& outline, QPoint point, const QStringList& ids, const QString& type = nodeType)
{
    QList<PasteboardItem> items;
    for (const QString& id : ids) {
        PasteboardItem item;
        item.setString(id, type);
        items.append(item);
    }
    std::unique_ptr<QMimeData> mime(Pasteboard::mimeData(items));
    // Both actions are offered, so the reported action shows which one was taken from
    // validateDrop.
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    Drop result;
    QDragEnterEvent enter(point, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &enter);
    result.entered = enter.isAccepted();
    if (!result.entered)
        return result;
    QDragMoveEvent move(point, actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &move);
    result.moved = move.isAccepted();
    QDropEvent drop(QPointF(point), actions, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &drop);
    result.dropped = drop.isAccepted();
    result.action = drop.dropAction();
    return result;
}

} // namespace

class tst_OutlineView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { TempProfile::isolateProcess(); }

    void childrenAreAskedLazilyAndOnce();
    void reloads();
    void rowQueries();
    void itemsAreEqualByTheirOwnRule();
    void groupRowsAndIndentation();
    void userExpansionAsksTheDelegate();
    void collapsingHidesSelectedRows_data();
    void collapsingHidesSelectedRows();
    void rowChangesInAParent_data();
    void rowChangesInAParent();
    void contextMenuAndKeysGoToTheOwner();
    void dropIsValidatedAndRetargeted_data();
    void dropIsValidatedAndRetargeted();
    void dropsOfOtherTypesOrRefusedAreNotTaken();
    void pausingOverARowExpandsItButADropStopsThat();
    void dragWritesOneItemPerSelectedRow();
    void wrapperConfiguresItsOutline();
};

void tst_OutlineView::childrenAreAskedLazilyAndOnce()
{
    TempProfile profile;
    ShownOutline shown;
    Tree& tree = shown.tree;
    PlainOutlineView& outline = shown.outline;
    QCOMPARE(rowIds(outline), (QStringList{"a", "b", "c"}));
    // Comparing the whole hash also proves that no id besides the top level was asked about. The
    // load took one count and three children.
    QCOMPARE(tree.countAsked, (QHash<QString, int>{{"", 1}}));
    QCOMPARE(tree.childAsked, (QHash<QString, int>{{"", 3}}));

    // Opened three times in all, but counted once and each of its two children fetched once: the
    // outline keeps the answers while a is closed.
    outline.expandItem(QStringLiteral("a"));
    QCOMPARE(rowIds(outline), (QStringList{"a", "a1", "a2", "b", "c"}));
    outline.collapseItem(QStringLiteral("a"));
    outline.expandItem(QStringLiteral("a"));
    outline.collapseItem(QStringLiteral("a"));
    outline.expandItem(QStringLiteral("a"));
    QCOMPARE(tree.countAsked.value("a"), 1);
    QCOMPARE(tree.childAsked.value("a"), 2);
    // Nothing below a collapsed item is asked for, however deep.
    QVERIFY(!tree.countAsked.contains("a1"));
    QVERIFY(!tree.countAsked.contains("b"));

    // A collapsed item that is reloaded is asked again when it opens; the whole outline too.
    outline.collapseItem(QStringLiteral("a"));
    // Reloading the closed item asks nothing yet, so the count stays at 1; it makes the kept
    // answer stale, and the next opening asks again.
    outline.reloadItem(QStringLiteral("a"));
    QCOMPARE(tree.countAsked.value("a"), 1);
    outline.expandItem(QStringLiteral("a"));
    QCOMPARE(tree.countAsked.value("a"), 2);
    outline.reloadData();
    QCOMPARE(tree.countAsked.value(""), 2);
    QCOMPARE(tree.countAsked.value("a"), 3); // it was open: it is opened again
}

void tst_OutlineView::reloads()
{
    TempProfile profile;
    ShownOutline shown;
    Tree& tree = shown.tree;
    PlainOutlineView& outline = shown.outline;
    outline.expandItem(QStringLiteral("a"));
    outline.expandItem(QStringLiteral("a1"));
    outline.selectRowIndexes({2, 5}, false); // a1x and c
    tree.selectionChanges = 0;

    // Items that stay keep their expansion and selection; no change is reported.
    tree.children[""] = QStringList{"z", "a", "b", "c"};
    // z pushes the rows down by one, so a1x goes from row 2 to 3 and c from 5 to 6: the selection
    // follows the items, not the row numbers.
    outline.reloadData();
    QCOMPARE(rowIds(outline), (QStringList{"z", "a", "a1", "a1x", "a2", "b", "c"}));
    QCOMPARE(selectedIds(outline), (QStringList{"a1x", "c"}));
    QCOMPARE(tree.selectionChanges, 0);

    // A selected item that goes away changes the selection.
    tree.children[""] = QStringList{"z", "a", "b"};
    outline.reloadData();
    QCOMPARE(selectedIds(outline), QStringList{"a1x"});
    QCOMPARE(tree.selectionChanges, 1);

    // An open item reloaded with its children asks for them at once and keeps open children.
    tree.children["a"] = QStringList{"a0", "a1"};
    tree.cellsAsked.clear();
    // a2 gives way to a0. a1 stays open, so a1x stays shown and selected, though it moves from row
    // 3 to row 4, and the count of changes stays at 1.
    outline.reloadItem(QStringLiteral("a"), true);
    QCOMPARE(rowIds(outline), (QStringList{"z", "a", "a0", "a1", "a1x", "b"}));
    QCOMPARE(selectedIds(outline), QStringList{"a1x"});
    QCOMPARE(tree.selectionChanges, 1);
    QVERIFY(!tree.cellsAsked.contains("z") && !tree.cellsAsked.contains("b"));

    // An item whose children all went loses its triangle and its open rows.
    tree.children.remove("a1");
    // Takes a1x with it, the last selected row, which leaves the selection empty and counts as the
    // second change.
    outline.reloadItem(QStringLiteral("a1"));
    QVERIFY(!outline.isExpandable(QStringLiteral("a1")));
    QVERIFY(!outline.isItemExpanded(QStringLiteral("a1")));
    QCOMPARE(rowIds(outline), (QStringList{"z", "a", "a0", "a1", "b"}));
    QCOMPARE(selectedIds(outline), QStringList{});
    QCOMPARE(tree.selectionChanges, 2);
    QCOMPARE(outline.numberOfChildrenOfItem(QStringLiteral("a1")), 0);
}

// The tree is opened one level only, so both kinds of item are at hand: those with a row and those
// known to the data alone. Queries that find nothing answer with a null item or -1.
void tst_OutlineView::rowQueries()
{
    TempProfile profile;
    ShownOutline shown;
    PlainOutlineView& outline = shown.outline;
    outline.expandItem(QStringLiteral("a"));
    // a, a1, a2, b, c; a1x is inside the collapsed a1.
    QCOMPARE(Tree::idOf(outline.itemAtRow(2)), QStringLiteral("a2"));
    QVERIFY(outline.itemAtRow(5).isNull());
    QVERIFY(outline.itemAtRow(-1).isNull());
    QCOMPARE(outline.rowForItem(QStringLiteral("b")), 3);
    // a1x exists in the tree, but its parent is closed, so it has no row and answers like an
    // unknown id.
    QCOMPARE(outline.rowForItem(QStringLiteral("a1x")), -1);
    QCOMPARE(outline.rowForItem(QStringLiteral("nothing")), -1);
    QCOMPARE(Tree::idOf(outline.parentForItem(QStringLiteral("a2"))), QStringLiteral("a"));
    QVERIFY(outline.parentForItem(QStringLiteral("b")).isNull());
    QCOMPARE(outline.childIndexForItem(QStringLiteral("a2")), 1);
    QCOMPARE(outline.childIndexForItem(QStringLiteral("c")), 2);
    QCOMPARE(outline.childIndexForItem(QStringLiteral("a1x")), -1); // never asked for
    QCOMPARE(outline.levelForRow(1), 1);
    QCOMPARE(outline.levelForItem(QStringLiteral("c")), 0);
    QCOMPARE(outline.numberOfChildrenOfItem(QStringLiteral("a")), 2);
    QCOMPARE(outline.numberOfChildrenOfItem(OutlineItem()), 3);
    QVERIFY(outline.isItemExpanded(QStringLiteral("a")));
    QVERIFY(outline.isExpandable(QStringLiteral("a1")));
    QVERIFY(!outline.isExpandable(QStringLiteral("c")));

    // Cells: the shown rows have one; a cell is found back by its row.
    QWidget* cell = outline.viewAtColumn(0, 2, false);
    QVERIFY(cell);
    QCOMPARE(outline.rowForView(cell), 2);
    QCOMPARE(outline.rowForView(&outline), -1);
    QVERIFY(!outline.viewAtColumn(1, 2, false));
    QList<int> rows;
    // Five rows of 20 take 100 of the 400 pixels, so all of them have a row view and are visited
    // in order. A row view maps back to its row just as a cell does.
    outline.enumerateAvailableRowViews([&](TableRowView* rowView, int row) {
        rows.append(row);
        QCOMPARE(outline.rowForView(rowView), row);
    });
    QCOMPARE(rows, (QList<int>{0, 1, 2, 3, 4}));
}

namespace {
// Equal when the ids are equal, whatever the title. This lets a test tell the stored node from an
// equal one made later.
struct Node {
    QString id;
    QString title;
    bool operator==(const Node& other) const { return id == other.id; }
};
// Has to hash the id alone: nodes that compare equal need equal hashes, or a hash lookup misses
// them.
size_t qHash(const Node& node, size_t seed = 0)
{
    return qHash(node.id, seed);
}

class NodeTree : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    QList<std::shared_ptr<Node>> nodes;
    int numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item) override
    {
        return item.isNull() ? int(nodes.size()) : 0;
    }
    OutlineItem child(PlainOutlineView*, int index, const OutlineItem&) override { return nodes.value(index); }
    bool isItemExpandable(PlainOutlineView*, const OutlineItem&) override { return false; }
    TableCellView* viewForTableColumn(PlainOutlineView*, TableColumn*, const OutlineItem&) override { return nullptr; }
};
} // namespace

// Items handed out as shared nodes that are equal by id are found again through a node built
// afresh, as the tree's data source needs.
void tst_OutlineView::itemsAreEqualByTheirOwnRule()
{
    TempProfile profile;
    NodeTree tree;
    tree.nodes = {std::make_shared<Node>(Node{"x", "X"}), std::make_shared<Node>(Node{"y", "Y"})};
    PlainOutlineView outline;
    outline.setDataSource(&tree);
    outline.setDelegate(&tree);
    outline.resize(200, 200);
    outline.reloadData();

    // Another object with another title but the same id, so only the nodes' own equality can match
    // it; comparing pointers would find nothing.
    const auto fresh = std::make_shared<Node>(Node{"y", "another title"});
    QCOMPARE(outline.rowForItem(fresh), 1);
    const OutlineItem item = outline.itemAtRow(1);
    QVERIFY(item.is<std::shared_ptr<Node>>());
    // The outline hands back the node it was given, not the one used to search.
    QCOMPARE((*item.get<std::shared_ptr<Node>>())->title, QStringLiteral("Y"));
    QVERIFY(item == OutlineItem(fresh));
    QVERIFY(!(item == OutlineItem(QStringLiteral("y")))); // another type is another item
    QVERIFY(!(OutlineItem(0) == OutlineItem()));
    QCOMPARE(qHash(item), qHash(OutlineItem(fresh)));
}

// root is a group: the tree then also withholds its triangle, so it is opened by code and has
// nothing to click. It is opened first because folder has no row until then.
void tst_OutlineView::groupRowsAndIndentation()
{
    TempProfile profile;
    Tree tree;
    tree.children = {{"", {"root"}}, {"root", {"folder", "leaf"}}, {"folder", {"inner"}}};
    tree.groups = {"root"};
    PlainOutlineView outline;
    registerTextCell(&outline);
    outline.setDataSource(&tree);
    outline.setDelegate(&tree);
    outline.setIndentationPerLevel(16);
    outline.resize(300, 300);
    outline.show();
    outline.reloadData();
    outline.expandItem(QStringLiteral("root"));
    outline.expandItem(QStringLiteral("folder"));
    QCOMPARE(rowIds(outline), (QStringList{"root", "folder", "inner", "leaf"}));

    struct Expected {
        bool group;
        int indentation;
        bool triangle;
    };
    // Rows root, folder, inner, leaf. The plain rows fit 16 + 16 × level: level 1 gives 32, level
    // 2 gives 48. The group row sits at 8 instead. Of the plain rows, folder alone has children
    // and so a triangle.
    const Expected expected[] = {{true, 8, false}, {false, 32, true}, {false, 48, false}, {false, 32, false}};
    for (int row = 0; row < 4; ++row) {
        TableRowView* rowView = outline.rowViewAtRow(row, false);
        QVERIFY(rowView);
        QCOMPARE(rowView->isGroupRowStyle(), expected[row].group);
        QCOMPARE(rowView->indentation(), expected[row].indentation);
        QCOMPARE(!rowView->disclosureRect().isEmpty(), expected[row].triangle);
        QCOMPARE(rowView->viewAtColumn(0)->x(), expected[row].indentation);
    }
}

// Expansion by the user, with the triangle or a key, goes through shouldExpandItem; expandItem
// does not, and neither does closing.
void tst_OutlineView::userExpansionAsksTheDelegate()
{
    TempProfile profile;
    ShownOutline shown;
    Tree& tree = shown.tree;
    PlainOutlineView& outline = shown.outline;
    // The row is looked up on each click, since opening and closing shifts rows. disclosureRect
    // counts from the row view's corner, so the row's own corner is added to get a point in the
    // viewport.
    auto clickTriangle = [&](const QString& id) {
        const int row = outline.rowForItem(id);
        TableRowView* rowView = outline.rowViewAtRow(row, false);
        QVERIFY(rowView);
        const QPoint point = rowView->disclosureRect().center() + outline.rectOfRow(row).topLeft();
        QTest::mouseClick(outline.viewport(), Qt::LeftButton, {}, point);
    };

    // Code expands without asking.
    outline.expandItem(QStringLiteral("b"));
    QVERIFY(tree.expansionsAsked.isEmpty());

    // A refused expansion leaves the row closed; the next attempt opens it.
    tree.refuseExpansion["a"] = 1;
    clickTriangle(QStringLiteral("a"));
    QCOMPARE(tree.expansionsAsked, QStringList{"a"});
    QVERIFY(!outline.isItemExpanded(QStringLiteral("a")));
    QVERIFY(outline.selectedRowIndexes().isEmpty()); // the triangle is no row click
    clickTriangle(QStringLiteral("a"));
    QVERIFY(outline.isItemExpanded(QStringLiteral("a")));
    // Closes without a question: the list later holds three entries, for the refused click, the
    // accepted one and the right key.
    clickTriangle(QStringLiteral("a"));
    QVERIFY(!outline.isItemExpanded(QStringLiteral("a")));

    // Keys: right opens (asking), left closes, left on a child goes to its parent.
    outline.selectRowIndexes(IndexSet(outline.rowForItem(QStringLiteral("a"))), false);
    QTest::keyClick(&outline, Qt::Key_Right);
    QVERIFY(outline.isItemExpanded(QStringLiteral("a")));
    QCOMPARE(tree.expansionsAsked, (QStringList{"a", "a", "a"}));
    QTest::keyClick(&outline, Qt::Key_Down);
    QCOMPARE(selectedIds(outline), QStringList{"a1"});
    // a1 is closed itself, so left has nothing to close and moves to the parent a. The next left
    // finds a open and closes it.
    QTest::keyClick(&outline, Qt::Key_Left);
    QCOMPARE(selectedIds(outline), QStringList{"a"});
    QTest::keyClick(&outline, Qt::Key_Left);
    QVERIFY(!outline.isItemExpanded(QStringLiteral("a")));
    // Type-select finds the row by its cell's text.
    QTest::keyClicks(&outline, QStringLiteral("c"));
    QCOMPARE(selectedIds(outline), QStringList{"c"});
}

// Without an empty selection something has to take over from the hidden rows, and that is the item
// being closed.
void tst_OutlineView::collapsingHidesSelectedRows_data()
{
    QTest::addColumn<bool>("allowsEmpty");
    QTest::addColumn<QStringList>("selectedAfter");
    QTest::newRow("empty selection allowed") << true << QStringList{};
    QTest::newRow("empty selection forbidden") << false << QStringList{"a"};
}

void tst_OutlineView::collapsingHidesSelectedRows()
{
    TempProfile profile;
    QFETCH(bool, allowsEmpty);
    QFETCH(QStringList, selectedAfter);
    ShownOutline shown;
    shown.outline.setAllowsEmptySelection(allowsEmpty);
    shown.outline.expandItem(QStringLiteral("a"));
    // a1 and a2, the children that closing hides. Losing both, and picking a in the second case,
    // has to be reported once, not per row.
    shown.outline.selectRowIndexes({1, 2}, false);
    shown.tree.selectionChanges = 0;
    shown.outline.collapseItem(QStringLiteral("a"));
    QCOMPARE(selectedIds(shown.outline), selectedAfter);
    QCOMPARE(shown.tree.selectionChanges, 1);
}

// Each case changes the lists in the tree, makes one call and states the outcome. An empty parent
// means the top level. Insert indexes are positions in the finished list, so {1, 3} puts n and m
// at 1 and 3 of a1, n, a2, m; remove indexes are positions before the change, so {0, 2} takes a
// and c.
void tst_OutlineView::rowChangesInAParent_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<int>>("indexes"); // insert and remove: the indexes; move: from, to
    QTest::addColumn<QString>("toParent");
    QTest::addColumn<QVariantMap>("model");  // children lists after the change
    QTest::addColumn<QString>("expandAfter");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<bool>("notified");
    // Sorted ids of the rows that needed a new cell, including those that appear through
    // expandAfter. Rows not listed must keep the cell they had.
    QTest::addColumn<QStringList>("newCells");

    // Before each case: a and a1 open, rows a, a1, a1x, a2, b, c; a2 and c selected.
    const QStringList unchanged{"a", "a1", "a1x", "a2", "b", "c"};
    const QStringList selected{"a2", "c"};
    // Child index 1 is row 4, since the open a occupies rows 0 to 3 with its descendants.
    QTest::newRow("insert at the top level")
        << "insert" << "" << QList<int>{1} << "" << QVariantMap{{"", QStringList{"a", "n", "b", "c"}}} << ""
        << true << QStringList{"a", "a1", "a1x", "a2", "n", "b", "c"} << selected << false << QStringList{"n"};
    QTest::newRow("insert a first child")
        << "insert" << "a" << QList<int>{0} << "" << QVariantMap{{"a", QStringList{"n", "a1", "a2"}}} << ""
        << true << QStringList{"a", "n", "a1", "a1x", "a2", "b", "c"} << selected << false << QStringList{"n"};
    QTest::newRow("insert two children")
        << "insert" << "a" << QList<int>{1, 3} << "" << QVariantMap{{"a", QStringList{"a1", "n", "a2", "m"}}} << ""
        << true << QStringList{"a", "a1", "a1x", "n", "a2", "m", "b", "c"} << selected << false << QStringList{"m", "n"};
    // b is closed, so the insert itself makes no row; b1 and n both get their first cells when b
    // opens.
    QTest::newRow("insert into a parent never opened")
        << "insert" << "b" << QList<int>{1} << "" << QVariantMap{{"b", QStringList{"b1", "n"}}} << "b"
        << true << QStringList{"a", "a1", "a1x", "a2", "b", "b1", "n", "c"} << selected << false << QStringList{"b1", "n"};
    QTest::newRow("remove a child")
        << "remove" << "a" << QList<int>{1} << "" << QVariantMap{{"a", QStringList{"a1"}}} << ""
        << true << QStringList{"a", "a1", "a1x", "b", "c"} << QStringList{"c"} << true << QStringList{};
    // Three descendants leave along with a, and one of them, a2, was selected; so the selection
    // changes although c stays.
    QTest::newRow("remove an open item with its rows")
        << "remove" << "" << QList<int>{0} << "" << QVariantMap{{"", QStringList{"b", "c"}}} << ""
        << true << QStringList{"b", "c"} << QStringList{"c"} << true << QStringList{};
    QTest::newRow("remove two")
        << "remove" << "" << QList<int>{0, 2} << "" << QVariantMap{{"", QStringList{"b"}}} << ""
        << true << QStringList{"b"} << QStringList{} << true << QStringList{};
    // The moved item stays selected, so nothing is reported; the ids merely come out in the new
    // row order, c before a2. Its row is made anew and needs a cell.
    QTest::newRow("move to the end of the top level")
        << "move" << "a" << QList<int>{1, 3} << "" << QVariantMap{{"a", QStringList{"a1"}}, {"", QStringList{"a", "b", "c", "a2"}}} << ""
        << true << QStringList{"a", "a1", "a1x", "b", "c", "a2"} << QStringList{"c", "a2"} << false << QStringList{"a2"};
    QTest::newRow("move into an open item")
        << "move" << "" << QList<int>{2, 0} << "a" << QVariantMap{{"", QStringList{"a", "b"}}, {"a", QStringList{"c", "a1", "a2"}}} << ""
        << true << QStringList{"a", "c", "a1", "a1x", "a2", "b"} << QStringList{"c", "a2"} << false << QStringList{"c"};
    QTest::newRow("move an open item with its rows")
        << "move" << "a" << QList<int>{0, 1} << "" << QVariantMap{{"a", QStringList{"a2"}}, {"", QStringList{"a", "a1", "b", "c"}}} << ""
        << true << QStringList{"a", "a2", "a1", "a1x", "b", "c"} << selected << false << QStringList{"a1", "a1x"};
    QTest::newRow("move within one parent")
        << "move" << "" << QList<int>{2, 0} << "" << QVariantMap{{"", QStringList{"c", "a", "b"}}} << ""
        << true << QStringList{"c", "a", "a1", "a1x", "a2", "b"} << QStringList{"c", "a2"} << false << QStringList{"c"};
    // a1 was open before but shows up closed under b: a1x is not among the rows. a2, the selected
    // one, has stayed, so nothing is reported.
    QTest::newRow("move into a parent never opened")
        << "move" << "a" << QList<int>{0, 1} << "b" << QVariantMap{{"a", QStringList{"a2"}}, {"b", QStringList{"b1", "a1"}}} << "b"
        << true << QStringList{"a", "a2", "b", "b1", "a1", "c"} << selected << false << QStringList{"a1", "b1"};

    QTest::newRow("insert the first child of a leaf")
        << "insert" << "c" << QList<int>{0} << "" << QVariantMap{{"c", QStringList{"c1"}}} << "c"
        << true << QStringList{"a", "a1", "a1x", "a2", "b", "c", "c1"} << selected << false << QStringList{"c1"};

    // Bad calls change nothing.
    QTest::newRow("insert past the end") << "insert" << "a" << QList<int>{3} << "" << QVariantMap{} << ""
                                         << false << unchanged << selected << false << QStringList{};
    QTest::newRow("insert under an unknown parent") << "insert" << "zz" << QList<int>{0} << "" << QVariantMap{} << ""
                                                    << false << unchanged << selected << false << QStringList{};
    // Index 0 alone would be fine, but a has no child 2, and then neither is removed.
    QTest::newRow("remove past the end") << "remove" << "a" << QList<int>{0, 2} << "" << QVariantMap{} << ""
                                         << false << unchanged << selected << false << QStringList{};
    QTest::newRow("move from past the end") << "move" << "a" << QList<int>{5, 0} << "" << QVariantMap{} << ""
                                            << false << unchanged << selected << false << QStringList{};
    QTest::newRow("move to past the end") << "move" << "a" << QList<int>{0, 4} << "" << QVariantMap{} << ""
                                          << false << unchanged << selected << false << QStringList{};
    // Moves a under its own child a1, which would cut both off from the tree.
    QTest::newRow("move into itself") << "move" << "" << QList<int>{0, 0} << "a1" << QVariantMap{} << ""
                                      << false << unchanged << selected << false << QStringList{};
}

void tst_OutlineView::rowChangesInAParent()
{
    TempProfile profile;
    QFETCH(QString, operation);
    QFETCH(QString, parent);
    QFETCH(QList<int>, indexes);
    QFETCH(QString, toParent);
    QFETCH(QVariantMap, model);
    QFETCH(QString, expandAfter);
    QFETCH(bool, result);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, selected);
    QFETCH(bool, notified);
    QFETCH(QStringList, newCells);

    ShownOutline shown;
    PlainOutlineView& outline = shown.outline;
    Tree& tree = shown.tree;
    outline.expandItem(QStringLiteral("a"));
    outline.expandItem(QStringLiteral("a1"));
    outline.selectRowIndexes({3, 5}, false);
    QCOMPARE(selectedIds(outline), (QStringList{"a2", "c"}));
    // Remembers each row's cell by id, as row numbers change. Comparing pointers at the end shows
    // that a row kept its very widget and did not get an equal one.
    QMap<QString, QWidget*> cellsBefore;
    for (int row = 0; row < outline.numberOfRows(); ++row)
        cellsBefore.insert(Tree::idOf(outline.itemAtRow(row)), outline.viewAtColumn(0, row, false));
    tree.selectionChanges = 0;
    tree.cellsAsked.clear();

    // The tree has to change before the call, since the outline asks it for the new children.
    // Lists the case does not name stay as they are; refused calls name none.
    for (auto it = model.cbegin(); it != model.cend(); ++it)
        tree.children[it.key()] = it.value().toStringList();
    const OutlineItem parentItem = parent.isEmpty() ? OutlineItem() : OutlineItem(parent);
    const OutlineItem toItem = toParent.isEmpty() ? OutlineItem() : OutlineItem(toParent);
    // Refused calls are expected to warn. The pattern fits any text, but Qt Test fails the case
    // when no warning comes, and it has to be told before the call.
    if (!result)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    bool done = false;
    if (operation == "insert")
        done = outline.insertItems(IndexSet::fromList(indexes), parentItem);
    else if (operation == "remove")
        done = outline.removeItems(IndexSet::fromList(indexes), parentItem);
    else
        done = outline.moveItem(indexes[0], parentItem, indexes[1], toItem);
    QCOMPARE(done, result);
    if (!expandAfter.isEmpty())
        outline.expandItem(expandAfter);

    QCOMPARE(rowIds(outline), rows);
    QCOMPARE(selectedIds(outline), selected);
    QCOMPARE(tree.selectionChanges > 0, notified);
    QStringList asked = tree.cellsAsked;
    asked.sort();
    QCOMPARE(asked, newCells);
    // Rows that stayed kept their cells.
    for (int row = 0; row < outline.numberOfRows(); ++row) {
        const QString id = Tree::idOf(outline.itemAtRow(row));
        QCOMPARE(shownText(&outline, row), id);
        if (!newCells.contains(id))
            QCOMPARE(outline.viewAtColumn(0, row, false), cellsBefore.value(id));
    }
}

void tst_OutlineView::contextMenuAndKeysGoToTheOwner()
{
    TempProfile profile;
    ShownOutline shown;
    PlainOutlineView& outline = shown.outline;
    QMenu menu;
    QAction* action = menu.addAction(QStringLiteral("Cut"));
    // -2 is neither a row nor the -1 for no clicked row, so it would show that the action never
    // ran.
    int rowInAction = -2;
    connect(action, &QAction::triggered, this, [&] { rowInAction = outline.clickedRow(); });
    // The menu blocks inside sendEvent until it closes. The timers set here fire in its event
    // loop, first the action and then the close; without the close the test would hang.
    connect(&menu, &QMenu::aboutToShow, this, [&] { QTimer::singleShot(0, action, &QAction::trigger); QTimer::singleShot(0, &menu, &QMenu::close); });
    outline.setMenu(&menu);
    const QPoint point = outline.rectOfRow(1).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, point, outline.viewport()->mapToGlobal(point));
    QApplication::sendEvent(outline.viewport(), &event);
    QCOMPARE(rowInAction, 1);
    QCOMPARE(outline.clickedRow(), -1);

    QList<int> keys;
    connect(&outline, &PlainTableView::keyDown, this, [&](QKeyEvent* key) { keys.append(key->key()); });
    QTest::keyClick(&outline, Qt::Key_Delete);
    QTest::keyClick(&outline, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&outline, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(keys, (QList<int>{Qt::Key_Delete, Qt::Key_Z, Qt::Key_Enter}));
}

void tst_OutlineView::dropIsValidatedAndRetargeted_data()
{
    QTest::addColumn<int>("row"); // -1: below the rows
    QTest::addColumn<double>("fraction");
    QTest::addColumn<QString>("item");
    // -1 is a drop onto the item, any other value the gap before that child.
    QTest::addColumn<int>("childIndex");
    QTest::addColumn<int>("feedback");
    // Rows: a, a1, a2, b, c (a open).
    QTest::newRow("between a1 and a2: onto a2") << 2 << 0.1 << "a2" << -1 << 0;
    // The same gap as the case above, reached from the other side: index 1 of a. DropTree finds a2
    // there and moves the drop onto it.
    QTest::newRow("below a1 inside a: onto a2") << 1 << 0.9 << "a2" << -1 << 0;
    // Gap 2 of a has no child below it, so there is nothing to move the drop to.
    QTest::newRow("below a2, the last child: stays between") << 2 << 0.9 << "a" << 2 << 0;
    QTest::newRow("onto b") << 3 << 0.5 << "b" << -1 << 0;
    QTest::newRow("above a, at the top level") << 0 << 0.1 << "" << 0 << -1;
    QTest::newRow("below the rows") << -1 << 0.0 << "" << 3 << -1;
}

void tst_OutlineView::dropIsValidatedAndRetargeted()
{
    TempProfile profile;
    QFETCH(int, row);
    QFETCH(double, fraction);
    QFETCH(QString, item);
    QFETCH(int, childIndex);
    QFETCH(int, feedback);
    ShownOutline<DropTree> shown;
    PlainOutlineView& outline = shown.outline;
    outline.registerForDraggedTypes({nodeType});
    outline.expandItem(QStringLiteral("a"));

    const QPoint point = row < 0 ? QPoint(50, 380) : pointIn(outline, row, fraction);
    const Drop drop = dropAt(outline, point, {"x", "y"});
    QVERIFY(drop.entered && drop.moved && drop.dropped);
    QCOMPARE(drop.action, Qt::MoveAction);
    QCOMPARE(Tree::idOf(shown.tree.acceptedItem), item);
    // idOf also gives an empty string for an item that is not a string; this check makes sure it
    // is the null item.
    QCOMPARE(shown.tree.acceptedItem.isNull(), item.isEmpty());
    QCOMPARE(shown.tree.acceptedIndex, childIndex);
    QCOMPARE(int(outline.draggingDestinationFeedbackStyle()), feedback);
    QCOMPARE(shown.tree.droppedIds, (QStringList{"x", "y"}));
}

// The registered types decide whether the drag may enter; validateDrop is the second hurdle, and
// its refusal shows on the move and on the drop.
void tst_OutlineView::dropsOfOtherTypesOrRefusedAreNotTaken()
{
    TempProfile profile;
    ShownOutline<DropTree> shown;
    PlainOutlineView& outline = shown.outline;
    const QPoint point = pointIn(outline, 1, 0.5);

    // Not registered for any type: no drop at all.
    QVERIFY(!dropAt(outline, point, {"x"}).entered);
    outline.registerForDraggedTypes({nodeType});
    QVERIFY(!dropAt(outline, point, {"x"}, QStringLiteral("text/other")).entered);
    shown.tree.refuse = true;
    const Drop refused = dropAt(outline, point, {"x"});
    QVERIFY(refused.entered);
    QVERIFY(!refused.moved);
    QVERIFY(!refused.dropped);
    // -9 is the starting value, so acceptDrop was not called in this case.
    QCOMPARE(shown.tree.acceptedIndex, -9);
}

// A drag that pauses over a closed row opens it, if the delegate agrees; a drop ends that, so
// the row dropped on does not open afterwards.
void tst_OutlineView::pausingOverARowExpandsItButADropStopsThat()
{
    TempProfile profile;
    ShownOutline<DropTree> shown;
    PlainOutlineView& outline = shown.outline;
    outline.registerForDraggedTypes({nodeType});
    outline.setSpringLoadingDelay(40);
    std::unique_ptr<QMimeData> mime([] {
        PasteboardItem item;
        item.setString(QStringLiteral("x"), nodeType);
        return Pasteboard::mimeData({item});
    }());
    const QPoint overB = pointIn(outline, 1, 0.5);
    QDragEnterEvent enter(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &enter);
    QDragMoveEvent move(overB, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &move);
    QTRY_VERIFY(outline.isItemExpanded(QStringLiteral("b")));
    QCOMPARE(shown.tree.expansionsAsked, QStringList{"b"});
    QDragLeaveEvent leave;
    QApplication::sendEvent(outline.viewport(), &leave);

    // c has no children: make it a closed folder, then drop on it at once.
    shown.tree.children["c"] = QStringList{"c1"};
    // Tells the outline that c is now expandable; otherwise c staying closed would prove nothing.
    // b is open by now, so c sits at row 3 and is looked up instead of assumed.
    outline.reloadItem(QStringLiteral("c"));
    const Drop drop = dropAt(outline, pointIn(outline, outline.rowForItem(QStringLiteral("c")), 0.5), {"x"});
    QVERIFY(drop.dropped);
    QCOMPARE(Tree::idOf(shown.tree.acceptedItem), QStringLiteral("c"));
    // Three times the 40 ms delay, enough for a timer left over from the move to fire and open c.
    QTest::qWait(120);
    QVERIFY(!outline.isItemExpanded(QStringLiteral("c")));
    QCOMPARE(shown.tree.expansionsAsked, QStringList{"b"});
}

// Pressing on a selected row and moving starts a drag of all selected rows, one pasteboard item
// per row in row order. (The drop itself is covered under a real display by tst_OutlineDrag.)
void tst_OutlineView::dragWritesOneItemPerSelectedRow()
{
    TempProfile profile;
    ShownOutline<DropTree> shown;
    PlainOutlineView& outline = shown.outline;
    outline.selectRowIndexes({0, 2}, false);
    // Row 2 is selected, so the press must not narrow the selection to it; a would be left out of
    // the drag.
    const QPoint start = outline.rectOfRow(2).center();
    QTest::mousePress(outline.viewport(), Qt::LeftButton, {}, start);
    // The move is built by hand to state that the left button is held. 30 pixels exceed Qt's
    // default drag distance of 10.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(0, 30), outline.viewport()->mapToGlobal(start + QPoint(0, 30)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(outline.viewport(), &move);
    QCOMPARE(shown.tree.written, (QStringList{"a", "c"}));
    QCOMPARE(shown.tree.draggedItems.size(), 2);
    QCOMPARE(selectedIds(outline), (QStringList{"a", "c"}));

    PasteboardItem first;
    first.setString(QStringLiteral("a"), nodeType);
    PasteboardItem second;
    second.setString(QStringLiteral("c"), nodeType);
    second.setString(QStringLiteral("extra"), QStringLiteral("app.test.other"));
    std::unique_ptr<QMimeData> mime(Pasteboard::mimeData({first, second}));
    QCOMPARE(Pasteboard::items(mime.get()), (QList<PasteboardItem>{first, second}));
    // Under a plain type the strings of all items are joined by line breaks, in item order.
    QCOMPARE(mime->data(nodeType), QByteArray("a\nc"));
    QVERIFY(Pasteboard::hasAnyType(mime.get(), {QStringLiteral("app.test.other")}));
    QVERIFY(!second.stringForType(QStringLiteral("missing")).has_value());
}

void tst_OutlineView::wrapperConfiguresItsOutline()
{
    TempProfile profile;
    OutlineView view;
    // scrollView and clipView are no widgets of their own but other names for the outline and its
    // viewport.
    QCOMPARE(view.scrollView, static_cast<QAbstractScrollArea*>(view.outlineView));
    QCOMPARE(view.clipView, view.outlineView->viewport());
    QVERIFY(view.outlineView->allowsMultipleSelection());
    QVERIFY(view.outlineView->allowsEmptySelection());
    QVERIFY(view.outlineView->allowsTypeSelect());
    QVERIFY(!view.outlineView->floatsGroupRows());
    QCOMPARE(view.outlineView->indentationPerLevel(), 16);
    QCOMPARE(view.outlineView->backgroundColor(), view.backgroundColor);
    QCOMPARE(view.outlineView->style(), PlainTableView::Style::SourceList);
    view.resize(180, 220);
    view.show();
    QCOMPARE(view.outlineView->geometry(), QRect(0, 0, 180, 220));
}

QTEST_MAIN(tst_OutlineView)
#include "tst_OutlineView.moc"
