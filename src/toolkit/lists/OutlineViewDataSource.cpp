/*
 * Supplies the answers for data sources and delegates that do not override the optional questions.
 * With them an outline cannot be dragged from or dropped on, rows have one height, none is a group
 * row, and the user may expand what is expandable.
 */
#include "toolkit/lists/OutlineViewDataSource.h"

#include "toolkit/lists/PlainOutlineView.h"

namespace quenlark {

std::optional<PasteboardItem> OutlineViewDataSource::pasteboardWriterForItem(PlainOutlineView*, const OutlineItem&)
{
    // With no writer for any row, PlainOutlineView::startDrag returns false before it creates a
    // drag.
    return std::nullopt;
}

void OutlineViewDataSource::draggingSessionWillBegin(PlainOutlineView*, DraggingSession&, QPoint,
                                                     const QList<OutlineItem>&)
{
}

void OutlineViewDataSource::updateDraggingItemsForDrag(PlainOutlineView*, const DraggingInfo&)
{
}

DragOperation OutlineViewDataSource::validateDrop(PlainOutlineView*, const DraggingInfo&, const OutlineItem&, int)
{
    // PlainOutlineView::dropEvent ignores a drop validated as None, so acceptDrop is not reached.
    return DragOperation::None;
}

bool OutlineViewDataSource::acceptDrop(PlainOutlineView*, const DraggingInfo&, const OutlineItem&, int)
{
    return false;
}

int OutlineViewDelegate::heightOfRowByItem(PlainOutlineView* outlineView, const OutlineItem&)
{
    return outlineView->rowHeight();
}

bool OutlineViewDelegate::isGroupItem(PlainOutlineView*, const OutlineItem&)
{
    return false;
}

bool OutlineViewDelegate::shouldShowOutlineCellForItem(PlainOutlineView*, const OutlineItem&)
{
    return true;
}

bool OutlineViewDelegate::shouldExpandItem(PlainOutlineView*, const OutlineItem&)
{
    return true;
}

void OutlineViewDelegate::outlineViewSelectionDidChange(PlainOutlineView*)
{
}

std::optional<QString> OutlineViewDelegate::typeSelectStringForItem(PlainOutlineView*, const OutlineItem&)
{
    // PlainOutlineView then uses the base table's text for the row.
    return std::nullopt;
}

} // namespace quenlark
