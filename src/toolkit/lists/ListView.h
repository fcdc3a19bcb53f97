#pragma once

#include "toolkit/lists/ListItem.h"
#include "toolkit/lists/TableViewDataSource.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAbstractScrollArea;

namespace quenlark {

class PlainTableView;
class TableColumn;

// A complete one-column list of simple rows (the settings sections, the archived channels).
// The owner sets heightOfRow, the button titles and actions, selectedItemsChaned and items,
// then calls tableView->reloadData(). A row shows a button only while its action is set.
class ListView : public QWidget {
    Q_OBJECT
public:
    explicit ListView(QWidget* parent = nullptr);

    QWidget* const clipView;
    QAbstractScrollArea* const scrollView;
    TableColumn* const column;
    QList<ListItem> items;
    PlainTableView* const tableView;
    // The selected rows in row order, rebuilt on every selection change.
    QList<ListItem> selectedItems;
    QString button1Title;
    QString button2Title;
    std::function<void(const QString& id)> button1Action;
    std::function<void(const QString& id)> button2Action;
    std::function<void(const QList<ListItem>& selectedItems)> selectedItemsChaned;
    // Read for every row each time the rows are loaded.
    double heightOfRow = 22;

private:
    // The list is the table's data source and delegate through this (the field heightOfRow
    // takes the name of the delegate's question).
    class Source : public TableViewDataSource, public TableViewDelegate {
    public:
        explicit Source(ListView* list) : _list(list) { }
        int numberOfRowsInTableView(PlainTableView* tableView) override;
        int heightOfRow(PlainTableView* tableView, int row) override;
        TableCellView* viewForTableColumn(PlainTableView* tableView, TableColumn* column, int row) override;
        void tableViewSelectionDidChange(PlainTableView* tableView) override;

    private:
        ListView* _list;
    };

    ListView(PlainTableView* table, QWidget* parent);
    TableCellView* cellForRow(int row);
    void selectionDidChange();

    Source _source{this};
};

} // namespace quenlark
