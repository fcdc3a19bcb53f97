#pragma once

#include <QString>
#include <optional>

namespace quenlark {

class PlainTableView;
class TableCellView;
class TableColumn;

// Where a table gets its rows from.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfRowsInTableView(PlainTableView* tableView) = 0;
};

// What a table asks while it shows rows. Only viewForTableColumn has no default.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // The cell of a row, usually tableView->makeView(identifier, this) configured for it;
    // nullptr leaves the row empty. Called only for rows that come into view.
    virtual TableCellView* viewForTableColumn(PlainTableView* tableView, TableColumn* column, int row) = 0;
    // Asked for every row when the rows are loaded; the table's rowHeight() by default.
    virtual int heightOfRow(PlainTableView* tableView, int row);
    virtual bool isGroupRow(PlainTableView* tableView, int row);
    // After every change of the selection, by the user or by code.
    virtual void tableViewSelectionDidChange(PlainTableView* tableView);
    // The text type-select matches for a row; nothing: the row's cell's typeSelectText().
    virtual std::optional<QString> typeSelectStringForRow(PlainTableView* tableView, int row);
};

} // namespace quenlark
