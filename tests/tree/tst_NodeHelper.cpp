/*
 * Tests the helper that finds, removes and refreshes the nodes of an outline, and with it node
 * equality, pasteboard items and the cut record. NodeTree serves as data source and delegate over
 * a hash of child lists; Outline joins it to a view and a MixedNodeHelper and expands the root, A
 * and B, but not C. The tests then compare the helper's answers with the known rows, numbered from
 * the root at 0 to x2 at 10. Nodes must leave NodeTree before the helper removes their rows,
 * because the view reads its content from there.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "toolkit/Colors.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeHelper.h"
#include "tree/NodeItem.h"
#include "shared/NodeMove.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <common/Report.h>

#include <QFile>

using namespace quenlark;
using namespace tree_test;

namespace {

// An outline whose clicked row the test sets, as during a click or a context menu.
class ClickOutline : public PlainOutlineView {
public:
    // A row number, or -1 for no click. The helper holds a pointer to this view, so its calls to
    // clickedRow() get this value without any mouse event.
    int clicked = -1;
    int clickedRow() const override { return clicked; }
};

NodePtr makeFolder(const QString& id, const QString& parent)
{
    return std::make_shared<Node>(Data::Folder{id, parent, id.toUpper(), false});
}

// The title is the id in capitals, x1 becoming X1, so a mix-up of id and title shows in a
// comparison.
NodePtr makeChannel(const QString& id, const QString& parent)
{
    Data::Channel c;
    c.id = id;
    c.parent = parent;
    c.title = id.toUpper();
    return std::make_shared<Node>(c);
}

// root > A [a1 a2 a3], B [b1 b2], C (collapsed) [c1], x1, x2
class NodeTree : public OutlineViewDataSource, public OutlineViewDelegate {
public:
    // The key QString() stands for "no parent item" and holds the root; the root's own id holds
    // the rows below it. The two keys must differ, as a second insert under the same key would
    // replace the first list.
    NodeTree()
    {
        const QString& root = Common::Identifier::empty;
        children.insert(QString(), {makeRootNode()});
        children.insert(root, {makeFolder("A", root), makeFolder("B", root), makeFolder("C", root), makeChannel("x1", root),
                               makeChannel("x2", root)});
        children.insert("A", {makeChannel("a1", "A"), makeChannel("a2", "A"), makeChannel("a3", "A")});
        children.insert("B", {makeChannel("b1", "B"), makeChannel("b2", "B")});
        children.insert("C", {makeChannel("c1", "C")});
    }

    // Child lists by the id of the parent. A node without an entry has no children, since value()
    // then gives an empty list.
    QHash<QString, QList<NodePtr>> children;

    // An item that carries no node maps to QString(), the key of the list with the root. That is
    // how the outline gets its top level.
    static QString keyOf(const OutlineItem& item)
    {
        const NodePtr node = nodeOf(item);
        return node ? node->id : QString();
    }
    // Drops the nodes (and what lies below them) as the edit actions do before the rows go.
    void erase(const QStringList& ids)
    {
        // Filters all the lists, so the ids may belong to different parents. The list of a removed
        // category stays in the hash, but no row leads to it any more.
        for (auto it = children.begin(); it != children.end(); ++it)
            it->removeIf([&](const NodePtr& node) { return ids.contains(node->id); });
    }

    int numberOfChildrenOfItem(PlainOutlineView*, const OutlineItem& item) override
    {
        return int(children.value(keyOf(item)).size());
    }
    // The index is checked because at() or [] past the end of a QList is not allowed; a bad index
    // gets an item without a node.
    OutlineItem child(PlainOutlineView*, int index, const OutlineItem& item) override
    {
        const QList<NodePtr> list = children.value(keyOf(item));
        return index >= 0 && index < list.size() ? OutlineItem(list[index]) : OutlineItem(0);
    }
    // Decided by the children alone, not by the node's type: C is expandable because of c1, x1 is
    // not, and a category that loses its last child stops being so.
    bool isItemExpandable(PlainOutlineView*, const OutlineItem& item) override
    {
        return !children.value(keyOf(item)).isEmpty();
    }
    TableCellView* viewForTableColumn(PlainOutlineView* outline, TableColumn*, const OutlineItem& item) override
    {
        const NodePtr node = nodeOf(item);
        auto* cell = node ? qobject_cast<NodeItem*>(outline->makeView(NodeItem::identifier, this)) : nullptr;
        // The count is fixed at 3 and not taken from any data, so refreshCount() can show that a
        // later recount replaced it.
        if (cell)
            cell->configure(node->id, node->title, 3, std::nullopt, node->type);
        return cell;
    }
    int heightOfRowByItem(PlainOutlineView*, const OutlineItem&) override { return 30; }
};

struct Outline {
    Outline()
    {
        // The cell type has to be registered before the first reload, as viewForTableColumn() asks
        // for cells by this identifier.
        view.registerCell(NodeItem::identifier, [] { return new NodeItem; });
        view.setAllowsMultipleSelection(true);
        view.setDataSource(&tree);
        view.setDelegate(&tree);
        view.resize(300, 600);
        view.show();
        view.reloadData();
        // A and B have no rows until the root is expanded, so this comes before the loop.
        helper.expandRoot();
        // Indexes 0 and 1 are A and B. C stays collapsed, so c1 exists in the tree but has no row,
        // a case several tests rely on.
        for (int index : {0, 1})
            view.expandItem(OutlineItem(tree.children.value(Common::Identifier::empty).value(index)));
        QCoreApplication::processEvents();
    }

    QStringList rows() const
    {
        QStringList ids;
        for (int row = 0; row < view.numberOfRows(); ++row)
            ids.append(NodeTree::keyOf(view.itemAtRow(row)));
        return ids;
    }

    // The order of these members matters. The helper is built last, from the view and the cache,
    // and destroyed first; the view in turn goes before the tree it reads from.
    NodeTree tree;
    ClickOutline view;
    std::shared_ptr<MixedNodeCache> cache = std::make_shared<MixedNodeCache>();
    MixedNodeHelper helper{&view, cache};
};

// Keeps the order of the list, so the comparisons check the order of the nodes as well.
QStringList idsOf(const QList<NodePtr>& nodes)
{
    QStringList result;
    for (const NodePtr& node : nodes)
        result.append(node->id);
    return result;
}

// A log that cannot be opened reads as empty, which is also the case when nothing has been
// reported yet.
QString reportLog()
{
    QFile file(Common::reportLogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QString root = Common::Identifier::empty;

} // namespace

class tst_NodeHelper : public QObject {
    Q_OBJECT

private slots:
    void nodeEquality_data()
    {
        QTest::addColumn<QString>("idA");
        QTest::addColumn<QString>("titleA");
        QTest::addColumn<QString>("idB");
        QTest::addColumn<QString>("titleB");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same id, other title") << "c1" << "One" << "c1" << "Other" << true;
        QTest::newRow("other id, same title") << "c1" << "One" << "c2" << "One" << false;
    }

    void nodeEquality()
    {
        QFETCH(QString, idA);
        QFETCH(QString, titleA);
        QFETCH(QString, idB);
        QFETCH(QString, titleB);
        QFETCH(bool, equal);
        const Node a(idA, root, titleA, std::nullopt, std::nullopt, NodeType::channel);
        // Parent, link and type differ from the first node in both data rows, so when the ids
        // match, equality can rest on nothing else.
        const Node b(idB, "f", titleB, QStringLiteral("http://x"), std::nullopt, NodeType::folder);
        QCOMPARE(a == b, equal);
        // Equal nodes must have equal hashes to work as keys in QHash or QSet. The second row also
        // expects c1 and c2 to hash apart.
        QCOMPARE(qHash(a) == qHash(b), equal);
        // Outline items of shared nodes follow the nodes' rule.
        QCOMPARE(OutlineItem(std::make_shared<Node>(a)) == OutlineItem(std::make_shared<Node>(b)), equal);
    }

    void nodesFromRecords()
    {
        const NodePtr rootNode = makeRootNode();
        QCOMPARE(rootNode->id, root);
        // The root is its own parent, so a walk up the parent ids has to stop there explicitly.
        QCOMPARE(rootNode->parent, root);
        QCOMPARE(rootNode->title, QStringLiteral("SUBSCRIPTIONS"));
        QCOMPARE(rootNode->type, NodeType::folder);
        QVERIFY(!rootNode->thumbnail && !rootNode->subscribed && !rootNode->isDropTarget);
        // Comparing the pointers tells two separate objects apart; comparing what they point to
        // finds them equal, as they share the root's id.
        QVERIFY(makeRootNode() != rootNode && *makeRootNode() == *rootNode);

        const Node category(Data::Folder{"f", "p", "Films", false});
        QCOMPARE(category.type, NodeType::folder);
        QCOMPARE(category.parent, QStringLiteral("p"));
        QVERIFY(!category.thumbnail && !category.subscribed);
        Data::Channel record;
        record.id = "c";
        record.parent = "f";
        record.title = "Channel";
        const Node bare(record);
        QCOMPARE(bare.type, NodeType::channel);
        QVERIFY(!bare.thumbnail);
    }

    void pasteboardTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("pasteboardType");
        QTest::newRow("category") << int(NodeType::folder) << "app.quenlark.folderNode";
        QTest::newRow("channel") << int(NodeType::channel) << "app.quenlark.channelNode";
        // Whatever is not a category travels as a channel, so a drop target needs to know just two
        // types.
        QTest::newRow("any other kind") << int(NodeType::default_) << "app.quenlark.channelNode";
    }

    void pasteboardTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, pasteboardType);
        const PasteboardItem item = pasteboardItem(Node("n1", root, "N", std::nullopt, std::nullopt, NodeType(type)));
        QCOMPARE(item.types(), QStringList{pasteboardType});
        // The payload is the node's id alone; the title "N" does not travel with it.
        QCOMPARE(item.stringForType(pasteboardType), std::optional<QString>("n1"));
        QCOMPARE(pasteboardItem(*makeRootNode()).types(), QStringList{folderNode});
    }

    // A command acts on the clicked row alone unless the click was inside the selection.
    void clickedOrSelected_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QStringList>("nodes");
        // Rows: 0 root, 1 A, 2 a1, 3 a2, 4 a3, 5 B, 6 b1, 7 b2, 8 C, 9 x1, 10 x2.
        QTest::newRow("click inside the selection") << QList<int>{2, 3} << 3 << QStringList{"a1", "a2"};
        QTest::newRow("click outside the selection") << QList<int>{2, 3} << 5 << QStringList{"B"};
        QTest::newRow("no click: the selection") << QList<int>{2, 3} << -1 << QStringList{"a1", "a2"};
        QTest::newRow("click without a selection") << QList<int>{} << 9 << QStringList{"x1"};
        QTest::newRow("neither") << QList<int>{} << -1 << QStringList{};
    }

    // With rows 2 and 3 selected, a click on 3 gives a1 and a2, while a click on 5 gives B alone.
    // The selection is counted afterwards to show that the click left it as it was.
    void clickedOrSelected()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, clicked);
        QFETCH(QStringList, nodes);
        TreeProfile tree({}, false);
        Outline outline;
        outline.view.selectRowIndexes(IndexSet::fromList(selected), false);
        outline.view.clicked = clicked;
        QCOMPARE(idsOf(outline.helper.clickedOrSelectedNodes()), nodes);
        QCOMPARE(idsOf(outline.helper.selectedNodes()).size(), selected.size());
        // With -1 there is no clicked node and the result is null.
        QCOMPARE(bool(outline.helper.clickedNode()), clicked >= 0);
    }

    void removeNodes_data()
    {
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QStringList>("rows");
        // The ids are given out of row order on purpose. Taking a1 at index 0 out first would move
        // a3 from index 2 to 1, so the helper must not depend on the order it is given.
        QTest::newRow("two under one category, one under another")
            << QStringList{"b2", "a3", "a1"} << QStringList{root, "A", "a2", "B", "b1", "C", "x1", "x2"};
        // C keeps its row even though it has lost its only child.
        QTest::newRow("a row inside a collapsed category is ignored")
            << QStringList{"c1"} << QStringList{root, "A", "a1", "a2", "a3", "B", "b1", "b2", "C", "x1", "x2"};
        QTest::newRow("ids without a row do nothing")
            << QStringList{"zz"} << QStringList{root, "A", "a1", "a2", "a3", "B", "b1", "b2", "C", "x1", "x2"};
        // The row of a2 goes together with A, so the helper must not ask for it again, and x2 must
        // still be removed.
        QTest::newRow("a category with one of its own channels")
            << QStringList{"A", "a2", "x2"} << QStringList{root, "B", "b1", "b2", "C", "x1"};
    }

    void removeNodes()
    {
        QFETCH(QStringList, ids);
        QFETCH(QStringList, rows);
        TreeProfile tree({}, false);
        Outline outline;
        // Row 6 is b1, which no data row removes. Its number changes, to 4 in the first data row
        // and to 2 in the last, so the selection must follow the node and not the number.
        outline.view.selectRowIndexes(IndexSet{6}, false);
        // The data goes first and the rows second, the order the edit actions use.
        outline.tree.erase(ids);
        outline.helper.removeNodes(ids);
        QCOMPARE(outline.rows(), rows);
        // Nothing was asked of the outline that it had to refuse.
        QVERIFY2(!reportLog().contains(QLatin1String("removeItems")), qPrintable(reportLog()));
        QCOMPARE(idsOf(outline.helper.selectedNodes()), QStringList{"b1"});
    }

    void lookups()
    {
        TreeProfile tree({}, false);
        Outline outline;
        // The result follows the rows (a2 at 3, b1 at 6, x1 at 9), not the order of the request.
        // c1 is left out because C is collapsed, zz because it does not exist.
        QCOMPARE(idsOf(outline.helper.findNodes({"x1", "b1", "a2", "c1", "zz"})), (QStringList{"a2", "b1", "x1"}));
        QVERIFY(outline.helper.findNodes({}).isEmpty());
        QCOMPARE(outline.helper.firstNode()->id, root);

        const QList<NodePtr> found = outline.helper.findNodes({"a3", "x1"});
        QCOMPARE(outline.helper.parent(found[0])->id, QStringLiteral("A"));
        QCOMPARE(outline.helper.parent(found[1])->id, root);
        // The root has no parent item in the outline, although its parent id is set.
        QVERIFY(!outline.helper.parent(outline.helper.firstNode()));

        // Indexes among the siblings; a node the outline does not show adds nothing.
        const NodePtr hidden = outline.tree.children.value("C").first();
        // a3 is the third child of A, index 2, and x1 the fourth child of the root, index 3.
        // Indexes under different parents end up in one set.
        QCOMPARE(outline.helper.childIndexes({found[0], found[1], hidden}), (IndexSet{2, 3}));

        // Unlike findNodes(), this keeps the order of the request, and a node without a row is
        // skipped instead of leaving a null in the list.
        const QList<NodeItem*> cells = outline.helper.items({found[1], hidden, found[0]});
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0]->id, QStringLiteral("x1"));
        QCOMPARE(cells[1]->id, QStringLiteral("a3"));
        // Eleven rows of 30 take 330 of the view's 600, so each row is in view and has a cell.
        QCOMPARE(outline.helper.visibleItems().size(), outline.view.numberOfRows());
    }

    void expandRootOnAnEmptyOutline()
    {
        TreeProfile tree({}, false);
        Outline outline;
        // Outline has already expanded a full tree, so it is emptied and reloaded here to call
        // expandRoot() again without a root.
        outline.tree.children.clear();
        outline.view.reloadData();
        outline.helper.expandRoot();
        QCOMPARE(outline.view.numberOfRows(), 0);
        QVERIFY(!outline.helper.firstNode());
        QVERIFY(outline.helper.selectedNodes().isEmpty());
    }

    // The count comes from the in-memory tree, and the colours follow it.
    void refreshCount()
    {
        TreeProfile tree;
        Outline outline;
        // Row 9 is x1, whose cell still shows the fixed count of 3.
        TableRowView* rowView = outline.view.rowViewAtRow(9, false);
        QVERIFY(rowView);
        auto* cell = qobject_cast<NodeItem*>(rowView->viewAtColumn(0));
        QCOMPARE(cell->count, 3);
        outline.helper.refreshCount(rowView);
        // The recount gives 0 for x1, so the text and both colours have to change to those of an
        // empty node.
        QCOMPARE(cell->count, 0);
        QCOMPARE(cell->countLabel->text(), QStringLiteral("0"));
        QCOMPARE(cell->countLabel->palette().color(cell->countLabel->foregroundRole()), Colors::nodeCountEmptyLight());
        QCOMPARE(cell->titleLabel->palette().color(cell->titleLabel->foregroundRole()), Colors::nodeTitleEmptyLight());
        // A missing row view is accepted and nothing happens.
        outline.helper.refreshCount(nullptr);
    }

    void cutRecord()
    {
        const NodeMove cut{"c1", "f1", QString(), NodeType::channel};
        // Differs from the cut in its target alone, so the comparison below shows that equality
        // takes the target into account.
        const NodeMove pasted{cut.id, cut.source, "f2", cut.type};
        QVERIFY(cut.target.isEmpty());
        QVERIFY(!(cut == pasted));
    }
};

// As the class lives in this .cpp file, the moc output must be included below it.
QTEST_MAIN(tst_NodeHelper)
#include "tst_NodeHelper.moc"
