/*
 * Draws one table row and keeps its cell placed inside it. The setters store state and request a
 * repaint only when a value really changes, so the table can call them repeatedly at little cost.
 * selectionRect() and selectionRadius() feed both the painting and layoutCell(), which keeps the
 * cell's right edge in step with the highlight. The table's style, highlight style and selection
 * colour are read when needed and not copied here, so the table must outlive its rows' use of it.
 */
#include "toolkit/lists/TableRowView.h"

#include "toolkit/lists/PlainTableView.h"
#include "toolkit/lists/TableCellView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace quenlark {

namespace {
constexpr int disclosureWidth = 16;
}

TableRowView::TableRowView(PlainTableView* table, QWidget* parent)
    : QWidget(parent)
    , _table(table)
{
}

TableCellView* TableRowView::viewAtColumn(int column) const
{
    return column == 0 ? _cell : nullptr;
}

// Spans the full row height, so the clickable area is much larger than the drawn arrow. Without a
// triangle the rectangle is empty and contains no point.
QRect TableRowView::disclosureRect() const
{
    if (_disclosure == Disclosure::None)
        return {};
    return QRect(_disclosureX, 0, disclosureWidth, height());
}

bool TableRowView::isSourceList() const
{
    return _table->style() == PlainTableView::Style::SourceList
        || _table->selectionHighlightStyle() == PlainTableView::SelectionHighlightStyle::SourceList;
}

// In a source list the highlight is inset by 4 at the sides and 1 above and below: a 200 by 24 row
// gives x 4 to 196 and y 1 to 23.
QRectF TableRowView::selectionRect() const
{
    return isSourceList() ? QRectF(rect()).adjusted(4, 1, -4, -1) : QRectF(rect());
}

qreal TableRowView::selectionRadius() const
{
    return isSourceList() ? 5 : 0;
}

QColor TableRowView::selectionColor() const
{
    // An invalid colour means the table has set none. The Active group is named explicitly so that
    // the highlight keeps its colour when the window loses focus.
    const QColor color = _table->selectionColor();
    return color.isValid() ? color : palette().color(QPalette::Active, QPalette::Highlight);
}

void TableRowView::setCell(TableCellView* cell)
{
    if (_cell == cell)
        return;
    // The previous cell is merely forgotten, neither hidden nor deleted; a caller that still needs
    // it must fetch it with takeCell() first.
    _cell = cell;
    if (!cell)
        return;
    if (cell->parentWidget() != this)
        cell->setParent(this);
    // Placed before it is shown, so the cell doesn't appear at its old geometry. Changing the
    // parent hides a widget, hence the show() below.
    layoutCell();
    if (cell->isHidden())
        cell->show();
}

TableCellView* TableRowView::takeCell()
{
    // The cell stays a child widget of this row until its next owner reparents it.
    TableCellView* cell = _cell;
    _cell = nullptr;
    return cell;
}

void TableRowView::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void TableRowView::setGroupRow(bool groupRow)
{
    if (_groupRow == groupRow)
        return;
    _groupRow = groupRow;
    update();
}

void TableRowView::setDropTarget(bool target)
{
    if (_dropTarget == target)
        return;
    _dropTarget = target;
    update();
}

void TableRowView::setLayout(int cellX, Disclosure disclosure, int disclosureX)
{
    if (_cellX == cellX && _disclosure == disclosure && _disclosureX == disclosureX)
        return;
    _cellX = cellX;
    _disclosure = disclosure;
    _disclosureX = disclosureX;
    layoutCell();
    update();
}

void TableRowView::layoutCell()
{
    if (!_cell)
        return;
    // The cell ends where the highlight's rounded end begins, so that its count stays on the
    // selection.
    const int right = int(std::ceil(width() - (selectionRect().right() - selectionRadius())));
    // For a source list row 200 wide with _cellX 20, the highlight ends at 196 and its radius is
    // 5, so right is 9 and the cell 171 wide. qMax keeps the width from going negative in a very
    // narrow row.
    _cell->setGeometry(_cellX, 0, qMax(0, width() - _cellX - right), height());
}

void TableRowView::resizeEvent(QResizeEvent*)
{
    layoutCell();
}

void TableRowView::paintEvent(QPaintEvent*)
{
    const bool highlight = _selected
        && _table->selectionHighlightStyle() != PlainTableView::SelectionHighlightStyle::None;
    if (!highlight && !_dropTarget && _disclosure == Disclosure::None)
        return;

    // Painted from back to front: highlight, drop outline, then triangle, so that the triangle
    // stays visible on a selected row.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);

    if (highlight) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(selectionColor());
        painter.drawRoundedRect(selectionRect(), selectionRadius(), selectionRadius());
    }
    if (_dropTarget) {
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 5, 5);
    }
    if (_disclosure != Disclosure::None) {
        // With _disclosureX 10 and height 24 the centre is (18, 12), and a collapsed arrow runs
        // from (16, 8) through (21, 12) to (16, 16).
        const QPointF c(_disclosureX + disclosureWidth / 2.0, height() / 2.0);
        QPainterPath arrow;
        if (_disclosure == Disclosure::Collapsed) {
            arrow.moveTo(c + QPointF(-2, -4));
            arrow.lineTo(c + QPointF(3, 0));
            arrow.lineTo(c + QPointF(-2, 4));
        } else {
            arrow.moveTo(c + QPointF(-4, -2));
            arrow.lineTo(c + QPointF(0, 3));
            arrow.lineTo(c + QPointF(4, -2));
        }
        QColor ink = highlight ? palette().color(QPalette::HighlightedText)
                               : palette().color(QPalette::WindowText);
        ink.setAlphaF(0.7);
        painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arrow);
    }
}

} // namespace quenlark
