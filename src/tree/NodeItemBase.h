#pragma once

#include "toolkit/lists/TableCellView.h"

#include <common/ThumbnailCache.h>

#include <QColor>
#include <QPixmap>
#include <optional>

namespace quenlark {

class NSLabel;

// The channel image of a cell: scaled down to fit, with rounded corners.
class NodeImageView : public QWidget {
    Q_OBJECT
public:
    explicit NodeImageView(QWidget* parent = nullptr);

    QPixmap image() const { return _image; }
    // A null pixmap clears the image.
    void setImage(const QPixmap& image);
    qreal cornerRadius = 4.0;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap _image;
};

// The activity dot: a filled circle in one colour.
class NodeIndicator : public QWidget {
    Q_OBJECT
public:
    explicit NodeIndicator(QWidget* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color;
};

// The opacity a view is drawn with (1.0 unless lowered). The cut rows dim their cells with it.
qreal alphaValue(const QWidget* view);
void setAlphaValue(QWidget* view, qreal alpha);

// A cell of the subscription outlines: activity dot, thumbnail, title and unwatched count. The
// subviews and their constraints are built once, when the cell is made.
class NodeItemBase : public TableCellView {
    Q_OBJECT
public:
    explicit NodeItemBase(QWidget* parent = nullptr);
    ~NodeItemBase() override;

    NodeImageView* thumbnailView = nullptr;
    NSLabel* titleLabel = nullptr;
    NSLabel* countLabel = nullptr;
    NodeIndicator* indicator = nullptr;
    Common::ThumbnailCache thumbnailCache;
    // The thumbnail fetch of the last configuration, until it has answered.
    std::optional<Common::ThumbnailFetch> thumbnailCacheTask;

protected:
    void awakeFromNib();

    // Starts the fetch of a channel image; only the newest fetch may set the image.
    void fetchThumbnail(const QString& address, const QString& id);
    // Cancels the running fetch, whose result is then dropped.
    void cancelThumbnail();
};

} // namespace quenlark
