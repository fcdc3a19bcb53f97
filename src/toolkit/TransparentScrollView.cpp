/*
 * Fades scroll bars in and out with the pointer by giving each bar an opacity effect, and defines
 * a bar that paints its knob alone. The effect holds the current opacity: prepare() installs it,
 * fade() changes it and scrollerOpacity() reads it. Enter and leave events start timed fades,
 * while a show event sets the opacity at once.
 */
#include "toolkit/TransparentScrollView.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QStyleOptionSlider>

namespace quenlark {

namespace {
constexpr qreal shownOpacity = 0.75;
constexpr int fadeMsecs = 500;

QGraphicsOpacityEffect* effectOf(QScrollBar* scrollBar)
{
    return scrollBar ? qobject_cast<QGraphicsOpacityEffect*>(scrollBar->graphicsEffect()) : nullptr;
}
} // namespace

TransparentScrollView::TransparentScrollView(QWidget* parent) : QScrollArea(parent)
{
    prepare(verticalScrollBar());
    prepare(horizontalScrollBar());
}

// The base setter is not virtual, so call this one through the derived type; a bar set through a
// QScrollArea pointer gets no effect and fade() passes over it.
void TransparentScrollView::setVerticalScrollBar(QScrollBar* scrollBar)
{
    QScrollArea::setVerticalScrollBar(scrollBar);
    prepare(scrollBar);
}

void TransparentScrollView::setHorizontalScrollBar(QScrollBar* scrollBar)
{
    QScrollArea::setHorizontalScrollBar(scrollBar);
    prepare(scrollBar);
}

void TransparentScrollView::prepare(QScrollBar* scrollBar)
{
    // A bar that already has the effect keeps it, together with its present opacity.
    if (!scrollBar || effectOf(scrollBar))
        return;
    auto* effect = new QGraphicsOpacityEffect(scrollBar);
    effect->setOpacity(underMouse() ? shownOpacity : 0);
    scrollBar->setGraphicsEffect(effect);
}

qreal TransparentScrollView::scrollerOpacity(Qt::Orientation orientation) const
{
    auto* effect = effectOf(orientation == Qt::Vertical ? verticalScrollBar() : horizontalScrollBar());
    // A bar without the effect is drawn at full strength, hence 1.
    return effect ? effect->opacity() : 1;
}

void TransparentScrollView::fade(qreal opacity, int msecs)
{
    // Stopping also deletes the animation (DeleteWhenStopped), and a finished one is already gone,
    // which is why the list holds QPointers.
    for (const auto& running : _fades)
        if (running)
            running->stop();
    _fades.clear();
    for (QScrollBar* scrollBar : {verticalScrollBar(), horizontalScrollBar()}) {
        auto* effect = effectOf(scrollBar);
        if (!effect)
            continue;
        if (msecs <= 0) {
            effect->setOpacity(opacity);
            continue;
        }
        auto* animation = new QPropertyAnimation(effect, "opacity", this);
        animation->setDuration(msecs);
        // With no start value the animation begins at the present opacity, so leaving halfway
        // through a fade-in turns back without a jump.
        animation->setEndValue(opacity);
        _fades.append(animation);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

void TransparentScrollView::enterEvent(QEnterEvent* event)
{
    QScrollArea::enterEvent(event);
    fade(shownOpacity, fadeMsecs);
}

void TransparentScrollView::leaveEvent(QEvent* event)
{
    QScrollArea::leaveEvent(event);
    fade(0, fadeMsecs);
}

void TransparentScrollView::showEvent(QShowEvent* event)
{
    QScrollArea::showEvent(event);
    // The pointer may have come or gone while the view was hidden, so the state is set anew
    // without a fade.
    fade(underMouse() ? shownOpacity : 0, 0);
}

TransparentScroller::TransparentScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

QSize TransparentScroller::sizeHint() const
{
    const QSize hint = QScrollBar::sizeHint();
    return orientation() == Qt::Vertical ? QSize(10, hint.height()) : QSize(hint.width(), 10);
}

void TransparentScroller::paintEvent(QPaintEvent*)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect knob = style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    // An empty range has nothing to scroll, so no knob is drawn.
    if (knob.isEmpty() || minimum() == maximum())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF inset = QRectF(knob).adjusted(2, 2, -2, -2);
    QPainterPath path;
    // Half the shorter side gives round ends: a 10 by 40 knob is inset to 6 by 36 and gets radius
    // 3.
    const qreal radius = qMin(inset.width(), inset.height()) / 2;
    path.addRoundedRect(inset, radius, radius);
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.45f);
    painter.fillPath(path, color);
}

} // namespace quenlark
