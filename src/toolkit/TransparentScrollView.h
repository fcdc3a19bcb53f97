#pragma once

#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

class QPropertyAnimation;

namespace quenlark {

// A scroll area whose scroll bars show (at 75 % opacity) only while the pointer is inside it;
// entering and leaving fade them in and out over half a second, and the last fade started wins.
class TransparentScrollView : public QScrollArea {
    Q_OBJECT
public:
    explicit TransparentScrollView(QWidget* parent = nullptr);

    void setVerticalScrollBar(QScrollBar* scrollBar);
    void setHorizontalScrollBar(QScrollBar* scrollBar);
    // The opacity the scroll bars are shown with now (0 to 1).
    qreal scrollerOpacity(Qt::Orientation orientation) const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void prepare(QScrollBar* scrollBar);
    void fade(qreal opacity, int msecs);
    QList<QPointer<QPropertyAnimation>> _fades;
};

// A scroll bar that draws only its knob: no track, no arrows, no background.
class TransparentScroller : public QScrollBar {
    Q_OBJECT
public:
    explicit TransparentScroller(Qt::Orientation orientation = Qt::Vertical, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace quenlark
