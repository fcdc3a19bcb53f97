/*
 * Derives a view's size hint from its inner constraints, falling back to QWidget's when there are
 * none, and moves an event filter from one widget to another.
 */
#include "toolkit/View.h"

#include "toolkit/Layout.h"

namespace quenlark {

QSize View::sizeHint() const
{
    if (hasConstrainedSubviews(this))
        return fittingSize(const_cast<View*>(this));
    return QWidget::sizeHint();
}

void rewatch(QObject* filter, QPointer<QWidget>& watched, QWidget* widget)
{
    if (watched == widget)
        return;
    if (watched)
        watched->removeEventFilter(filter);
    watched = widget;
    if (widget)
        widget->installEventFilter(filter);
}

} // namespace quenlark
