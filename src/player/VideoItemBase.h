#pragma once

#include "toolkit/NSLabel.h"
#include "toolkit/lists/TableCellView.h"

#include <common/ThumbnailCache.h>
#include <data/Records.h>

#include <QPixmap>
#include <QPointer>
#include <optional>

class QLabel;

namespace quenlark {

class Constraint;
class TextBox;

// A video's thumbnail: the image filling the view's box with rounded corners (cropped at the
// edges when its shape differs), a quiet fill while there is none.
class VideoThumbnailView : public QWidget {
    Q_OBJECT
public:
    explicit VideoThumbnailView(QWidget* parent = nullptr);

    QPixmap image() const { return _image; }
    // A null pixmap clears the image.
    void setImage(const QPixmap& image);
    void setFillColor(const QColor& color);
    qreal cornerRadius = 8.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
    QColor _fill;
};

// Plain text wrapped at word boundaries into at most `maximumNumberOfLines` lines; whatever does
// not fit ends the last line with an ellipsis. Its height is that of the lines it shows at its
// width.
class MultilineLabel : public NSLabel {
    Q_OBJECT
public:
    explicit MultilineLabel(int maximumNumberOfLines, QWidget* parent = nullptr);

    int maximumNumberOfLines() const { return _maximumLines; }
    // The lines as drawn at the current width.
    QStringList shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesAt(int width) const;

    int _maximumLines;
    mutable int _laidOutWidth = -1;
    mutable QString _laidOutText;
    mutable QFont _laidOutFont;
    mutable QStringList _lines;
};

// One row of the video list, made under the identifier "VideoItem": the thumbnail with the
// duration and "watched" boxes over it, the title below in at most three lines, the channel
// title and the date at the bottom, and a separator. Presses on the thumbnail, the title and the
// channel title reach the three hooks; the title or channel title under the pointer is
// underlined. Every text is shown as plain text.
class VideoItemBase : public TableCellView {
    Q_OBJECT
public:
    static inline const QString identifier = QStringLiteral("VideoItem");

    explicit VideoItemBase(QWidget* parent = nullptr);
    ~VideoItemBase() override;

    VideoThumbnailView* thumbnailView = nullptr;
    MultilineLabel* titleLabel = nullptr;
    NSLabel* channelLabel = nullptr;
    NSLabel* publishedLabel = nullptr;
    QWidget* separator = nullptr;
    TextBox* durationLabel = nullptr;
    TextBox* watchedLabel = nullptr;
    Common::ThumbnailCache thumbnailCache;
    // The thumbnail fetch of the shown video, until it has answered.
    std::optional<Common::ThumbnailFetch> thumbnailCacheTask;
    std::optional<Data::Video> video;

    // The label underlined last, in whichever row; it may be gone with its row.
    static inline QPointer<QLabel> underlinedLabel;

    // A press of the primary button on the thumbnail or the title, of another button (not the
    // secondary one) on either, and of the primary button on the channel title.
    virtual void videoButtonClick() {}
    virtual void videoWheelClick() {}
    virtual void channelClick() {}

    void prepareForReuse() override;
    // The separator's and the texts' colours of the current appearance.
    void updateColors();

protected:
    void awakeFromNib();
    // Fetches the video's thumbnail; only an answer for the video still shown sets the image.
    void fetchThumbnail(const QString& videoId);
    void cancelThumbnail();

    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Whether the colours were last set for the dark appearance.
    bool colorsDark = false;

private:
    void entered(QWidget* area);

    Constraint* thumbnailHeight = nullptr;
    void removeOwnUnderlines();
};

// Sets the underline of a label's whole text.
void setUnderlined(QLabel* label, bool underlined);

} // namespace quenlark
