#pragma once

#include "toolkit/lists/IndexSet.h"
#include "tree/Node.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

namespace quenlark {

class NodeCacheBase;
class NodeItem;
class PlainOutlineView;
class TableRowView;

// Questions and row changes on one outline of nodes, so that controllers and actions never walk
// rows themselves. Reads the outline as it is (rows of expanded categories only); rows whose item
// is not a node are skipped. Main thread only.
class NodeHelperBase {
public:
    NodeHelperBase(PlainOutlineView* nodeView, std::shared_ptr<NodeCacheBase> nodeCache);
    virtual ~NodeHelperBase();

    const QPointer<PlainOutlineView> nodeView;
    // Not used by the helper itself; the actions reach the cache through it.
    const std::shared_ptr<NodeCacheBase> nodeCache;

    // Expands row 0 when it is a node; scrolls row 0 into view in every case.
    virtual void expandRoot();
    // The node's parent row, none for a top-level row.
    virtual NodePtr parent(const NodePtr& node) const;
    // The nodes of the rows whose id is in the list, in row order.
    virtual QList<NodePtr> findNodes(const QStringList& ids) const;
    // The cells of the nodes' rows that exist, in the order of the nodes.
    virtual QList<NodeItem*> items(const QList<NodePtr>& nodes) const;
    // Removes the rows of these ids, one call per parent. Callers have already written the
    // database and the in-memory tree, so the data source answers without them.
    virtual void removeNodes(const QStringList& ids);
    // Each node's index among its parent's children; unknown nodes are left out.
    virtual IndexSet childIndexes(const QList<NodePtr>& nodes) const;
    virtual NodePtr clickedNode() const;
    virtual QList<NodePtr> selectedNodes() const;
    // The cells of every row view the outline has at the moment.
    virtual QList<NodeItem*> visibleItems() const;
    virtual NodePtr firstNode() const;

    // Sets the count of the row's cell from the in-memory tree and recolours it.
    void refreshCount(TableRowView* rowView) const;
    // What a command acts on: the clicked row, or the whole selection when the click was inside
    // it or there was no click.
    QList<NodePtr> clickedOrSelectedNodes() const;
};

// The single top row of the two trees.
NodePtr makeRootNode();

} // namespace quenlark
