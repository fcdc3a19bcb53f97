#pragma once

#include <QWidget>

class QAbstractScrollArea;

namespace quenlark {

class ExtendedTableView;
class TableColumn;

// A scrolling one-column table without header, for an owner that brings its own data source,
// delegate and cells (the video list). The table is its own scroll view; its viewport is the
// clip view. It always fills this view.
class TableView : public QWidget {
    Q_OBJECT
public:
    explicit TableView(QWidget* parent = nullptr);

    QWidget* const clipView;
    QAbstractScrollArea* const scrollView;
    ExtendedTableView* const tableView;
    TableColumn* const column;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TableView(ExtendedTableView* table, QWidget* parent);
};

} // namespace quenlark
