/*
 * Wraps a PlainTableView as a ready-made list of one column. The table puts its questions to the
 * nested Source, which answers from the list's public fields, so changed fields reach the rows
 * when the table asks again. Selection changes come back the same way and are turned from row
 * numbers into items for the owner's callback.
 */
#include "toolkit/lists/ListView.h"

#include "toolkit/Layout.h"
#include "toolkit/lists/ListViewItem.h"
#include "toolkit/lists/PlainTableView.h"
#include "toolkit/lists/TableColumn.h"

#include <cmath>

namespace quenlark {

namespace {
const QString cellIdentifier = QStringLiteral("ListViewItem");
}

ListView::ListView(QWidget* parent)
    : ListView(new PlainTableView, parent)
{
}

// Takes the table as an argument so that the const pointers to it and to its viewport can all be
// set in the initialiser list, without depending on the order of the members.
ListView::ListView(PlainTableView* table, QWidget* parent)
    : QWidget(parent)
    , clipView(table->viewport())
    , scrollView(table)
    , column(new TableColumn)
    , tableView(table)
{
    column->setEditable(false);
    column->setMinWidth(0);

    tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tableView->setSelectionHighlightStyle(PlainTableView::SelectionHighlightStyle::Regular);
    tableView->setAllowsMultipleSelection(false);
    tableView->setAllowsTypeSelect(false);
    tableView->setAllowsEmptySelection(false);
    tableView->setStyle(PlainTableView::Style::SourceList);
    tableView->addTableColumn(column);

    // The table was made without a parent; from here the list owns it.
    tableView->setParent(this);
    pinTop(tableView);
    pinLeft(tableView);
    pinRight(tableView);
    pinBottom(tableView);

    tableView->registerCell(cellIdentifier, [] { return new ListViewItem; });
    tableView->setRowHeight(int(std::lround(heightOfRow)));
    tableView->setDelegate(&_source);
    tableView->setDataSource(&_source);
}

TableCellView* ListView::cellForRow(int row)
{
    auto* cell = qobject_cast<ListViewItem*>(tableView->makeView(cellIdentifier, this));
    // The table asks only for rows below the count it was given.
    if (!cell || row < 0 || row >= items.size())
        return cell;
    const ListItem& item = items[row];
    cell->configure(item.text, item.id, item.icon);
    // The title goes in before the show call, which reads it and shows nothing when it is empty. A
    // cell without an action is left as it came, so a reused one relies on prepareForReuse()
    // having hidden its buttons.
    if (button1Action) {
        cell->button1Title = button1Title;
        cell->showButton1();
        cell->button1Action = button1Action;
    }
    if (button2Action) {
        cell->button2Title = button2Title;
        cell->showButton2();
        cell->button2Action = button2Action;
    }
    return cell;
}

void ListView::selectionDidChange()
{
    selectedItems.clear();
    // Rows past the end of items are skipped, as the owner may have shortened the list before
    // reloading the table.
    for (int row : tableView->selectedRowIndexes())
        if (row < items.size())
            selectedItems.append(items[row]);
    if (selectedItemsChaned)
        selectedItemsChaned(selectedItems);
}

int ListView::Source::numberOfRowsInTableView(PlainTableView*)
{
    return int(_list->items.size());
}

int ListView::Source::heightOfRow(PlainTableView*, int)
{
    // The table takes whole pixels, so a height of 22.5 becomes 23.
    return int(std::lround(_list->heightOfRow));
}

TableCellView* ListView::Source::viewForTableColumn(PlainTableView*, TableColumn*, int row)
{
    return _list->cellForRow(row);
}

void ListView::Source::tableViewSelectionDidChange(PlainTableView*)
{
    _list->selectionDidChange();
}

} // namespace quenlark
