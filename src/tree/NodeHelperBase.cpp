/*
 * Maps between the rows of one outline and the nodes they show, in both directions: nodeOf turns a
 * row's item into a node, and wrapping a node in an OutlineItem finds its row again. Methods that
 * touch the outline first test the guarded view pointer and return nothing, or do nothing, once
 * the view is gone. Questions leave the outline unchanged; removeNodes alone takes rows out, and
 * refreshCount works on a cell without asking the outline.
 */
#include "tree/NodeHelperBase.h"

#include "edits/OutlineRows.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "tree/NodeCacheBase.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/MapList.h>
#include <data/Schema.h>

#include <QSet>
#include <algorithm>

namespace quenlark {

NodeHelperBase::NodeHelperBase(PlainOutlineView* nodeView, std::shared_ptr<NodeCacheBase> nodeCache)
    : nodeView(nodeView)
    , nodeCache(std::move(nodeCache))
{
}

NodeHelperBase::~NodeHelperBase() = default;

void NodeHelperBase::expandRoot()
{
    if (!nodeView)
        return;
    const OutlineItem first = nodeView->itemAtRow(0);
    if (nodeOf(first))
        nodeView->expandItem(first);
    nodeView->scrollRowToVisible(0);
}

NodePtr NodeHelperBase::parent(const NodePtr& node) const
{
    if (!nodeView || !node)
        return nullptr;
    return nodeOf(nodeView->parentForItem(OutlineItem(node)));
}

QList<NodePtr> NodeHelperBase::findNodes(const QStringList& ids) const
{
    QList<NodePtr> result;
    if (!nodeView || ids.isEmpty())
        return result;
    // Rows are walked and ids looked up, so the order and repeats of the list do not matter: ids
    // c, a, a over rows a, b, c give a, c.
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    const int rows = nodeView->numberOfRows();
    for (int row = 0; row < rows; ++row)
        if (NodePtr node = nodeOf(nodeView->itemAtRow(row)); node && wanted.contains(node->id))
            result.append(node);
    return result;
}

QList<NodeItem*> NodeHelperBase::items(const QList<NodePtr>& nodes) const
{
    QList<NodeItem*> result;
    if (!nodeView)
        return result;
    for (const NodePtr& node : nodes) {
        // A node the outline shows no row for gives a negative row and is passed over.
        const int row = nodeView->rowForItem(OutlineItem(node));
        if (row < 0)
            continue;
        // The cast is null for a row without a NodeItem in its first column, so the result can be
        // shorter than the nodes and must not be paired with them by position.
        if (auto* item = qobject_cast<NodeItem*>(nodeView->viewAtColumn(0, row, false)))
            result.append(item);
    }
    return result;
}

void NodeHelperBase::removeNodes(const QStringList& ids)
{
    if (!nodeView)
        return;
    // Rows the outline holds inside collapsed categories go too: it would show them again at
    // the next expansion.
    Common::MapList<OutlineItem, int> groups;
    for (const QString& id : ids) {
        // All indexes are gathered before anything is removed, because a removal shifts the
        // siblings behind it: of a, b, c, taking out a would move b from 1 to 0. Ids unknown to
        // the outline are passed over.
        const OutlineItem item = OutlineRows::itemOf(nodeView, id);
        if (const int index = item.isNull() ? -1 : nodeView->childIndexForItem(item); index >= 0)
            groups.insert(nodeView->parentForItem(item), index);
    }
    // Deepest parents first: a parent that goes away with its own removed ancestor would no
    // longer be known to the outline when its turn came.
    QList<Common::MapList<OutlineItem, int>::Entry> entries = groups.entries();
    // A null parent stands for the top level and gets -1, so its rows go last: parents at levels 2
    // and 0 and a null one are handled in just that order.
    std::stable_sort(entries.begin(), entries.end(), [this](const auto& a, const auto& b) {
        const int levelA = a.first.isNull() ? -1 : nodeView->levelForItem(a.first);
        const int levelB = b.first.isNull() ? -1 : nodeView->levelForItem(b.first);
        return levelA > levelB;
    });
    // One call per parent keeps its gathered indexes valid together, and removing children of one
    // parent leaves the indexes under another unchanged.
    for (const auto& [parentItem, indexes] : entries)
        nodeView->removeItems(IndexSet::fromList(indexes), parentItem, PlainOutlineView::Animation::Gap);
}

IndexSet NodeHelperBase::childIndexes(const QList<NodePtr>& nodes) const
{
    IndexSet result;
    if (!nodeView)
        return result;
    for (const NodePtr& node : nodes) {
        // The set does not record parents: the third children of two categories both give 2. The
        // result identifies rows only when the nodes share one parent.
        const int index = node ? nodeView->childIndexForItem(OutlineItem(node)) : -1;
        if (index >= 0)
            result.add(index);
    }
    return result;
}

NodePtr NodeHelperBase::clickedNode() const
{
    if (!nodeView)
        return nullptr;
    const int row = nodeView->clickedRow();
    return row < 0 ? nullptr : nodeOf(nodeView->itemAtRow(row));
}

QList<NodePtr> NodeHelperBase::selectedNodes() const
{
    QList<NodePtr> result;
    if (!nodeView)
        return result;
    for (int row : nodeView->selectedRowIndexes())
        if (NodePtr node = nodeOf(nodeView->itemAtRow(row)))
            result.append(node);
    return result;
}

QList<NodeItem*> NodeHelperBase::visibleItems() const
{
    QList<NodeItem*> result;
    if (!nodeView)
        return result;
    // The callback fills a local by reference, so this relies on the enumeration finishing before
    // the call returns.
    nodeView->enumerateAvailableRowViews([&result](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)))
            result.append(item);
    });
    return result;
}

NodePtr NodeHelperBase::firstNode() const
{
    return nodeView ? nodeOf(nodeView->itemAtRow(0)) : nullptr;
}

void NodeHelperBase::refreshCount(TableRowView* rowView) const
{
    auto* item = rowView ? qobject_cast<NodeItem*>(rowView->viewAtColumn(0)) : nullptr;
    if (!item)
        return;
    // The count is stored before the recolouring because updateColors chooses by it: a fall from 1
    // to 0 switches the cell to its empty colours.
    item->count = Common::Container::resolve<Data::Schema>().videoCount(item->id);
    item->countLabel->setText(QString::number(item->count));
    item->updateColors();
}

QList<NodePtr> NodeHelperBase::clickedOrSelectedNodes() const
{
    const NodePtr clicked = clickedNode();
    const QList<NodePtr> selected = selectedNodes();
    if (!clicked)
        return selected;
    // Compares the nodes, not the pointers; neither is null here, since selectedNodes drops null
    // nodes. With a, b, c selected, a click on b returns all three, a click on d returns d alone.
    for (const NodePtr& node : selected)
        if (*node == *clicked)
            return selected;
    return {clicked};
}

NodePtr makeRootNode()
{
    // NodeItem::applyLayout recognises the root by this same identifier, so the two must stay in
    // step.
    return std::make_shared<Node>(Common::Identifier::empty, Common::Identifier::empty, QStringLiteral("SUBSCRIPTIONS"),
                                  std::nullopt, std::nullopt, NodeType::folder);
}

} // namespace quenlark
