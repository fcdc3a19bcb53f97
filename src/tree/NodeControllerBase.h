#pragma once

#include "toolkit/ViewController.h"
#include "toolkit/lists/OutlineViewDataSource.h"
#include "tree/Node.h"
#include "tree/SearchControllers.h"

#include <common/Container.h>

#include <QFuture>
#include <QPointer>
#include <optional>

class QKeyEvent;

namespace Data {
class Schema;
}

namespace quenlark {

class Changes;
class NodeCacheBase;
class NodeHelperBase;
class OutlineView;
class SearchView;

// The root row of the trees: the category with the empty id.
bool isRootNode(const NodePtr& node);

// The common base of the three outline controllers: the search field above an OutlineView,
// their colours, the "NodeItem" cell, the node drag types, clicks into `focusedOutline`, and
// the selection marking of the visible cells. Subclasses are the outline's data source and
// delegate and supply the search.
class NodeControllerBase : public ViewController,
                           public Searchable,
                           public OutlineViewDataSource,
                           public OutlineViewDelegate {
    Q_OBJECT
public:
    static constexpr int searchHeight = 30;

    explicit NodeControllerBase(QObject* parent = nullptr);
    ~NodeControllerBase() override;

    Common::Dependency<Data::Schema> _schema;
    Common::Dependency<Changes> _changes;
    bool isLoaded = false;
    // The first appearance's selection waits for the outline's first paint: the main window
    // sets it, since selecting the root lists every video and would hold back its first frame.
    bool selectAfterFirstPaint = false;
    // Set by the category outline (folder) and the channel list (channel); the mixed tree has none.
    std::optional<FocusedView> focusedView;
    // Guarded: once loaded they belong to the view, and a window may take them down first.
    const QPointer<SearchView> searchView;
    const QPointer<OutlineView> outlineView;
    // The running metadata search of a subclass.
    std::optional<QFuture<void>> searchTask;

    void appearanceChanged() override;
    // Gives the visible cells the selected state of their rows.
    virtual void markSelectedRows();
    virtual void doubleClick() {}
    virtual void selectionDidChange() {}
    void search(const QString& text) override = 0;

    // The outline's action, on every click (empty space too).
    void singleClick();
    // Whether the outline shows the results of a search of its own field instead of its tree.
    // Each outline has its own mode: a search elsewhere leaves it alone.
    bool isSearching() const;

    void outlineViewSelectionDidChange(PlainOutlineView* outlineView) override;
    // Every outline shows its nodes in the "NodeItem" cell, in rows of one height.
    TableCellView* viewForTableColumn(PlainOutlineView* outline, TableColumn* column, const OutlineItem& item) override;
    int heightOfRowByItem(PlainOutlineView* outline, const OutlineItem& item) override;

protected:
    void viewDidLoad() override;
    // The first appearance expands the root and selects the first row; later ones change nothing.
    void appearFirstTime(NodeHelperBase& helper);
    // The data source of a tree over its cache: the root row at the top, the children of a
    // category under the schema filter, and the cache's flat matches while a search is shown.
    // With `rootKeepsRow` an empty root still has one row below it.
    int treeChildCount(const NodeCacheBase& cache, const OutlineItem& item, int filter, bool rootKeepsRow) const;
    OutlineItem treeChild(NodeCacheBase& cache, int index, const OutlineItem& item) const;
    bool treeItemExpandable(const OutlineItem& item, int filter) const;
    // The cached node at the index; a null item outside the cache.
    static OutlineItem cachedChild(const NodeCacheBase& cache, int index);
    // Keys the outline does not use itself; the event goes on unless accepted here.
    virtual void keyDown(QKeyEvent* event);

private:
    // The search field's and the outline's colours in the current appearance.
    void applyColors();
};

} // namespace quenlark
