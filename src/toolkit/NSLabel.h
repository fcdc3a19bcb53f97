#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>

namespace quenlark {

// A plain one-line label: not editable, not selectable, no background, no border, clipping its
// text at its edge unless set to truncate the tail with an ellipsis.
class NSLabel : public QLabel {
    Q_OBJECT
public:
    enum class LineBreak { clipping, truncatingTail };

    explicit NSLabel(QWidget* parent = nullptr);
    // An invalid colour keeps the palette's text colour, which follows the appearance.
    NSLabel(const QString& text, qreal size, QFont::Weight weight, const QColor& color, QWidget* parent = nullptr);

    void setTextColor(const QColor& color);
    LineBreak lineBreakMode() const { return _lineBreak; }
    void setLineBreakMode(LineBreak mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LineBreak _lineBreak = LineBreak::clipping;
};

} // namespace quenlark
