#pragma once

#include <QAbstractButton>
#include <QPixmap>
#include <optional>

namespace quenlark {

// A borderless button that shows an image, swaps it for `pressedImage` while the mouse is down
// and back to `normalImage` when it is released, and shows a pointing hand under the pointer.
// The image is scaled down proportionally to fit, never up.
class ImageButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    std::optional<QPixmap> normalImage;
    std::optional<QPixmap> pressedImage;

    QPixmap image() const { return _image; }
    void setImage(const QPixmap& image);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap _image;
};

} // namespace quenlark
