#pragma once

#include <QFont>

namespace quenlark {

// The desktop's UI font at a size given in the same units as the layout (logical pixels), so
// that a 13-point label is 13 layout units tall whatever the screen's DPI.
QFont systemFont(qreal size, QFont::Weight weight = QFont::Normal);

} // namespace quenlark
