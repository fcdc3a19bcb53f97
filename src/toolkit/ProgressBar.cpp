#include "toolkit/ProgressBar.h"

#include "toolkit/Colors.h"

#include <QPainter>

namespace quenlark {

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent)
{
    barColor = Colors::isDark() ? Colors::progressBarDark() : Colors::progressBarLight();
    trackColor = Colors::isDark() ? Colors::progressTrackDark() : Colors::progressTrackLight();
}

qreal ProgressBar::barLength() const
{
    return barThickness + progressValue / 100.0 * (width() - barThickness);
}

// Both strokes are centred on the top edge, so the half inside the view shows: the track over
// the whole width, the bar from the left edge for barLength().
void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const qreal visible = barThickness / 2;
    painter.fillRect(QRectF(0, 0, width(), visible), trackColor);
    const qreal length = barLength();
    if (length > 0)
        painter.fillRect(QRectF(0, 0, length, visible), barColor);
}

} // namespace quenlark
