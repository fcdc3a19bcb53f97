/*
 * Builds a row of the video list, paints its picture and wrapped title, and turns pointer events
 * into hooks and underlines. The constructor creates the subviews and their constraints, and a
 * resize then derives the thumbnail's height from the row's size. fetchThumbnail() asks the cache
 * for bytes and passes the answer to the thumbnail view, provided `video` still holds the
 * requested id. The title label caches its wrapped lines, so measuring and painting work from the
 * same result. One static pointer, shared by the rows, lets a newly entered row clear an underline
 * left in another.
 */
#include "player/VideoItemBase.h"

#include "shared/ResourceImage.h"
#include "toolkit/Colors.h"
#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/TextBox.h"

#include <common/FileSystem.h>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace quenlark {

namespace {
// Height over width: a row 320 wide asks for a picture 320 * 0.5625 = 180 high.
constexpr qreal thumbnailAspect = 0.5625; // 16:9
// Between a title of three lines and the bottom line.
constexpr int titleGap = 4;

using Attribute = Constraint::Attribute;
using Relation = Constraint::Relation;

// A constraint between the row's own subviews, without an identifier.
void relate(QWidget* item, Attribute attribute, QWidget* to, Attribute toAttribute, qreal constant)
{
    Constraint::make(item, attribute, Relation::equal, to, toAttribute, 1, constant);
}

// The placeholder stays until a row's own text replaces it. Text too long for the label is cut at
// its end.
NSLabel* detailLabel(const QString& placeholder)
{
    auto* label = new NSLabel;
    label->setFont(systemFont(12.5, QFont::Medium));
    label->setLineBreakMode(NSLabel::LineBreak::truncatingTail);
    label->setText(placeholder);
    return label;
}
} // namespace

// ---- thumbnail ----

VideoThumbnailView::VideoThumbnailView(QWidget* parent) : QWidget(parent) {}

void VideoThumbnailView::setImage(const QPixmap& image)
{
    _image = image;
    update();
}

void VideoThumbnailView::setFillColor(const QColor& color)
{
    // An unchanged colour schedules no repaint, so updateColors() may be called repeatedly at
    // little cost.
    if (_fill == color)
        return;
    _fill = color;
    update();
}

void VideoThumbnailView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // Reached before the first image, after prepareForReuse(), and when fetched bytes could not be
    // decoded. The fill keeps the same rounded shape as a picture.
    if (_image.isNull()) {
        painter.fillPath(clip, _fill);
        return;
    }
    painter.setClipPath(clip);
    // Filling the box, centred: a picture of another shape loses its edges, not the box its fill.
    const QSizeF shown = _image.deviceIndependentSize().scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // The offset is zero or negative, which centres the overflow. A 480x360 picture in a 320x180
    // box scales to 320x240, so y is (180 - 240) / 2 = -30 and 30 units are clipped at the top and
    // at the bottom.
    const QPointF origin((width() - shown.width()) / 2, (height() - shown.height()) / 2);
    // The target is in logical units but the source rectangle is in the pixmap's own pixels, so a
    // high-density image is still drawn whole.
    painter.drawPixmap(QRectF(origin, shown), _image, QRectF(_image.rect()));
}

// ---- title ----

MultilineLabel::MultilineLabel(int maximumNumberOfLines, QWidget* parent)
    : NSLabel(parent)
    , _maximumLines(maximumNumberOfLines)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Wraps the text for a width and remembers the result. sizeHint(), resizeEvent() and paintEvent()
// all come here, so the height asked for matches the lines drawn.
QStringList MultilineLabel::linesAt(int width) const
{
    // Width, text and font are the whole cache key. Any other property that changes the wrapping
    // would have to be added here, or stale lines would be returned.
    if (width == _laidOutWidth && text() == _laidOutText && font() == _laidOutFont)
        return _lines;
    _laidOutWidth = width;
    _laidOutText = text();
    _laidOutFont = font();
    _lines.clear();
    const QString whole = text();
    // The key is already stored, so an empty text or a width of zero is cached as no lines at all.
    if (whole.isEmpty() || width <= 0)
        return _lines;
    QTextLayout layout(whole, font());
    QTextOption option(Qt::AlignLeft);
    // A single word wider than the label is broken inside the word instead of running past the
    // edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width must be set first: the line has no meaningful text length until it has been
        // laid out.
        line.setLineWidth(width);
        // True on the last permitted line when text remains after it. With a maximum of 3, two
        // lines stored and a third covering characters 40 to 59 of 70, 60 < 70 holds, so
        // everything from character 40 on is elided into that line.
        if (_lines.size() + 1 == _maximumLines && line.textStart() + line.textLength() < whole.size()) {
            // The last line shown takes the rest of the text, cut with an ellipsis.
            _lines.append(fontMetrics().elidedText(whole.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        _lines.append(whole.mid(line.textStart(), line.textLength()).trimmed());
        if (_lines.size() == _maximumLines)
            break;
    }
    layout.endLayout();
    return _lines;
}

QStringList MultilineLabel::shownLines() const
{
    return linesAt(width());
}

// The width is that of the unwrapped text, while the height counts the wrapped lines at the
// current width. An empty title still takes the height of one line.
QSize MultilineLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Before it has a width of its own, one line of the text.
    const qsizetype lines = width() > 0 ? std::max<qsizetype>(1, linesAt(width()).size()) : 1;
    return QSize(metrics.horizontalAdvance(text()), int(lines) * metrics.lineSpacing());
}

QSize MultilineLabel::minimumSizeHint() const
{
    // A minimum width of zero lets a layout make the label narrower than its text, which then
    // wraps.
    return QSize(0, sizeHint().height());
}

void MultilineLabel::resizeEvent(QResizeEvent* event)
{
    // Read before linesAt() runs for the new width and overwrites the cached lines.
    const qsizetype before = _lines.size();
    NSLabel::resizeEvent(event);
    // Only a changed line count alters the height, so other resizes ask for no new layout.
    if (linesAt(width()).size() != before)
        updateGeometry();
}

void MultilineLabel::changeEvent(QEvent* event)
{
    NSLabel::changeEvent(event);
    // The cached lines need no reset here, since the font is part of their key.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

void MultilineLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    // The same spacing as in sizeHint(); a different one would leave a gap below the last line or
    // cut it off.
    const int spacing = fontMetrics().lineSpacing();
    int y = 0;
    for (const QString& line : linesAt(width())) {
        painter.drawText(QRect(0, y, width(), spacing), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += spacing;
    }
}

// ---- row ----

void setUnderlined(QLabel* label, bool underlined)
{
    // A null label is accepted, which covers an `underlinedLabel` whose row is gone. Skipping an
    // unchanged state also spares the title a font change and the new layout that follows it.
    if (!label || label->font().underline() == underlined)
        return;
    QFont font = label->font();
    font.setUnderline(underlined);
    label->setFont(font);
}

VideoItemBase::VideoItemBase(QWidget* parent)
    : TableCellView(parent)
    , thumbnailCache(Common::FileSystem::videoThumbnails())
{
    awakeFromNib();
}

VideoItemBase::~VideoItemBase()
{
    // The answer's callback captures this row, so a pending fetch is cancelled before the row goes
    // away.
    cancelThumbnail();
}

void VideoItemBase::awakeFromNib()
{
    thumbnailView = new VideoThumbnailView;
    thumbnailView->cornerRadius = 8;

    titleLabel = new MultilineLabel(3);
    titleLabel->setFont(systemFont(13, QFont::Medium));
    titleLabel->setText(QStringLiteral("Title"));

    channelLabel = detailLabel(QStringLiteral("Channel"));
    publishedLabel = detailLabel(QStringLiteral("Published"));
    separator = new QWidget;
    separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    durationLabel = new TextBox;
    watchedLabel = new TextBox;
    watchedLabel->text = QStringLiteral("watched");
    watchedLabel->textField()->setText(watchedLabel->text);

    // Later siblings are stacked above earlier ones, so the duration and "watched" boxes must come
    // after the thumbnail they lie over.
    for (QWidget* view : {static_cast<QWidget*>(thumbnailView), static_cast<QWidget*>(titleLabel),
                          static_cast<QWidget*>(publishedLabel), static_cast<QWidget*>(channelLabel), separator,
                          static_cast<QWidget*>(durationLabel), static_cast<QWidget*>(watchedLabel)})
        view->setParent(this);
    // These are the areas that react to presses. The filter reports the pointer entering or
    // leaving them, which the row's own enter and leave events do not tell apart.
    for (QWidget* area : {static_cast<QWidget*>(thumbnailView), static_cast<QWidget*>(titleLabel),
                          static_cast<QWidget*>(channelLabel)}) {
        area->setCursor(Qt::PointingHandCursor);
        area->installEventFilter(this);
    }
    // Needs the subviews to exist already, as it sets colours on them without checking for null.
    updateColors();

    pinTop(thumbnailView, nullptr, 6);
    pinLeft(thumbnailView, nullptr, 0);
    pinRight(thumbnailView, nullptr, 0);
    // Kept because resizeEvent() replaces the constant; until the first resize the picture has no
    // height.
    thumbnailHeight = pinHeight(thumbnailView, 0);

    // Negative offsets on the bottom and right edges move the box 6 units inside the picture's
    // corner.
    relate(durationLabel, Attribute::bottom, thumbnailView, Attribute::bottom, -6);
    relate(durationLabel, Attribute::right, thumbnailView, Attribute::right, -6);
    relate(watchedLabel, Attribute::top, thumbnailView, Attribute::top, 6);
    relate(watchedLabel, Attribute::left, thumbnailView, Attribute::left, 6);

    pinTop(titleLabel, thumbnailView, 12);
    pinLeft(titleLabel, nullptr, 4);
    pinRight(titleLabel, nullptr, -4);

    pinBottom(channelLabel, nullptr, -6);
    pinLeft(channelLabel, nullptr, 4);
    pinRightLessThanOrEqualTo(channelLabel, publishedLabel, -6);
    // A long channel title gives way before the date does.
    setCompressionResistance(channelLabel, Qt::Horizontal, 250);

    pinBottom(publishedLabel, nullptr, -6);
    pinRight(publishedLabel, nullptr, -4);
    setCompressionResistance(publishedLabel, Qt::Horizontal, 750);

    pinLeft(separator, nullptr, 4);
    pinRight(separator, nullptr, 4);
    pinHeight(separator, 1);
    pinBottom(separator, nullptr, 0);
}

// The layout solves one axis at a time, so the picture's 16:9 height follows the row's width
// (which the picture spans) here. In a wide column the picture stops growing where three title
// lines and the bottom line would no longer fit under it.
void VideoItemBase::resizeEvent(QResizeEvent* event)
{
    // The sum repeats the distances set in awakeFromNib(): 12 above the title and 6 below the
    // channel title. Changing one there means changing it here too.
    const int texts = 12 + titleLabel->maximumNumberOfLines() * titleLabel->fontMetrics().lineSpacing() + titleGap
        + channelLabel->sizeHint().height() + 6;
    // With a line spacing of 16 and a channel label 15 high, texts is 12 + 48 + 4 + 15 + 6 = 85. A
    // row 280 high then has 280 - 6 - 85 = 189 left: a width of 320 gets its full 180, a width of
    // 480 wants 270 but gets 189.
    const int room = std::max(0, height() - 6 - texts);
    // Set before the base class handles the resize, so that its handling already meets the new
    // height.
    thumbnailHeight->setConstant(std::min(qRound(width() * thumbnailAspect), room));
    TableCellView::resizeEvent(event);
}

void VideoItemBase::updateColors()
{
    colorsDark = Colors::isDark();
    setBackgroundColor(separator, Colors::pick(Colors::borderLight(), Colors::borderDark()));
    thumbnailView->setFillColor(Colors::pick(Colors::borderLight(), Colors::borderDark()));
    titleLabel->setTextColor(Colors::pick(Colors::videoTitleLight(), Colors::videoTitleDark()));
    const QColor detail = Colors::pick(Colors::videoDetailLight(), Colors::videoDetailDark());
    channelLabel->setTextColor(detail);
    publishedLabel->setTextColor(detail);
}

// Clears what the last video left on the row: underlines, a pending fetch and the picture. The
// texts and `video` are not touched here.
void VideoItemBase::prepareForReuse()
{
    TableCellView::prepareForReuse();
    removeOwnUnderlines();
    cancelThumbnail();
    thumbnailView->setImage({});
}

// `video` must hold this id by the time the answer arrives, or the answer is dropped. A fetch
// still pending for the row is cancelled first.
void VideoItemBase::fetchThumbnail(const QString& videoId)
{
    cancelThumbnail();
    thumbnailCacheTask = thumbnailCache.fetch(videoId, this, [this, videoId](const QByteArray& bytes) {
        // Leaving before the reset matters: a late answer for an earlier video must not discard
        // the task of the current one.
        if (!video || video->id != videoId)
            return;
        thumbnailCacheTask.reset();
        // No bytes means no picture was obtained, and the row shows the bundled default instead of
        // the plain fill.
        if (bytes.isEmpty()) {
            thumbnailView->setImage(resourceImage(QStringLiteral("default-video-thumbnail"), QSize(320, 180)));
            return;
        }
        QPixmap image;
        image.loadFromData(bytes);
        thumbnailView->setImage(image);
    });
}

void VideoItemBase::cancelThumbnail()
{
    if (thumbnailCacheTask) {
        thumbnailCacheTask->cancel();
        thumbnailCacheTask.reset();
    }
}

// Each press is tested against the three areas one after the other; the secondary button is the
// table's, for its context menu.
void VideoItemBase::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        event->ignore();
        return;
    }
    event->accept();
    // The position and the children's geometry() are both in the row's coordinates, so they
    // compare directly.
    const QPoint point = event->position().toPoint();
    const bool onThumbnail = thumbnailView->geometry().contains(point);
    const bool onTitle = titleLabel->geometry().contains(point);
    if (event->button() != Qt::LeftButton) {
        // One call even if both areas contain the point. The channel title takes no part in
        // presses of these buttons.
        if (onThumbnail || onTitle)
            videoWheelClick();
        return;
    }
    if (onThumbnail)
        videoButtonClick();
    if (onTitle)
        videoButtonClick();
    if (channelLabel->geometry().contains(point))
        channelClick();
}

void VideoItemBase::removeOwnUnderlines()
{
    setUnderlined(titleLabel, false);
    setUnderlined(channelLabel, false);
}

void VideoItemBase::entered(QWidget* area)
{
    // Clearing first leaves at most one label of the row underlined when the pointer moves from
    // the title to the channel title.
    removeOwnUnderlines();
    // The pointer may have come straight from another row, whose exit was never reported.
    setUnderlined(underlinedLabel, false);
    // The row itself and the thumbnail also arrive here; for them the underlines are only cleared.
    if (area == titleLabel || area == channelLabel) {
        auto* label = static_cast<QLabel*>(area);
        underlinedLabel = label;
        setUnderlined(label, true);
    }
}

void VideoItemBase::enterEvent(QEnterEvent* event)
{
    TableCellView::enterEvent(event);
    // Passing the row, which is neither label, clears an underline left behind in another row.
    entered(this);
}

void VideoItemBase::leaveEvent(QEvent* event)
{
    TableCellView::leaveEvent(event);
    removeOwnUnderlines();
}

bool VideoItemBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter)
        entered(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::Leave)
        removeOwnUnderlines();
    // The event is only observed; whether it goes on to the watched widget is left to the base
    // class.
    return TableCellView::eventFilter(watched, event);
}

} // namespace quenlark
