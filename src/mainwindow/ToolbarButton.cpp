/*
 * Paints a toolbar symbol in the colour that fits the pointer's state, and shows a tooltip beside
 * it. Entering the button either opens the tooltip at once or starts a timer that does so,
 * depending on a flag shared by all the buttons; leaving cancels both. The symbol is drawn anew
 * for each tint, while disabling only lowers its opacity. The tooltip is a child of the window,
 * not of the button, so the button has to delete it itself.
 */
#include "mainwindow/ToolbarButton.h"

#include "shared/ResourceImage.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"

#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace quenlark {

namespace {

constexpr int imageSide = 30;

QColor restColor()
{
    return Colors::pick(Colors::toolbarButtonLight(), Colors::toolbarButtonDark());
}

QColor hoverColor()
{
    return Colors::pick(Colors::toolbarButtonHoverLight(), Colors::toolbarButtonHoverDark());
}

// The glyph's shape in the colour: the SVG's own colour only marks where to paint.
QPixmap tinted(const QString& symbol, qreal pointSize, const QColor& color)
{
    // A large-scale symbol stands about one and a half times its point size.
    const int side = qMin(imageSide, qRound(pointSize * 1.6));
    // The side is 24 for a point size of 15 and 21 for 13 (20.8 rounded); from 19 on the cap of 30
    // holds.
    QPixmap pixmap = resourceImage(symbol, QSize(side, side));
    QPainter painter(&pixmap);
    // SourceIn keeps the alpha of the pixmap and replaces its colour, so transparent pixels stay
    // transparent under the fill.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    return pixmap;
}

} // namespace

ToolbarTooltip::ToolbarTooltip(QWidget* parent)
    : QWidget(parent)
    , label(new QLabel(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setBackgroundColor(this, Colors::pick(Colors::tooltipLight(), Colors::tooltipDark()));
    addBorder(this, Colors::pick(Colors::tooltipBorderLight(), Colors::tooltipBorderDark()),
              {BorderSide::top, BorderSide::bottom, BorderSide::left, BorderSide::right}, 1);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(6);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 51));
    setGraphicsEffect(shadow);
    label->setFont(systemFont(13, QFont::DemiBold));
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setAttribute(Qt::WA_TranslucentBackground);
    pinCenterX(label);
    pinCenterY(label);
}

ToolbarButton::ToolbarButton(ToolbarIdentifier id, const QString& symbol, qreal pointSize)
    : imageView(new QLabel(this))
    , symbol(symbol)
    , pointSize(pointSize)
    , id(id)
{
    imageView->setAlignment(Qt::AlignCenter);
    imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    pinCenterX(imageView);
    pinCenterY(imageView);
    pinWidth(imageView, imageSide);
    pinHeight(imageView, imageSide);
    auto* opacity = new QGraphicsOpacityEffect(imageView);
    opacity->setOpacity(1.0);
    imageView->setGraphicsEffect(opacity);
    setTint(restColor());
    // After an appearance change the symbol shows a neutral grey until the pointer next moves
    // over it: both appearances read it.
    connect(&AppearanceService::shared(), &AppearanceService::changed, this,
            [this] { setTint(QColor::fromRgbF(0.52f, 0.52f, 0.52f, 1.0f)); });
}

ToolbarButton::~ToolbarButton()
{
    hideTooltip();
}

void ToolbarButton::setTint(const QColor& color)
{
    _tint = color;
    imageView->setPixmap(tinted(QStringLiteral("toolbar-") + symbol, pointSize, color));
}

void ToolbarButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::EnabledChange)
        return;
    if (auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(imageView->graphicsEffect()))
        opacity->setOpacity(isEnabled() ? 1.0 : 0.5);
}

void ToolbarButton::enterEvent(QEnterEvent*)
{
    if (isEnabled())
        setTint(hoverColor());
    if (tooltipShown)
        showTooltip();
    else
        startTooltipTimer(tooltipDelayMs);
    isMouseOver = true;
}

void ToolbarButton::leaveEvent(QEvent*)
{
    if (isEnabled())
        setTint(restColor());
    hideTooltip();
    isMouseOver = false;
}

void ToolbarButton::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (!isEnabled())
        return;
    setTint(restColor());
    // An empty std::function would throw when called, and a button has no action until one is
    // assigned.
    if (action)
        action();
}

void ToolbarButton::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (isEnabled() && isMouseOver)
        setTint(hoverColor());
}

void ToolbarButton::startTooltipTimer(int delayMs)
{
    // Deleting the earlier timer leaves at most one pending; with none the pointer is null and
    // delete does nothing.
    delete timer;
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &ToolbarButton::showTooltip);
    timer->start(delayMs);
}

void ToolbarButton::showTooltip()
{
    if (tooltipIsOpen)
        return;
    // This stays true when the tooltip closes, which is what lets the next button skip the delay.
    tooltipShown = true;
    // The tooltip stands beside the bar over the neighbouring views, so it lives in the window
    // rather than in the button, whose bounds would clip it.
    QWidget* host = window();
    auto* tip = new ToolbarTooltip(host);
    tip->content = tooltip;
    tip->label->setText(tip->content);
    const QSize text = tip->label->sizeHint();
    // For a text of 100 by 16 the tip is 132 by 28 and starts 8 below the button's top. The
    // centred label then has 16 free at each side and 6 above and below, and the tip's middle is
    // at 22, half of a 44-high button.
    tip->setGeometry(QRect(mapTo(host, QPoint(50, text.height() / 2)), QSize(text.width() + 32, text.height() + 12)));
    tip->show();
    tip->raise();
    toolbarTooltip = tip;
    tooltipIsOpen = true;
}

void ToolbarButton::hideTooltip()
{
    // Both are QPointers, so they read null after the delete and a second call deletes nothing.
    delete timer;
    delete toolbarTooltip;
    tooltipIsOpen = false;
}

} // namespace quenlark
