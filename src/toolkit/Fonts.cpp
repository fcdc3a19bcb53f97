/*
 * Converts a layout size to points using the primary screen's DPI, or 96 without a usable one.
 */
#include "toolkit/Fonts.h"

#include <QGuiApplication>
#include <QScreen>

namespace quenlark {

QFont systemFont(qreal size, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
    // At 96 DPI, 13 becomes 9.75 points.
    font.setPointSizeF(size * 72.0 / dpi);
    font.setWeight(weight);
    return font;
}

} // namespace quenlark
