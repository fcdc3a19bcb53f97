#pragma once

#include "toolkit/lists/OutlineItem.h"
#include "toolkit/lists/Pasteboard.h"

#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

namespace quenlark {

class PlainOutlineView;
class TableCellView;
class TableColumn;

// Where an outline gets its items from. The null item is the top level. The outline asks for
// the children of an item only when it is expanded (the top level at a reload), each parent's
// children one after the other, and keeps them until the item or the whole outline is
// reloaded. Only the three item questions have no default.
class OutlineViewDataSource {
public:
    virtual ~OutlineViewDataSource() = default;

    virtual int numberOfChildrenOfItem(PlainOutlineView* outlineView, const OutlineItem& item) = 0;
    virtual OutlineItem child(PlainOutlineView* outlineView, int index, const OutlineItem& item) = 0;
    virtual bool isItemExpandable(PlainOutlineView* outlineView, const OutlineItem& item) = 0;

    // Drag source: one pasteboard item per dragged row; nothing leaves the row out of the drag
    // (a drag with no item does not start).
    virtual std::optional<PasteboardItem> pasteboardWriterForItem(PlainOutlineView* outlineView,
                                                                  const OutlineItem& item);
    virtual void draggingSessionWillBegin(PlainOutlineView* outlineView, DraggingSession& session,
                                          QPoint point, const QList<OutlineItem>& items);
    // When a drag enters the outline.
    virtual void updateDraggingItemsForDrag(PlainOutlineView* outlineView, const DraggingInfo& info);

    // Drop target. The proposal is an item and a child index: PlainOutlineView::dropOnItemIndex
    // (-1) for a drop onto the item, else the position among its children where the drop falls
    // between rows. The answer may retarget it with setDropItem() and choose the feedback with
    // setDraggingDestinationFeedbackStyle(); DragOperation::None refuses the drop.
    virtual DragOperation validateDrop(PlainOutlineView* outlineView, const DraggingInfo& info,
                                       const OutlineItem& proposedItem, int proposedChildIndex);
    // The drop, with the item and index of the last validation; true when it was taken.
    virtual bool acceptDrop(PlainOutlineView* outlineView, const DraggingInfo& info,
                            const OutlineItem& item, int childIndex);
};

class OutlineViewDelegate {
public:
    virtual ~OutlineViewDelegate() = default;

    // The cell of an item's row (outlineView->makeView(identifier, this), configured); nullptr
    // leaves the row empty.
    virtual TableCellView* viewForTableColumn(PlainOutlineView* outlineView, TableColumn* column,
                                              const OutlineItem& item) = 0;
    // The outline's rowHeight() by default.
    virtual int heightOfRowByItem(PlainOutlineView* outlineView, const OutlineItem& item);
    virtual bool isGroupItem(PlainOutlineView* outlineView, const OutlineItem& item);
    // Whether the row has room for a disclosure triangle (shown when it is expandable).
    virtual bool shouldShowOutlineCellForItem(PlainOutlineView* outlineView, const OutlineItem& item);
    // Asked before an expansion by the user: a click on the triangle, the right arrow key, the
    // pause of a drag over a collapsed row. Expansions by code are not asked about.
    virtual bool shouldExpandItem(PlainOutlineView* outlineView, const OutlineItem& item);
    virtual void outlineViewSelectionDidChange(PlainOutlineView* outlineView);
    // The text type-select matches for an item; nothing: the row's cell's typeSelectText().
    virtual std::optional<QString> typeSelectStringForItem(PlainOutlineView* outlineView,
                                                           const OutlineItem& item);
};

} // namespace quenlark
