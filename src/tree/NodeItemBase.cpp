/*
 * Builds the subviews of an outline cell, paints its image and dot and loads its thumbnail. The
 * constructor creates and pins the subviews once; the derived cell afterwards only changes texts,
 * colours and constraint constants. A fetch replaces the one before it and ends by setting the
 * image, while cancelling drops its answer. Dimming is held as a graphics effect on each view, so
 * the view itself carries the state.
 */
#include "tree/NodeItemBase.h"

#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <common/FileSystem.h>

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace quenlark {

NodeImageView::NodeImageView(QWidget* parent) : QWidget(parent)
{
    // Mouse events pass to the cell beneath, so a press on the image counts as a press on the row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NodeImageView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void NodeImageView::paintEvent(QPaintEvent*)
{
    if (_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // The clip rounds the corners of the widget, not of the image: a 10 by 10 image centred in a
    // 24 by 24 view keeps its square corners.
    painter.setClipPath(clip);
    // Proportionally down, never up, centred.
    QSizeF size = _image.deviceIndependentSize();
    // A 48 by 32 image in a 24 by 24 view becomes 24 by 16 and is drawn 4 from the top.
    if (size.width() > width() || size.height() > height())
        size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    // The target is in widget coordinates, the source in the image's own pixels.
    painter.drawPixmap(target, _image, QRectF(_image.rect()));
}

NodeIndicator::NodeIndicator(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NodeIndicator::setColor(const QColor& color)
{
    // Setting the same colour again costs no repaint.
    if (_color == color)
        return;
    _color = color;
    update();
}

void NodeIndicator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.8);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_color);
    painter.drawEllipse(QRectF(rect()));
}

qreal alphaValue(const QWidget* view)
{
    const auto* effect = view ? qobject_cast<const QGraphicsOpacityEffect*>(view->graphicsEffect()) : nullptr;
    return effect ? effect->opacity() : 1.0;
}

void setAlphaValue(QWidget* view, qreal alpha)
{
    if (!view)
        return;
    // Full opacity goes without an effect, so that ordinary rows are drawn directly.
    if (alpha >= 1.0) {
        // Removing the effect also deletes it, so no pointer to it may be kept elsewhere.
        if (view->graphicsEffect())
            view->setGraphicsEffect(nullptr);
        return;
    }
    // A widget holds one graphics effect: an opacity effect is reused, and one of another kind
    // would be replaced.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

NodeItemBase::NodeItemBase(QWidget* parent)
    : TableCellView(parent)
    , thumbnailCache(Common::FileSystem::channelThumbnails())
{
    awakeFromNib();
}

NodeItemBase::~NodeItemBase()
{
    // Once the cell is gone nobody is left to show the answer.
    cancelThumbnail();
}

// May run only once per cell: a second call would create another set of subviews and overwrite the
// pointers to the first.
void NodeItemBase::awakeFromNib()
{
    indicator = new NodeIndicator;
    indicator->setColor(QColor(128, 128, 128));

    thumbnailView = new NodeImageView;
    thumbnailView->cornerRadius = 4.0;

    titleLabel = new NSLabel;
    titleLabel->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    titleLabel->setText(QStringLiteral("Title"));
    titleLabel->setTextColor(Colors::pick(Colors::nodeTitleLight(), Colors::nodeTitleDark()));

    countLabel = new NSLabel;
    countLabel->setFont(systemFont(11, QFont::DemiBold));
    countLabel->setTextColor(Colors::pick(Colors::nodeCountLight(), Colors::nodeCountDark()));
    countLabel->setText(QStringLiteral("Count"));

    // The casts give the list a single element type. As children, the views are deleted together
    // with the cell.
    for (QWidget* view : {static_cast<QWidget*>(thumbnailView), static_cast<QWidget*>(indicator),
                          static_cast<QWidget*>(titleLabel), static_cast<QWidget*>(countLabel)})
        view->setParent(this);
    // Inside a list's viewport a label would draw with the text role, not the colour it is given.
    titleLabel->setForegroundRole(QPalette::WindowText);
    countLabel->setForegroundRole(QPalette::WindowText);

    pinCenterY(indicator, 0);
    pinWidth(indicator, 6);
    pinHeight(indicator, 6);
    pinLeft(indicator, nullptr, 0);

    pinWidth(thumbnailView, 24);
    pinHeight(thumbnailView, 24);
    pinLeft(thumbnailView, nullptr, 0);
    pinCenterY(thumbnailView, 0);

    // The left insets of 0 are starting values that NodeItem::applyLayout replaces. With dots, the
    // dot covers 0 to 6, the thumbnail 14 to 38, and the title starts at 46; without them, the
    // thumbnail covers 0 to 24 and the title starts at 30.
    pinLeft(titleLabel, nullptr, 0);
    // Only an upper bound: a short title keeps its natural width, a long one has to stop 6 before
    // the count.
    pinRightLessThanOrEqualTo(titleLabel, countLabel, -6);
    pinCenterY(titleLabel, 0);
    setCompressionResistance(titleLabel, Qt::Horizontal, 250);

    pinRight(countLabel, nullptr, 0);
    pinCenterY(countLabel, 0);
    // The title is truncated before the count is.
    setCompressionResistance(countLabel, Qt::Horizontal, 750);
}

void NodeItemBase::fetchThumbnail(const QString& address, const QString& id)
{
    cancelThumbnail();
    // Answered on this cell's thread, and only while the cell exists and the fetch is its newest.
    thumbnailCacheTask = thumbnailCache.fetch(address, id, this, [this](const QByteArray& bytes) {
        // Stays null when the answer is empty or cannot be decoded, so setImage then clears the
        // old picture.
        QPixmap image;
        if (!bytes.isEmpty())
            image.loadFromData(bytes);
        thumbnailView->setImage(image);
        // The fetch is over, so a later cancelThumbnail finds nothing to cancel.
        thumbnailCacheTask.reset();
    });
}

void NodeItemBase::cancelThumbnail()
{
    // Does nothing without a running fetch, so callers need not check: configure cancels, and
    // fetchThumbnail then cancels again.
    if (thumbnailCacheTask) {
        thumbnailCacheTask->cancel();
        thumbnailCacheTask.reset();
    }
}

} // namespace quenlark
