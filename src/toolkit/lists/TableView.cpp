/*
 * Wraps an ExtendedTableView with a fixed set of defaults and stretches it over the whole widget
 * on each resize. Data source and delegate are left for the owner to set through the public
 * pointers.
 */
#include "toolkit/lists/TableView.h"

#include "toolkit/Colors.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableColumn.h"

namespace quenlark {

TableView::TableView(QWidget* parent)
    : TableView(new ExtendedTableView, parent)
{
}

// The public constructor delegates here so that clipView and scrollView, being const, can be
// initialised from the same table that tableView points to.
TableView::TableView(ExtendedTableView* table, QWidget* parent)
    : QWidget(parent)
    , clipView(table->viewport())
    , scrollView(table)
    , tableView(table)
    , column(new TableColumn)
{
    column->setEditable(false);
    column->setMinWidth(0);

    // The table was created without a parent; from here on this widget owns it.
    tableView->setParent(this);
    tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView->setSelectionHighlightStyle(PlainTableView::SelectionHighlightStyle::None);
    tableView->setAllowsColumnSelection(false);
    tableView->setAllowsMultipleSelection(false);
    tableView->setAllowsTypeSelect(false);
    tableView->setAllowsEmptySelection(false);
    tableView->setStyle(PlainTableView::Style::FullWidth);
    tableView->setBackgroundColor(Colors::isDark() ? Colors::backgroundDark() : Colors::backgroundLight());
    tableView->addTableColumn(column);
}

void TableView::resizeEvent(QResizeEvent*)
{
    tableView->setGeometry(rect());
}

} // namespace quenlark
