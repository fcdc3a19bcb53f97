/*
 * Records the row under the pointer before returning the menu, so its actions find that row
 * through clickedRow().
 */
#include "toolkit/lists/ExtendedTableView.h"

#include <QContextMenuEvent>

namespace quenlark {

ExtendedTableView::ExtendedTableView(QWidget* parent)
    : PlainTableView(parent)
{
}

QMenu* ExtendedTableView::menuForEvent(QContextMenuEvent* event)
{
    _clickedRow = rowAtPoint(event->pos());
    return menu();
}

} // namespace quenlark
