#include "toolkit/View.h"

#include "toolkit/Layout.h"

namespace quenlark {

QSize View::sizeHint() const
{
    if (hasConstrainedSubviews(this))
        return fittingSize(const_cast<View*>(this));
    return QWidget::sizeHint();
}

} // namespace quenlark
