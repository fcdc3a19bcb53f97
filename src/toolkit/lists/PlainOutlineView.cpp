/*
 * Shows a tree of items as the flat rows of a table. Entries are created as the data source is
 * asked for children, and the tree owns them; _rows lists the shown ones in display order and
 * _index finds them by item hash. Both hold raw pointers, so an entry must leave them before it is
 * destroyed. A change goes to the tree and _rows first, then the rows are renumbered, the table is
 * told, and finishRowChanges ends the operation. Drag events follow their own path: a position
 * becomes a proposal, the data source validates it, and the feedback shows the answer.
 */
#include "toolkit/lists/PlainOutlineView.h"

#include "toolkit/lists/TableCellView.h"
#include "toolkit/lists/TableColumn.h"
#include "toolkit/lists/TableRowView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <unordered_set>

namespace quenlark {

namespace {

// Used for the row layout, the click area and the drop indicator, which must agree on where a
// title starts.
constexpr int disclosureWidth = 16;
constexpr int groupRowInset = 8;
constexpr int autoScrollMargin = 16;
// Added to the scroll bar at each tick of the 50 ms timer, so a drag held at the edge scrolls by
// 400 units a second.
constexpr int autoScrollStep = 20;
const QString misuseFile = QStringLiteral("Quenlark/PlainOutlineView");

// A move is offered as both Move and Generic, so a data source may test for either. Copy and move
// together give 1 + 16 + 4 = 21.
unsigned operationMask(Qt::DropActions actions)
{
    unsigned mask = 0;
    if (actions & Qt::CopyAction)
        mask |= unsigned(DragOperation::Copy);
    if (actions & Qt::MoveAction)
        mask |= unsigned(DragOperation::Move) | unsigned(DragOperation::Generic);
    if (actions & Qt::LinkAction)
        mask |= unsigned(DragOperation::Link);
    return mask;
}

Qt::DropAction dropAction(DragOperation operation)
{
    switch (operation) {
    case DragOperation::None:
        return Qt::IgnoreAction;
    case DragOperation::Copy:
        return Qt::CopyAction;
    case DragOperation::Link:
        return Qt::LinkAction;
    // Move, Generic, Private and Delete all become a Qt move, which matches Generic being offered
    // for a move in operationMask.
    default:
        return Qt::MoveAction;
    }
}

} // namespace

// A node of the item tree. Each parent owns its children through pointers, so the address of an
// entry stays the same when the vectors around it grow or when it moves to another parent. While
// an entry is shown, _rows[row] is that entry.
struct PlainOutlineView::Entry {
    OutlineItem item;
    Entry* parent = nullptr;
    std::vector<std::unique_ptr<Entry>> children;
    // Tells "asked, and there are none" from "not asked yet"; children is empty in both cases.
    bool childrenLoaded = false;
    // Can be true while the entry itself is hidden below a collapsed ancestor; its children then
    // return together with it.
    bool expanded = false;
    bool expandable = false;
    bool groupItem = false;
    bool showsOutlineCell = true;
    // The root keeps -1, so the top-level items come out at level 0.
    int level = -1;
    int index = -1; // among the parent's children
    int row = -1;   // -1 while not shown
};

PlainOutlineView::PlainOutlineView(QWidget* parent)
    : PlainTableView(parent)
    , _root(std::make_unique<Entry>())
{
    // The root stands for the null item. It is open from the start and never gets a row, which is
    // why many checks below treat it apart from the row test.
    _root->expanded = true;
    _root->expandable = true;
    _springTimer.setSingleShot(true);
    _springTimer.setInterval(1000);
    // Opens the collapsed row a drag has rested on for a second. The item is looked up again
    // because a reload in the meantime may have replaced its entry, and the state is tested again
    // because the row may have been opened or hidden.
    connect(&_springTimer, &QTimer::timeout, this, [this] {
        Entry* entry = findEntry(_springItem);
        if (entry && entry != _root.get() && entry->row >= 0 && entry->expandable && !entry->expanded) {
            expandEntry(entry, false, true);
            finishRowChanges(entry->row);
        }
    });
    _scrollTimer.setInterval(50);
    connect(&_scrollTimer, &QTimer::timeout, this, [this] {
        QScrollBar* bar = verticalScrollBar();
        // Qt keeps the value within the bar's range, so ticks at either end change nothing.
        bar->setValue(bar->value() + _scrollStep);
    });
}

PlainOutlineView::~PlainOutlineView()
{
    // Cleared before the members and the base class are torn down, so that the guarded calls find
    // nobody to ask during that time.
    _outlineDataSource = nullptr;
    _outlineDelegate = nullptr;
}

// ---- the item tree ----

PlainOutlineView::Entry* PlainOutlineView::findEntry(const OutlineItem& item) const
{
    if (item.isNull())
        return _root.get();
    Entry* found = nullptr;
    auto [from, to] = _index.equal_range(item.hash());
    for (auto it = from; it != to; ++it) {
        Entry* entry = it->second;
        // Different items can share a hash, so the equality test decides.
        if (!(entry->item == item))
            continue;
        // Prefer the shown entry, then the one highest up.
        if (!found || (entry->row >= 0 && (found->row < 0 || entry->row < found->row)))
            found = entry;
    }
    return found;
}

// The lookup for operations that change the tree, where an unknown parent is reported as misuse.
// The queries use findEntry and treat an unknown item as an ordinary case.
PlainOutlineView::Entry* PlainOutlineView::parentEntry(const OutlineItem& parent, const QString& function) const
{
    Entry* entry = findEntry(parent);
    if (!entry)
        reportMisuse(QStringLiteral("The parent item is not in the outline"), function, misuseFile);
    return entry;
}

// Creates an entry and stores the answers of the data source and the delegate, which are then used
// without asking again until reloadItem refreshes them. The entry is already in _index on return;
// its position among the children is left to the caller.
std::unique_ptr<PlainOutlineView::Entry> PlainOutlineView::makeEntry(Entry* parent, OutlineItem item)
{
    auto entry = std::make_unique<Entry>();
    entry->item = std::move(item);
    entry->parent = parent;
    entry->level = parent->level + 1;
    if (_outlineDataSource)
        entry->expandable = _outlineDataSource->isItemExpandable(this, entry->item);
    if (_outlineDelegate) {
        entry->groupItem = _outlineDelegate->isGroupItem(this, entry->item);
        entry->showsOutlineCell = _outlineDelegate->shouldShowOutlineCellForItem(this, entry->item);
    }
    indexEntry(entry.get());
    return entry;
}

// Asks for the children once; later calls return at once until dropChildren resets the flag. Only
// the tree and the index change here, so showing the new entries is up to the caller.
void PlainOutlineView::loadChildren(Entry* entry)
{
    if (entry->childrenLoaded)
        return;
    // Set before the data source is asked, so that a call back into the outline from there does
    // not start a second load of the same children.
    entry->childrenLoaded = true;
    if (!_outlineDataSource)
        return;
    const OutlineItem parent = entry == _root.get() ? OutlineItem() : entry->item;
    // A negative count is treated as no children.
    const int count = std::max(0, _outlineDataSource->numberOfChildrenOfItem(this, parent));
    // All children of one parent first, then what is asked about each of them.
    std::vector<OutlineItem> items;
    items.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        items.push_back(_outlineDataSource->child(this, i, parent));
    entry->children.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        entry->children.push_back(makeEntry(entry, std::move(items[size_t(i)])));
        entry->children.back()->index = i;
    }
}

void PlainOutlineView::indexEntry(Entry* entry)
{
    _index.emplace(entry->item.hash(), entry);
}

// Removes an entry and its loaded descendants from the index. It must run while they still exist,
// because the lookup needs their items.
void PlainOutlineView::unindexSubtree(Entry* entry)
{
    auto [from, to] = _index.equal_range(entry->item.hash());
    // Compares pointers and not items, since an equal item elsewhere in the tree has an entry of
    // its own that must stay.
    for (auto it = from; it != to; ++it)
        if (it->second == entry) {
            _index.erase(it);
            // The erased iterator can no longer be advanced, and an entry is indexed only once.
            break;
        }
    for (auto& child : entry->children)
        unindexSubtree(child.get());
}

// Destroys the children and makes the next loadChildren ask for them again. It does not touch
// _rows, so children that are shown must be taken out with hideChildren first.
void PlainOutlineView::dropChildren(Entry* entry)
{
    for (auto& child : entry->children)
        unindexSubtree(child.get());
    entry->children.clear();
    entry->childrenLoaded = false;
}

bool PlainOutlineView::isShown(const Entry* entry) const
{
    return entry == _root.get() || entry->row >= 0;
}

OutlineItem PlainOutlineView::parentItemOf(const Entry* entry) const
{
    // The root is given as the null item, the form in which the data source knows the top level.
    return entry->parent && entry->parent != _root.get() ? entry->parent->item : OutlineItem();
}

// Restores the stored indexes from the first changed position on; the children before it have kept
// theirs.
void PlainOutlineView::renumberChildren(Entry* parent, int from)
{
    for (size_t i = size_t(std::max(0, from)); i < parent->children.size(); ++i)
        parent->children[i]->index = int(i);
}

// Covers all loaded descendants, hidden ones too, because they keep their entries when a subtree
// moves.
void PlainOutlineView::setLevels(Entry* entry, int level)
{
    entry->level = level;
    for (auto& child : entry->children)
        setLevels(child.get(), level + 1);
}

// Finds the first row after an entry and its shown descendants. These follow the entry directly
// and have greater levels: with levels 0, 1, 2, 1, 0 the subtree of row 1 ends before row 3, and
// that of row 0 before row 4. The entry must be shown, or be the root.
int PlainOutlineView::rowAfterSubtree(const Entry* entry) const
{
    if (entry == _root.get())
        return int(_rows.size());
    int row = entry->row + 1;
    while (row < int(_rows.size()) && _rows[size_t(row)]->level > entry->level)
        ++row;
    return row;
}

// Gives the row a child at childIndex would get. For a parent in row 2 whose first child is in row
// 3 with two shown children of its own, index 1 gives row 6. An index past the end counts as the
// end. The parent must be shown, or be the root.
int PlainOutlineView::insertionRow(const Entry* parent, int childIndex) const
{
    if (childIndex <= 0 || parent->children.empty())
        return parent == _root.get() ? 0 : parent->row + 1;
    const size_t before = size_t(std::min<int>(childIndex, int(parent->children.size()))) - 1;
    return rowAfterSubtree(parent->children[before].get());
}

// Lists what is shown below an entry, each child followed at once by its own shown descendants.
// rowAfterSubtree depends on this order.
void PlainOutlineView::appendVisibleRows(Entry* entry, std::vector<Entry*>& rows)
{
    if (entry->expanded)
        loadChildren(entry); // children dropped by a reload while the item was hidden
    for (auto& child : entry->children) {
        rows.push_back(child.get());
        if (child->expanded)
            appendVisibleRows(child.get(), rows);
    }
}

// Asks by entry and not by row number, so it also works for entries that are not yet in _rows, as
// long as the caller keeps the order.
std::vector<int> PlainOutlineView::heightsOf(const std::vector<Entry*>& rows)
{
    std::vector<int> heights;
    heights.reserve(rows.size());
    for (Entry* entry : rows)
        heights.push_back(_outlineDelegate ? _outlineDelegate->heightOfRowByItem(this, entry->item) : rowHeight());
    return heights;
}

// Restores the match between _rows and the row stored in each entry. It must follow a change of
// _rows before anything looks up an entry's row again.
void PlainOutlineView::renumberRows(int from)
{
    for (size_t i = size_t(std::max(0, from)); i < _rows.size(); ++i)
        _rows[i]->row = int(i);
}

// Puts first and its shown descendants into the rows at position.
void PlainOutlineView::insertEntryRows(Entry* first, int position)
{
    std::vector<Entry*> rows{first};
    if (first->expanded)
        appendVisibleRows(first, rows);
    _rows.insert(_rows.begin() + position, rows.begin(), rows.end());
    renumberRows(position);
    // The table is told last, so that what it asks about these rows is answered from the updated
    // list.
    insertRowRange(position, heightsOf(rows));
}

// Takes entry and its shown descendants out of the rows.
void PlainOutlineView::removeEntryRows(Entry* entry)
{
    // A hidden entry has no shown descendants either.
    if (entry->row < 0)
        return;
    const int from = entry->row;
    // The end is found before the rows are reset, because the search starts from the entry's own
    // row.
    const int to = rowAfterSubtree(entry);
    // The entries stay in the tree and the index; -1 only marks them as hidden.
    for (int row = from; row < to; ++row)
        _rows[size_t(row)]->row = -1;
    _rows.erase(_rows.begin() + from, _rows.begin() + to);
    renumberRows(from);
    removeRowRange(from, to - from);
}

// Adds the rows below an entry that is itself shown, or below the root. None of its descendants
// may be in _rows yet, or they would be listed twice.
void PlainOutlineView::showChildren(Entry* entry)
{
    std::vector<Entry*> rows;
    appendVisibleRows(entry, rows);
    if (rows.empty())
        return;
    const int position = entry == _root.get() ? 0 : entry->row + 1;
    _rows.insert(_rows.begin() + position, rows.begin(), rows.end());
    renumberRows(position);
    insertRowRange(position, heightsOf(rows));
}

// Takes out the rows below an entry but leaves its own. The expanded flag is not changed, which
// lets reloadItem hide the old children and show new ones while the item stays open.
void PlainOutlineView::hideChildren(Entry* entry)
{
    const int from = entry == _root.get() ? 0 : entry->row + 1;
    const int to = rowAfterSubtree(entry);
    if (to <= from)
        return;
    for (int row = from; row < to; ++row)
        _rows[size_t(row)]->row = -1;
    _rows.erase(_rows.begin() + from, _rows.begin() + to);
    renumberRows(from);
    removeRowRange(from, to - from);
}

// Opens an entry and, on request, everything below it. It returns false when the entry is not
// expandable or the delegate refuses, and nothing below is opened then. An entry that is already
// open passes without a question, but its children are still visited.
bool PlainOutlineView::expandEntry(Entry* entry, bool expandChildren, bool byUser)
{
    if (entry == _root.get()) {
        if (expandChildren)
            for (auto& child : entry->children)
                expandEntry(child.get(), true, byUser);
        return true;
    }
    if (!entry->expandable)
        return false;
    if (!entry->expanded) {
        if (byUser && _outlineDelegate && !_outlineDelegate->shouldExpandItem(this, entry->item))
            return false;
        loadChildren(entry);
        entry->expanded = true;
        // A hidden entry only records that it is open; appendVisibleRows lists its children once
        // its ancestors are open.
        if (entry->row >= 0) {
            showChildren(entry);
            refreshRowPresentation(entry->row);
        }
    }
    if (expandChildren)
        for (size_t i = 0; i < entry->children.size(); ++i)
            expandEntry(entry->children[i].get(), true, byUser);
    return true;
}

// Closes an entry without asking the delegate. Unless collapseChildren is set, the descendants
// keep their own state, so opening the entry again brings back the same rows.
void PlainOutlineView::collapseEntry(Entry* entry, bool collapseChildren)
{
    if (entry == _root.get()) {
        if (collapseChildren)
            for (auto& child : entry->children)
                collapseEntry(child.get(), true);
        return;
    }
    if (entry->expanded) {
        if (entry->row >= 0)
            hideChildren(entry);
        entry->expanded = false;
        if (entry->row >= 0)
            refreshRowPresentation(entry->row);
    }
    if (collapseChildren)
        for (auto& child : entry->children)
            collapseEntry(child.get(), true);
}

// Records items and not entries, because the entries are destroyed by the reload that follows.
void PlainOutlineView::collectExpanded(const Entry* entry, QSet<OutlineItem>& expanded) const
{
    for (const auto& child : entry->children) {
        if (child->expanded)
            expanded.insert(child->item);
        collectExpanded(child.get(), expanded);
    }
}

// Opens the recorded items again from the top down, loading each one's children before looking at
// them. It neither asks the delegate nor changes rows; the caller lists the rows when the whole
// tree is ready.
void PlainOutlineView::expandAgain(Entry* entry, const QSet<OutlineItem>& expanded)
{
    for (size_t i = 0; i < entry->children.size(); ++i) {
        Entry* child = entry->children[i].get();
        if (child->expandable && expanded.contains(child->item)) {
            loadChildren(child);
            child->expanded = true;
            expandAgain(child, expanded);
        }
    }
}

// Items can be looked up again after a reload, unlike the pointers from selectedEntries.
QList<OutlineItem> PlainOutlineView::selectedItems() const
{
    QList<OutlineItem> items;
    for (int row : selectedRowIndexes())
        items.append(_rows[size_t(row)]->item);
    return items;
}

// For changes that keep the entries alive, such as a move. Unlike items, entries also tell apart
// two rows that show equal items.
std::vector<PlainOutlineView::Entry*> PlainOutlineView::selectedEntries() const
{
    std::vector<Entry*> entries;
    for (int row : selectedRowIndexes())
        entries.push_back(_rows[size_t(row)]);
    return entries;
}

// Selects the rows of the entries that are still shown; tells the delegate only when that is not
// the whole former selection.
void PlainOutlineView::reselect(const std::vector<Entry*>& entries, const std::vector<const Entry*>& gone)
{
    std::unordered_set<const Entry*> lost(gone.begin(), gone.end());
    IndexSet rows;
    bool changed = false;
    for (Entry* entry : entries) {
        // Entries in gone may already be destroyed, so they are recognised by address first and
        // entry->row is read only for the others.
        if (lost.count(entry) || entry->row < 0)
            changed = true;
        else
            rows.add(entry->row);
    }
    setSelection(rows, false);
    setSelectionDirty(changed);
}

// ---- public tree operations ----

void PlainOutlineView::reloadData()
{
    const QList<OutlineItem> selected = selectedItems();
    QSet<OutlineItem> expanded;
    collectExpanded(_root.get(), expanded);

    // The index and the rows are emptied before the old root goes, as they point into its tree.
    _index.clear();
    _rows.clear();
    _root = std::make_unique<Entry>();
    _root->expanded = true;
    _root->expandable = true;
    loadChildren(_root.get());
    expandAgain(_root.get(), expanded);

    std::vector<Entry*> rows;
    appendVisibleRows(_root.get(), rows);
    _rows = rows;
    renumberRows(0);
    // One reset with all heights replaces the table's rows, so the loading and expanding above
    // sends it no row changes.
    resetRows(heightsOf(_rows));

    IndexSet rowsToSelect;
    QList<OutlineItem> kept;
    for (const OutlineItem& item : selected) {
        Entry* entry = findEntry(item);
        // Two selected rows with equal items find the same entry; the second is not added and
        // counts as lost.
        if (entry && entry != _root.get() && entry->row >= 0 && !rowsToSelect.contains(entry->row)) {
            rowsToSelect.add(entry->row);
            kept.append(item);
        }
    }
    setSelection(rowsToSelect, false);
    // If three items were selected and two are found again, the selection is marked as changed.
    setSelectionDirty(kept.size() != selected.size());
    finishRowChanges(0);
}

// Asks again about an item, then about its children as its state requires. An item that is no
// longer expandable loses them, a closed one forgets them, and an open one replaces them only with
// reloadChildren. An unknown item is ignored.
void PlainOutlineView::reloadItem(const OutlineItem& item, bool reloadChildren)
{
    if (item.isNull()) {
        reloadData();
        return;
    }
    Entry* entry = findEntry(item);
    if (!entry)
        return;
    // Refreshed first because the cases below depend on the new answer.
    if (_outlineDataSource)
        entry->expandable = _outlineDataSource->isItemExpandable(this, entry->item);
    if (_outlineDelegate) {
        entry->groupItem = _outlineDelegate->isGroupItem(this, entry->item);
        entry->showsOutlineCell = _outlineDelegate->shouldShowOutlineCellForItem(this, entry->item);
    }
    const bool shown = entry->row >= 0;
    if (!entry->expandable) {
        if (entry->expanded && shown)
            hideChildren(entry);
        entry->expanded = false;
        dropChildren(entry);
    } else if (!entry->expanded) {
        // Its children are asked for again when it opens.
        dropChildren(entry);
    } else if (reloadChildren) {
        QSet<OutlineItem> expanded;
        collectExpanded(entry, expanded);
        const std::vector<Entry*> selected = selectedEntries();
        std::vector<const Entry*> gone;
        std::vector<Entry*> stack;
        for (auto& child : entry->children)
            stack.push_back(child.get());
        // Collects all loaded descendants, including those below collapsed items, since
        // dropChildren destroys them all.
        while (!stack.empty()) {
            Entry* e = stack.back();
            stack.pop_back();
            gone.push_back(e);
            for (auto& child : e->children)
                stack.push_back(child.get());
        }
        if (shown)
            hideChildren(entry);
        // The entries are about to go: remember the selected items to select them again.
        QList<OutlineItem> selectedBelow;
        std::unordered_set<const Entry*> goneSet(gone.begin(), gone.end());
        std::vector<Entry*> selectedElsewhere;
        // Selected rows outside the subtree keep their entries and can be followed by pointer.
        // Those inside are kept as items and looked up among the new entries.
        for (Entry* e : selected) {
            if (goneSet.count(e))
                selectedBelow.append(e->item);
            else
                selectedElsewhere.push_back(e);
        }
        dropChildren(entry);
        loadChildren(entry);
        expandAgain(entry, expanded);
        if (shown)
            showChildren(entry);
        // Row numbers are read only now, because replacing the children has moved the rows below
        // them.
        IndexSet rows;
        for (Entry* e : selectedElsewhere)
            if (e->row >= 0)
                rows.add(e->row);
        int found = 0;
        for (const OutlineItem& selectedItem : selectedBelow) {
            Entry* e = findEntry(selectedItem);
            if (e && e->row >= 0) {
                rows.add(e->row);
                ++found;
            }
        }
        setSelection(rows, false);
        // Only rows inside the subtree can have been lost, so only they decide whether the
        // selection changed.
        setSelectionDirty(found != selectedBelow.size());
    }
    if (entry->row >= 0) {
        // The item's own row stays, but its content and height may depend on the reloaded data.
        noteHeightOfRowsWithIndexesChanged(IndexSet(entry->row));
        reloadRowView(entry->row);
    }
    finishRowChanges(std::max(0, entry->row));
}

void PlainOutlineView::expandItem(const OutlineItem& item, bool expandChildren)
{
    Entry* entry = findEntry(item);
    if (!entry)
        return;
    // The last argument marks an expansion by code, for which the delegate is not asked.
    expandEntry(entry, expandChildren, false);
    finishRowChanges(std::max(0, entry->row));
}

void PlainOutlineView::collapseItem(const OutlineItem& item, bool collapseChildren)
{
    Entry* entry = findEntry(item);
    if (!entry)
        return;
    collapseEntry(entry, collapseChildren);
    finishRowChanges(std::max(0, entry->row));
}

// Tells the item's own state: it can be true for an item hidden below a collapsed one, and it is
// true for the null item.
bool PlainOutlineView::isItemExpanded(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry->expanded;
}

bool PlainOutlineView::isExpandable(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry->expandable;
}

OutlineItem PlainOutlineView::itemAtRow(int row) const
{
    if (row < 0 || row >= int(_rows.size()))
        return {};
    return _rows[size_t(row)]->item;
}

// Gives -1 for an unknown item, for a hidden one and for the top level.
int PlainOutlineView::rowForItem(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry != _root.get() ? entry->row : -1;
}

// The null item is the answer both for a top-level item and for an unknown one.
OutlineItem PlainOutlineView::parentForItem(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry != _root.get() ? parentItemOf(entry) : OutlineItem();
}

int PlainOutlineView::childIndexForItem(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry != _root.get() ? entry->index : -1;
}

int PlainOutlineView::levelForItem(const OutlineItem& item) const
{
    Entry* entry = findEntry(item);
    return entry && entry != _root.get() ? entry->level : -1;
}

int PlainOutlineView::levelForRow(int row) const
{
    if (row < 0 || row >= int(_rows.size()))
        return -1;
    return _rows[size_t(row)]->level;
}

// Answers from the loaded children where there are any to go by, else asks the data source without
// storing anything, so that a count does not load the item.
int PlainOutlineView::numberOfChildrenOfItem(const OutlineItem& item)
{
    Entry* entry = findEntry(item);
    if (!entry)
        return 0;
    if (entry->childrenLoaded)
        return int(entry->children.size());
    if (!_outlineDataSource)
        return 0;
    return std::max(0, _outlineDataSource->numberOfChildrenOfItem(this, item));
}

OutlineItem PlainOutlineView::child(int index, const OutlineItem& item)
{
    Entry* entry = findEntry(item);
    if (!entry)
        return {};
    // Loads the children without opening the item. From then on insertItems and removeItems apply
    // to them one by one.
    loadChildren(entry);
    if (index < 0 || index >= int(entry->children.size()))
        return {};
    return entry->children[size_t(index)]->item;
}

// Adds children the data source already has. The indexes are their final positions, and the data
// source is asked for the child at each of them. The parent may be closed or hidden; then only the
// tree changes.
bool PlainOutlineView::insertItems(const IndexSet& indexes, const OutlineItem& parent, Animation)
{
    Entry* entry = parentEntry(parent, QStringLiteral("insertItems"));
    if (!entry)
        return false;
    if (indexes.isEmpty())
        return true;
    // With no children loaded there is nothing to keep up to date: the new ones come with the rest
    // at the next load.
    if (!entry->childrenLoaded) {
        // An item that had no children was not expandable; with its first ones it becomes so and
        // loads them when it is next expanded.
        if (!entry->expandable && entry != _root.get() && _outlineDataSource) {
            entry->expandable = _outlineDataSource->isItemExpandable(this, entry->item);
            if (entry->row >= 0)
                refreshRowPresentation(entry->row);
        }
        return true;
    }
    const int count = int(entry->children.size());
    int i = 0;
    // All indexes are tested before the first change, so a misuse leaves the tree as it was. With
    // 2 children, {1, 3} passes because the first insertion makes room for index 3, while {1, 4}
    // fails at 4 > 2 + 1.
    for (int index : indexes) {
        if (index < 0 || index > count + i)
            return reportMisuse(QStringLiteral("Cannot insert an item at %1 among %2 children (%3 new)")
                                    .arg(index).arg(count).arg(indexes.count()),
                                QStringLiteral("insertItems"), misuseFile);
        ++i;
    }
    const OutlineItem parentItem = entry == _root.get() ? OutlineItem() : entry->item;
    const bool showRows = entry->expanded && isShown(entry);
    for (int index : indexes) {
        OutlineItem item = _outlineDataSource ? _outlineDataSource->child(this, index, parentItem) : OutlineItem();
        auto child = makeEntry(entry, std::move(item));
        // Kept because ownership passes to the parent before the row is inserted.
        Entry* raw = child.get();
        const int position = showRows ? insertionRow(entry, index) : -1;
        entry->children.insert(entry->children.begin() + index, std::move(child));
        renumberChildren(entry, index);
        if (showRows)
            insertEntryRows(raw, position);
    }
    if (entry != _root.get() && entry->row >= 0)
        refreshRowPresentation(entry->row);
    finishRowChanges(std::max(0, entry->row));
    return true;
}

// Removes children by the positions they had before the call. The data source is not asked, and
// nothing needs doing when the children were never loaded.
bool PlainOutlineView::removeItems(const IndexSet& indexes, const OutlineItem& parent, Animation)
{
    Entry* entry = parentEntry(parent, QStringLiteral("removeItems"));
    if (!entry)
        return false;
    if (!entry->childrenLoaded || indexes.isEmpty())
        return true;
    const int count = int(entry->children.size());
    if (indexes.first() < 0 || indexes.last() >= count)
        return reportMisuse(QStringLiteral("Cannot remove the children %1 to %2 of an item with %3 children")
                                .arg(indexes.first()).arg(indexes.last()).arg(count),
                            QStringLiteral("removeItems"), misuseFile);
    int preferredRow = -1;
    const QList<int> list = indexes.toList();
    // Goes from the back so that the remaining indexes stay right: for {1, 3} child 3 goes first
    // and child 1 is still in its place.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        Entry* child = entry->children[size_t(*it)].get();
        // The loop ends with the lowest index, so this becomes the row of the first shown child
        // removed, where the rows after it move up to.
        if (child->row >= 0)
            preferredRow = child->row;
        // The rows and the index let go of the child before erase destroys it.
        removeEntryRows(child);
        unindexSubtree(child);
        entry->children.erase(entry->children.begin() + *it);
    }
    renumberChildren(entry, indexes.first());
    if (preferredRow < 0)
        preferredRow = std::max(0, entry->row);
    finishRowChanges(preferredRow);
    return true;
}

// Moves a child together with its subtree. The entries are kept where the new parent has its
// children loaded, so expansion and selection below the child survive. toIndex counts the new
// parent's children without the moved one.
bool PlainOutlineView::moveItem(int fromIndex, const OutlineItem& oldParent, int toIndex, const OutlineItem& newParent)
{
    const QString function = QStringLiteral("moveItem");
    Entry* from = parentEntry(oldParent, function);
    Entry* to = parentEntry(newParent, function);
    if (!from || !to)
        return false;
    if (!from->childrenLoaded) {
        // Nothing of the old parent is known: the item simply arrives.
        return insertItems(IndexSet(toIndex), newParent);
    }
    const int fromCount = int(from->children.size());
    if (fromIndex < 0 || fromIndex >= fromCount)
        return reportMisuse(QStringLiteral("Cannot move child %1 of an item with %2 children").arg(fromIndex).arg(fromCount),
                            function, misuseFile);
    Entry* moving = from->children[size_t(fromIndex)].get();
    // Walks from the new parent up to the root. Meeting the moved entry on the way would mean
    // hanging it below itself, cut off from the tree.
    for (Entry* e = to; e; e = e->parent)
        if (e == moving)
            return reportMisuse(QStringLiteral("Cannot move an item into itself or below itself"), function, misuseFile);
    if (to->childrenLoaded) {
        // Within one parent the moved child does not count: of 3 children, child 0 can go to 0, 1
        // or 2, and 2 makes it the last.
        const int toCount = int(to->children.size()) - (to == from ? 1 : 0);
        if (toIndex < 0 || toIndex > toCount)
            return reportMisuse(QStringLiteral("Cannot move an item to %1 among %2 children").arg(toIndex).arg(toCount),
                                function, misuseFile);
    }

    // Taken before the rows are removed, while the selected row numbers still match _rows.
    const std::vector<Entry*> selected = selectedEntries();
    removeEntryRows(moving);
    // Owns the entry between the two parents, so erasing the empty place does not destroy it.
    std::unique_ptr<Entry> holder = std::move(from->children[size_t(fromIndex)]);
    from->children.erase(from->children.begin() + fromIndex);
    renumberChildren(from, fromIndex);

    std::vector<const Entry*> gone;
    if (to->childrenLoaded) {
        holder->parent = to;
        // The levels must be right before the rows go in, because rowAfterSubtree tells
        // descendants by them.
        setLevels(holder.get(), to->level + 1);
        const bool showRows = to->expanded && isShown(to);
        // Computed after the old rows are gone, so it already allows for the rows that moved up.
        const int position = showRows ? insertionRow(to, toIndex) : -1;
        to->children.insert(to->children.begin() + toIndex, std::move(holder));
        renumberChildren(to, toIndex);
        if (showRows)
            insertEntryRows(moving, position);
    } else {
        // The new parent asks for its children when it opens; this subtree is not needed.
        std::vector<Entry*> stack{moving};
        while (!stack.empty()) {
            Entry* e = stack.back();
            stack.pop_back();
            gone.push_back(e);
            for (auto& c : e->children)
                stack.push_back(c.get());
        }
        // The index must forget the subtree before the next line destroys it; gone then serves
        // only to compare addresses.
        unindexSubtree(moving);
        holder.reset();
    }
    reselect(selected, gone);
    // Either parent may have gained its first child or lost its last. Their rows are read now,
    // after the move has shifted them.
    for (Entry* e : {from, to})
        if (e != _root.get() && e->row >= 0)
            refreshRowPresentation(e->row);
    finishRowChanges(std::max(0, to->row));
    return true;
}

// A row added directly to the table would have no entry behind it, so _rows and the table would no
// longer match.
bool PlainOutlineView::insertRows(const IndexSet&, Animation)
{
    return reportMisuse(QStringLiteral("An outline changes its rows through insertItems"), QStringLiteral("insertRows"),
                        misuseFile);
}

// Refused for the same reason: the entry would stay in the tree and in _rows.
bool PlainOutlineView::removeRows(const IndexSet&, Animation)
{
    return reportMisuse(QStringLiteral("An outline changes its rows through removeItems"), QStringLiteral("removeRows"),
                        misuseFile);
}

// Negative values count as 0. Each row is laid out again because its indentation is computed from
// this value.
void PlainOutlineView::setIndentationPerLevel(int points)
{
    _indentationPerLevel = std::max(0, points);
    for (int row = 0; row < numberOfRows(); ++row)
        refreshRowPresentation(row);
}

// ---- rows for the table ----

TableCellView* PlainOutlineView::cellForRow(int row)
{
    if (!_outlineDelegate || row < 0 || row >= int(_rows.size()))
        return nullptr;
    const QList<TableColumn*> columns = tableColumns();
    // The delegate receives a null column when the outline has none.
    return _outlineDelegate->viewForTableColumn(this, columns.isEmpty() ? nullptr : columns.first(),
                                                _rows[size_t(row)]->item);
}

int PlainOutlineView::heightForRow(int row)
{
    if (row < 0 || row >= int(_rows.size()))
        return rowHeight();
    return _outlineDelegate ? _outlineDelegate->heightOfRowByItem(this, _rows[size_t(row)]->item) : rowHeight();
}

bool PlainOutlineView::isGroupRowAt(int row)
{
    return row >= 0 && row < int(_rows.size()) && _rows[size_t(row)]->groupItem;
}

void PlainOutlineView::notifySelectionDidChange()
{
    if (_outlineDelegate)
        _outlineDelegate->outlineViewSelectionDidChange(this);
}

// The delegate's text comes first. An empty string is an answer too; only nothing leads to the
// base table's text.
QString PlainOutlineView::typeSelectStringForRow(int row)
{
    if (_outlineDelegate && row >= 0 && row < int(_rows.size()))
        if (auto text = _outlineDelegate->typeSelectStringForItem(this, _rows[size_t(row)]->item))
            return *text;
    return PlainTableView::typeSelectStringForRow(row);
}

// Places the triangle and the cell. At 16 points per level an item of level 2 has its triangle at
// 32 and its cell at 48. A group row of level 0 without room for a triangle moves from 0 to 8.
void PlainOutlineView::configureRowView(TableRowView* rowView, int row)
{
    if (row < 0 || row >= int(_rows.size()))
        return;
    const Entry* entry = _rows[size_t(row)];
    const int disclosureX = std::max(0, entry->level) * _indentationPerLevel;
    int cellX = disclosureX;
    TableRowView::Disclosure disclosure = TableRowView::Disclosure::None;
    if (entry->showsOutlineCell) {
        if (entry->expandable)
            disclosure = entry->expanded ? TableRowView::Disclosure::Expanded : TableRowView::Disclosure::Collapsed;
        cellX += disclosureWidth; // the room stays for rows without a triangle, so titles line up
    }
    // A group row's heading would otherwise touch the rounded selection at the row's edge.
    if (entry->groupItem)
        cellX = std::max(cellX, groupRowInset);
    rowView->setLayout(cellX, disclosure, disclosureX);
}

// Returns true when the click was on a triangle and has been dealt with. The area starts where
// configureRowView puts the triangle and is as tall as the row, so the two computations must be
// changed together.
bool PlainOutlineView::handleDisclosureClick(int row, QPoint point)
{
    if (row < 0 || row >= int(_rows.size()))
        return false;
    Entry* entry = _rows[size_t(row)];
    if (!entry->showsOutlineCell || !entry->expandable)
        return false;
    const QRect rowRect = rectOfRow(row);
    const QRect triangle(std::max(0, entry->level) * _indentationPerLevel, rowRect.top(), disclosureWidth,
                         rowRect.height());
    if (!triangle.contains(point))
        return false;
    if (entry->expanded)
        collapseEntry(entry, false);
    else
        expandEntry(entry, false, true);
    // Opening or closing changes only the rows below, so the entry's own row is still valid.
    finishRowChanges(entry->row);
    return true;
}

// Right opens a closed item. Left closes an open one, and otherwise goes to its parent. Both keys
// count as handled even when nothing happens, as on a top-level item without children, so the base
// table does not act on them.
bool PlainOutlineView::handleNavigationKey(QKeyEvent* event)
{
    // Arrow keys carry the keypad modifier on some platforms, which must not make them look like a
    // key combination.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        const int row = selectedRow();
        if (row < 0 || row >= int(_rows.size()))
            return true;
        Entry* entry = _rows[size_t(row)];
        if (event->key() == Qt::Key_Right) {
            if (entry->expandable && !entry->expanded) {
                expandEntry(entry, false, true);
                finishRowChanges(entry->row);
            }
        } else if (entry->expanded) {
            collapseEntry(entry, false);
            finishRowChanges(entry->row);
        } else if (entry->parent && entry->parent != _root.get() && entry->parent->row >= 0) {
            const int parentRow = entry->parent->row;
            selectRowIndexes(IndexSet(parentRow), false);
            scrollRowToVisible(parentRow);
        }
        return true;
    }
    return PlainTableView::handleNavigationKey(event);
}

// ---- dragging ----

bool PlainOutlineView::startDrag(const IndexSet& rows, QPoint point)
{
    if (!_outlineDataSource)
        return false;
    QList<OutlineItem> items;
    QList<PasteboardItem> writers;
    for (int row : rows) {
        if (row < 0 || row >= int(_rows.size()))
            continue;
        const OutlineItem item = _rows[size_t(row)]->item;
        if (auto writer = _outlineDataSource->pasteboardWriterForItem(this, item)) {
            items.append(item);
            writers.append(*writer);
        }
    }
    if (writers.isEmpty())
        return false;

    DraggingSession session;
    // Called before the image is made, because the data source may set the formation there.
    _outlineDataSource->draggingSessionWillBegin(this, session, point, items);

    auto* drag = new QDrag(this);
    drag->setMimeData(Pasteboard::mimeData(writers));
    if (session.draggingFormation != DraggingFormation::None) {
        // The dragged rows that are on screen, one under the other (or fanned for a pile).
        QList<QPixmap> images;
        QRect firstRect;
        for (int row : rows) {
            // At most six rows are drawn, however many are dragged.
            if (images.size() == 6)
                break;
            // Rows without a row view are left out of the image; their items are still in the
            // drag.
            if (TableRowView* rowView = rowViewAtRow(row, false)) {
                if (images.isEmpty())
                    firstRect = rectOfRow(row);
                images.append(rowView->grab());
            }
        }
        if (!images.isEmpty()) {
            const bool fanned = session.draggingFormation == DraggingFormation::Pile
                || session.draggingFormation == DraggingFormation::Stack;
            const qreal ratio = images.first().devicePixelRatio();
            int width = 0;
            int height = 0;
            // Three rows of 200 by 24 need 200 by 72 as a list. Fanned, each one is shifted by 6
            // both ways, so they need 212 by 36.
            for (int i = 0; i < images.size(); ++i) {
                const QSize size = images[i].deviceIndependentSize().toSize();
                width = std::max(width, size.width() + (fanned ? 6 * i : 0));
                height = fanned ? std::max(height, size.height() + 6 * i) : height + size.height();
            }
            // The pixmap is created in device pixels and then given the ratio, so the painter
            // below works in the logical sizes computed above.
            QPixmap composed(QSize(width, height) * ratio);
            composed.setDevicePixelRatio(ratio);
            composed.fill(Qt::transparent);
            QPainter painter(&composed);
            painter.setOpacity(0.8);
            int y = 0;
            for (int i = 0; i < images.size(); ++i) {
                const QPoint at = fanned ? QPoint(6 * i, 6 * i) : QPoint(0, y);
                painter.drawPixmap(at, images[i]);
                y += images[i].deviceIndependentSize().toSize().height();
            }
            painter.end();
            drag->setPixmap(composed);
            // Relative to the first drawn row, so the image starts out over the place where that
            // row is.
            drag->setHotSpot(point - firstRect.topLeft());
        }
    }
    // Blocks until the drag ends; move is the action when the user chooses none.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    return true;
}

// Types add up over several calls. Drops are enabled on the viewport because a scroll area
// receives its drag events there.
void PlainOutlineView::registerForDraggedTypes(const QStringList& types)
{
    for (const QString& type : types)
        if (!_draggedTypes.contains(type))
            _draggedTypes.append(type);
    viewport()->setAcceptDrops(!_draggedTypes.isEmpty());
}

// Only records the new target. validate clears the flag before it asks the data source, so this
// has an effect only when called from within validateDrop.
void PlainOutlineView::setDropItem(const OutlineItem& item, int childIndex)
{
    _retargeted = true;
    _retargetItem = item;
    _retargetIndex = childIndex;
}

bool PlainOutlineView::acceptsDrag(const QMimeData* mimeData) const
{
    return Pasteboard::hasAnyType(mimeData, _draggedTypes);
}

// Turns a position into an item and a child index by the part of the row it is in. In a row 20
// high, 3 points down (0.15) is the gap above, 10 (0.5) is on the item, and 17 (0.85) is the gap
// below.
PlainOutlineView::DropTarget PlainOutlineView::proposeDrop(QPoint point) const
{
    DropTarget target;
    // Points beside the rows are pulled in horizontally, so only the height decides which row is
    // meant.
    const int row = rowAtPoint(QPoint(std::clamp(point.x(), 0, std::max(0, viewport()->width() - 1)), point.y()));
    if (row < 0) {
        // Below the rows: after the last item of the top level.
        target.childIndex = int(_root->children.size());
        return target;
    }
    const Entry* entry = _rows[size_t(row)];
    const QRect rect = rectOfRow(row);
    const double fraction = double(point.y() - rect.top()) / std::max(1, rect.height());
    if (fraction < 0.25) {
        target.item = parentItemOf(entry);
        target.childIndex = entry->index;
    } else if (fraction > 0.75) {
        // Below an open item the next row is its first child, so that gap belongs to the item
        // itself and not to its parent.
        if (entry->expanded && !entry->children.empty()) {
            target.item = entry->item;
            target.childIndex = 0;
        } else {
            target.item = parentItemOf(entry);
            target.childIndex = entry->index + 1;
        }
    } else {
        target.item = entry->item;
        target.childIndex = dropOnItemIndex;
    }
    return target;
}

// Proposes a target, lets the data source judge it, and returns the target with any change made
// through setDropItem. Moving and dropping both use it and so follow the same rules.
PlainOutlineView::DropTarget PlainOutlineView::validate(QDropEvent* event)
{
    const QPoint point = event->position().toPoint();
    DropTarget target = proposeDrop(point);
    if (!_outlineDataSource)
        return target;
    _retargeted = false;
    const DraggingInfo info(event->mimeData(), point, event->source(), operationMask(event->possibleActions()));
    const DragOperation operation = _outlineDataSource->validateDrop(this, info, target.item, target.childIndex);
    if (_retargeted) {
        target.item = _retargetItem;
        target.childIndex = _retargetIndex;
        _retargeted = false;
        // Cleared so that the outline does not hold on to the item after the drag.
        _retargetItem = {};
    }
    target.operation = operation;
    return target;
}

// Shows a highlighted row for a drop onto an item, or a line for a drop between rows. Each case
// clears the other, so the two are not seen together.
void PlainOutlineView::showDropFeedback(const DropTarget& target)
{
    if (_feedbackStyle == DraggingDestinationFeedbackStyle::None) {
        setDropTargetRow(-1);
        setDropIndicator({});
        return;
    }
    Entry* entry = findEntry(target.item);
    if (target.childIndex == dropOnItemIndex) {
        setDropIndicator({});
        setDropTargetRow(entry && entry != _root.get() ? entry->row : -1);
        return;
    }
    setDropTargetRow(-1);
    // Inside a closed or hidden item there is no visible gap to draw the line in.
    if (!entry || !isShown(entry) || !entry->expanded) {
        setDropIndicator({});
        return;
    }
    const int row = insertionRow(entry, std::min<int>(target.childIndex, int(entry->children.size())));
    int y;
    // The line goes above the row at that position, below the last row when there is none, or at
    // the top of an empty outline.
    if (row < numberOfRows())
        y = rectOfRow(row).top();
    else if (numberOfRows() > 0)
        y = rectOfRow(numberOfRows() - 1).bottom() + 1;
    else
        y = 0;
    // Starts where the titles of the item's children start: with 16 points per level that is 16
    // for the top level, as the root has level -1, and 32 inside a level 0 item.
    const int x = (entry->level + 1) * _indentationPerLevel + disclosureWidth;
    setDropIndicator(QRect(x, y - 3, std::max(8, viewport()->width() - x - 4), 6));
}

// Also stops both timers, so no row opens and nothing scrolls once the drag has left or ended.
void PlainOutlineView::clearDropFeedback()
{
    setDropTargetRow(-1);
    setDropIndicator({});
    _springTimer.stop();
    _springItem = {};
    _scrollTimer.stop();
}

// Scrolls while the pointer is within 16 of the upper or lower edge; in a viewport 300 high that
// is below 16 or above 284.
void PlainOutlineView::autoScroll(QPoint point)
{
    if (point.y() < autoScrollMargin)
        _scrollStep = -autoScrollStep;
    else if (point.y() > viewport()->height() - autoScrollMargin)
        _scrollStep = autoScrollStep;
    else
        _scrollStep = 0;
    if (_scrollStep == 0)
        _scrollTimer.stop();
    else if (!_scrollTimer.isActive())
        _scrollTimer.start();
}

void PlainOutlineView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (_outlineDataSource) {
        const DraggingInfo info(event->mimeData(), event->position().toPoint(), event->source(),
                                operationMask(event->possibleActions()));
        _outlineDataSource->updateDraggingItemsForDrag(this, info);
    }
    // Taken for the whole visit; each position is then answered by dragMoveEvent.
    event->accept();
    dragMoveEvent(event);
    // dragMoveEvent may have refused this first position. Qt sends no move events after a refused
    // enter, so the event is accepted again.
    event->accept();
}

void PlainOutlineView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    QPointer<PlainOutlineView> self(this);
    const DropTarget target = validate(event);
    if (!self)
        return;
    if (target.operation == DragOperation::None) {
        clearDropFeedback();
        // Comes after the clearing, which stops the scroll timer. A refused position can still
        // scroll towards one that is accepted.
        autoScroll(event->position().toPoint());
        event->ignore();
        return;
    }
    autoScroll(event->position().toPoint());
    showDropFeedback(target);
    Entry* entry = target.childIndex == dropOnItemIndex ? findEntry(target.item) : nullptr;
    if (entry && entry != _root.get() && entry->expandable && !entry->expanded) {
        // Moving within the same row does not start the second anew; only another item, or a timer
        // that has run out, does.
        if (!(_springItem == target.item) || !_springTimer.isActive()) {
            _springItem = target.item;
            _springTimer.start();
        }
    } else {
        _springTimer.stop();
        _springItem = {};
    }
    event->setDropAction(dropAction(target.operation));
    event->accept();
}

void PlainOutlineView::dragLeaveEvent(QDragLeaveEvent*)
{
    clearDropFeedback();
}

void PlainOutlineView::dropEvent(QDropEvent* event)
{
    // A drop ends the spring-loading: the row dropped on is not opened by the pause before it.
    clearDropFeedback();
    if (!acceptsDrag(event->mimeData()) || !_outlineDataSource) {
        event->ignore();
        return;
    }
    QPointer<PlainOutlineView> self(this);
    // Asks again for the final position and does not rely on the last move. The target holds an
    // item and not an entry, so it stays usable when acceptDrop changes the outline.
    const DropTarget target = validate(event);
    if (!self)
        return;
    if (target.operation == DragOperation::None) {
        event->ignore();
        return;
    }
    const DraggingInfo info(event->mimeData(), event->position().toPoint(), event->source(),
                            operationMask(event->possibleActions()));
    const bool accepted = _outlineDataSource->acceptDrop(this, info, target.item, target.childIndex);
    if (accepted) {
        event->setDropAction(dropAction(target.operation));
        event->accept();
    } else {
        // An ignored event tells the source of the drag that nothing was taken.
        event->ignore();
    }
}

} // namespace quenlark
