#pragma once

#include "toolkit/lists/OutlineViewDataSource.h"
#include "toolkit/lists/PlainTableView.h"

#include <QSet>
#include <QStringList>
#include <QTimer>
#include <unordered_map>

namespace quenlark {

// A virtualised outline: the rows of a table are the items of the expanded parts of a tree
// that the data source hands out lazily. Items are opaque (OutlineItem) and found again by
// equality, so an item built afresh that equals a shown one stands for it.
//
// Row changes of one parent (insert, remove, move) keep every other row, its cell, its
// expansion and its selection. Positions are checked: a bad index or an unknown parent is
// written to the error log and the call changes nothing.
class PlainOutlineView : public PlainTableView {
    Q_OBJECT
public:
    enum class DraggingDestinationFeedbackStyle { None = -1, Regular = 0, SourceList = 1, Gap = 2 };
    static constexpr int dropOnItemIndex = -1;

    explicit PlainOutlineView(QWidget* parent = nullptr);
    ~PlainOutlineView() override;

    void setDataSource(OutlineViewDataSource* dataSource) { _outlineDataSource = dataSource; }
    OutlineViewDataSource* dataSource() const { return _outlineDataSource; }
    void setDelegate(OutlineViewDelegate* delegate) { _outlineDelegate = delegate; }
    OutlineViewDelegate* delegate() const { return _outlineDelegate; }

    // Forgets every item and asks again from the top level. Items that were expanded and are
    // still there are expanded again; selected items that are still shown stay selected.
    void reloadData() override;
    // Asks for the item's cell and whether it is expandable again; its children are asked for
    // again too with reloadChildren, or at its next expansion when it is collapsed.
    void reloadItem(const OutlineItem& item, bool reloadChildren = false);
    // The rows of an outline are its items': these report misuse, use insertItems/removeItems.
    bool insertRows(const IndexSet& rows, Animation animation = Animation::None) override;
    bool removeRows(const IndexSet& rows, Animation animation = Animation::None) override;

    void expandItem(const OutlineItem& item, bool expandChildren = false);
    void collapseItem(const OutlineItem& item, bool collapseChildren = false);
    bool isItemExpanded(const OutlineItem& item) const;
    bool isExpandable(const OutlineItem& item) const;

    // The null item for a row out of range.
    OutlineItem itemAtRow(int row) const;
    // -1 when the item has no row (unknown, or inside a collapsed parent).
    int rowForItem(const OutlineItem& item) const;
    // The null item for a top-level or unknown item.
    OutlineItem parentForItem(const OutlineItem& item) const;
    // The item's index among its parent's children; -1 when the outline does not know it.
    int childIndexForItem(const OutlineItem& item) const;
    int levelForItem(const OutlineItem& item) const;
    int levelForRow(int row) const;
    // Counts and children as the outline holds them; for an item whose children were never
    // asked for, the data source is asked now.
    int numberOfChildrenOfItem(const OutlineItem& item);
    OutlineItem child(int index, const OutlineItem& item);

    // Insert, remove and move children of one parent (the null item: the top level). Indexes
    // are positions among the parent's children: for an insert, positions after it (the data
    // source must already hold the new items); for a move, toIndex counts after the removal.
    // A parent whose children were never asked for takes nothing (they are asked for at its
    // expansion). Results: false for a bad call, which changes nothing.
    bool insertItems(const IndexSet& indexes, const OutlineItem& parent, Animation animation = Animation::None);
    bool removeItems(const IndexSet& indexes, const OutlineItem& parent, Animation animation = Animation::None);
    bool moveItem(int fromIndex, const OutlineItem& oldParent, int toIndex, const OutlineItem& newParent);

    int indentationPerLevel() const { return _indentationPerLevel; }
    void setIndentationPerLevel(int points);
    bool indentationMarkerFollowsCell() const { return _markerFollowsCell; }
    void setIndentationMarkerFollowsCell(bool follows) { _markerFollowsCell = follows; }
    bool floatsGroupRows() const { return _floatsGroupRows; }
    void setFloatsGroupRows(bool floats) { _floatsGroupRows = floats; }

    // Dragging. Drops are taken only for registered types.
    void registerForDraggedTypes(const QStringList& types);
    QStringList registeredDraggedTypes() const { return _draggedTypes; }
    // Called from validateDrop to retarget the drop.
    void setDropItem(const OutlineItem& item, int childIndex);
    DraggingDestinationFeedbackStyle draggingDestinationFeedbackStyle() const { return _feedbackStyle; }
    void setDraggingDestinationFeedbackStyle(DraggingDestinationFeedbackStyle style) { _feedbackStyle = style; }
    // The pause over a collapsed row after which a drag expands it.
    void setSpringLoadingDelay(int milliseconds) { _springTimer.setInterval(milliseconds); }

protected:
    TableCellView* cellForRow(int row) override;
    int heightForRow(int row) override;
    bool isGroupRowAt(int row) override;
    void notifySelectionDidChange() override;
    QString typeSelectStringForRow(int row) override;
    void configureRowView(TableRowView* rowView, int row) override;
    bool handleNavigationKey(QKeyEvent* event) override;
    bool handleDisclosureClick(int row, QPoint point) override;
    bool startDrag(const IndexSet& rows, QPoint point) override;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Entry;
    struct DropTarget {
        OutlineItem item;
        int childIndex = dropOnItemIndex;
        DragOperation operation = DragOperation::None;
    };

    Entry* findEntry(const OutlineItem& item) const;
    Entry* parentEntry(const OutlineItem& parent, const QString& function) const;
    void loadChildren(Entry* entry);
    std::unique_ptr<Entry> makeEntry(Entry* parent, OutlineItem item);
    void dropChildren(Entry* entry);
    void indexEntry(Entry* entry);
    void unindexSubtree(Entry* entry);
    bool isShown(const Entry* entry) const;
    int rowAfterSubtree(const Entry* entry) const;
    int insertionRow(const Entry* parent, int childIndex) const;
    void insertEntryRows(Entry* first, int position);
    void removeEntryRows(Entry* entry);
    OutlineItem parentItemOf(const Entry* entry) const;
    void renumberChildren(Entry* parent, int from);
    void appendVisibleRows(Entry* entry, std::vector<Entry*>& rows);
    void showChildren(Entry* entry);
    void hideChildren(Entry* entry);
    bool expandEntry(Entry* entry, bool expandChildren, bool byUser);
    void collapseEntry(Entry* entry, bool collapseChildren);
    void renumberRows(int from);
    void setLevels(Entry* entry, int level);
    QList<OutlineItem> selectedItems() const;
    std::vector<Entry*> selectedEntries() const;
    void reselect(const std::vector<Entry*>& entries, const std::vector<const Entry*>& gone);
    void expandAgain(Entry* entry, const QSet<OutlineItem>& expanded);
    void collectExpanded(const Entry* entry, QSet<OutlineItem>& expanded) const;
    std::vector<int> heightsOf(const std::vector<Entry*>& rows);

    DropTarget proposeDrop(QPoint point) const;
    DropTarget validate(QDropEvent* event);
    void showDropFeedback(const DropTarget& target);
    void clearDropFeedback();
    bool acceptsDrag(const QMimeData* mimeData) const;
    void autoScroll(QPoint point);

    OutlineViewDataSource* _outlineDataSource = nullptr;
    OutlineViewDelegate* _outlineDelegate = nullptr;
    std::unique_ptr<Entry> _root;
    std::vector<Entry*> _rows;
    std::unordered_multimap<size_t, Entry*> _index;

    int _indentationPerLevel = 16;
    bool _markerFollowsCell = true;
    bool _floatsGroupRows = true;

    QStringList _draggedTypes;
    DraggingDestinationFeedbackStyle _feedbackStyle = DraggingDestinationFeedbackStyle::Regular;
    bool _retargeted = false;
    OutlineItem _retargetItem;
    int _retargetIndex = dropOnItemIndex;
    QTimer _springTimer;
    OutlineItem _springItem;
    QTimer _scrollTimer;
    int _scrollStep = 0;
};

} // namespace quenlark
