/*
 * Draws a plain-text label that either behaves as a QLabel or shortens its line with an ellipsis.
 * The colour travels through the widget's palette under the WindowText role, which both ways of
 * painting use.
 */
#include "toolkit/NSLabel.h"

#include "toolkit/Fonts.h"

#include <QPainter>
#include <QStyle>

namespace quenlark {

NSLabel::NSLabel(QWidget* parent) : QLabel(parent)
{
    setTextInteractionFlags(Qt::NoTextInteraction);
    setAutoFillBackground(false);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
    // Inside a scroll area's viewport the derived role would be Text, ignoring setTextColor().
    setForegroundRole(QPalette::WindowText);
}

NSLabel::NSLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& color, QWidget* parent)
    : NSLabel(parent)
{
    setFont(systemFont(size, weight));
    setTextColor(color);
    setText(text);
}

void NSLabel::setTextColor(const QColor& color)
{
    QPalette p = palette();
    if (color.isValid()) {
        p.setColor(QPalette::WindowText, color);
        setPalette(p);
    } else {
        // Back to the inherited colour, which follows the application palette.
        p.setResolveMask(p.resolveMask() & ~(QPalette::ResolveMask(1) << QPalette::WindowText));
        setPalette(p);
    }
}

void NSLabel::setLineBreakMode(LineBreak mode)
{
    if (_lineBreak == mode)
        return;
    _lineBreak = mode;
    // The mode affects painting alone, so a repaint is enough and the layout stays.
    update();
}

void NSLabel::paintEvent(QPaintEvent* event)
{
    // Clipped and wrapped text is left to QLabel; the code below handles a single line.
    if (_lineBreak != LineBreak::truncatingTail || wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    // Shortened afresh on each paint from the whole text, so widening the label brings the hidden
    // part back.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

} // namespace quenlark
