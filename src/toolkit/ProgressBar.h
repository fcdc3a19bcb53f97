#pragma once

#include <QColor>
#include <QWidget>

namespace quenlark {

// A flat progress strip: a track across the whole width and a bar for `progressValue` percent,
// both `barThickness` thick and centred on the top edge, so half of them shows. Changing a field
// does not redraw; the owner calls update().
class ProgressBar : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QColor barColor;
    QColor trackColor;
    qreal barThickness = 10;
    qreal progressValue = 0; // 0 to 100

    // The length of the bar along the top edge for the current value and width.
    qreal barLength() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quenlark
