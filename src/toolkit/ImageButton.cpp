/*
 * Draws one current image centred in the button, while the mouse handlers replace it through
 * setImage() before passing the event to the base class.
 */
#include "toolkit/ImageButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace quenlark {

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but clicking it leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void ImageButton::setImage(const QPixmap& image)
{
    _image = image;
    updateGeometry();
    update();
}

QSize ImageButton::sizeHint() const
{
    if (_image.isNull())
        return {0, 0};
    // A 64x64 pixmap with a device pixel ratio of 2 asks for 32x32.
    return _image.deviceIndependentSize().toSize();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    if (_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF natural = _image.deviceIndependentSize();
    QSizeF shown = natural;
    // A 40x20 image in a 20x20 button is drawn at 20x10, 5 units from the top.
    if (shown.width() > width() || shown.height() > height())
        shown = natural.scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
    painter.drawPixmap(target, _image, QRectF(_image.rect()));
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && pressedImage)
        setImage(*pressedImage);
    QAbstractButton::mousePressEvent(event);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Restored before the base class emits clicked(), so an image set by a click handler is not
    // overwritten.
    if (event->button() == Qt::LeftButton && normalImage)
        setImage(*normalImage);
    QAbstractButton::mouseReleaseEvent(event);
}

} // namespace quenlark
