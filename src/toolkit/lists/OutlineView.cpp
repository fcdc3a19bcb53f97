/*
 * Builds the widget that holds one source-list outline and its single column. The public
 * constructor creates the outline and hands it to the private one, so that the three const view
 * pointers can be initialised from the same object. After that the only work left is to keep the
 * outline as large as this widget.
 */
#include "toolkit/lists/OutlineView.h"

#include "toolkit/Colors.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableColumn.h"

namespace quenlark {

OutlineView::OutlineView(QWidget* parent)
    : OutlineView(new PlainOutlineView, parent)
{
}

OutlineView::OutlineView(PlainOutlineView* outline, QWidget* parent)
    : QWidget(parent)
    , clipView(outline->viewport())
    , scrollView(outline)
    , outlineView(outline)
    , column(new TableColumn)
    , backgroundColor(Colors::isDark() ? Colors::backgroundDark() : Colors::backgroundLight())
{
    column->setEditable(false);
    column->setMinWidth(0);

    // Makes this widget the Qt parent, which then deletes the outline with itself.
    outlineView->setParent(this);
    outlineView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    outlineView->setSelectionHighlightStyle(PlainTableView::SelectionHighlightStyle::Regular);
    outlineView->setAllowsMultipleSelection(true);
    outlineView->setAllowsTypeSelect(true);
    outlineView->setAllowsEmptySelection(true);
    outlineView->setStyle(PlainTableView::Style::SourceList);
    outlineView->setFloatsGroupRows(false);
    outlineView->setIndentationPerLevel(16);
    outlineView->setIndentationMarkerFollowsCell(true);
    outlineView->addTableColumn(column);
    outlineView->setBackgroundColor(Qt::transparent);
    outlineView->setBackgroundColor(backgroundColor);
}

void OutlineView::resizeEvent(QResizeEvent*)
{
    // No layout manages the outline, so its geometry has to follow each resize here.
    outlineView->setGeometry(rect());
}

} // namespace quenlark
