/*
 * Supplies the default behaviour of a cell, which subclasses override: reuse clears nothing, the
 * background style is only stored, and type-select reads a label.
 */
#include "toolkit/lists/TableCellView.h"

#include <QLabel>

namespace quenlark {

TableCellView::TableCellView(QWidget* parent)
    : QWidget(parent)
{
}

void TableCellView::prepareForReuse()
{
}

void TableCellView::setBackgroundStyle(BackgroundStyle style)
{
    _backgroundStyle = style;
}

QString TableCellView::typeSelectText() const
{
    // findChild searches nested children too; a cell without any label yields an empty string.
    if (auto* label = findChild<QLabel*>())
        return label->text();
    return {};
}

} // namespace quenlark
