#pragma once

#include <QWidget>

namespace quenlark {

class PlainTableView;
class TableCellView;

// The container of one shown row: it draws the row's selection, its drop highlight and, in an
// outline, its disclosure triangle, and holds the row's cell. Made and recycled by the table.
class TableRowView : public QWidget {
    Q_OBJECT
public:
    bool isSelected() const { return _selected; }
    bool isGroupRowStyle() const { return _groupRow; }
    bool isTargetForDropOperation() const { return _dropTarget; }
    int indentation() const { return _cellX; }
    // The cell of a column (there is one column, 0); nullptr when the row has no cell.
    TableCellView* viewAtColumn(int column) const;
    int numberOfColumns() const { return _cell ? 1 : 0; }

    // Where the disclosure triangle of an outline row is drawn (and clicked), in row coordinates.
    QRect disclosureRect() const;
    // The selection highlight: its area in row coordinates, the radius of its corners and its
    // colour.
    QRectF selectionRect() const;
    qreal selectionRadius() const;
    QColor selectionColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PlainTableView;
    friend class PlainOutlineView;
    enum class Disclosure { None, Collapsed, Expanded };

    explicit TableRowView(PlainTableView* table, QWidget* parent);
    void setCell(TableCellView* cell);
    TableCellView* takeCell();
    void setSelected(bool selected);
    void setGroupRow(bool groupRow);
    void setDropTarget(bool target);
    void setLayout(int cellX, Disclosure disclosure, int disclosureX);
    void layoutCell();
    bool isSourceList() const;

    PlainTableView* _table;
    TableCellView* _cell = nullptr;
    int _row = -1;
    bool _pooled = false;
    bool _selected = false;
    bool _groupRow = false;
    bool _dropTarget = false;
    int _cellX = 0;
    Disclosure _disclosure = Disclosure::None;
    int _disclosureX = 0;
};

} // namespace quenlark
