#pragma once

#include "toolkit/lists/PlainTableView.h"

namespace quenlark {

// A table that remembers the row its context menu was last opened on: clickedRow() answers that
// row until the next context menu, also after the pointer has moved, so the menu's actions act
// on it. Before the first context menu, and after one opened below the rows, it is -1.
class ExtendedTableView : public PlainTableView {
    Q_OBJECT
public:
    explicit ExtendedTableView(QWidget* parent = nullptr);

    int clickedRow() const override { return _clickedRow; }
    void setClickedRow(int row) { _clickedRow = row; }

protected:
    QMenu* menuForEvent(QContextMenuEvent* event) override;

private:
    int _clickedRow = -1;
};

} // namespace quenlark
