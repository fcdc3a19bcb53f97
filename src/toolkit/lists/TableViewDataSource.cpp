/*
 * Default answers for delegates that don't override them: uniform row height, no group rows,
 * selection changes ignored, and no type-select text of their own.
 */
#include "toolkit/lists/TableViewDataSource.h"

#include "toolkit/lists/PlainTableView.h"

namespace quenlark {

int TableViewDelegate::heightOfRow(PlainTableView* tableView, int)
{
    return tableView->rowHeight();
}

bool TableViewDelegate::isGroupRow(PlainTableView*, int)
{
    return false;
}

void TableViewDelegate::tableViewSelectionDidChange(PlainTableView*)
{
}

std::optional<QString> TableViewDelegate::typeSelectStringForRow(PlainTableView*, int)
{
    return std::nullopt;
}

} // namespace quenlark
