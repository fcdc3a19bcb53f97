#pragma once

#include <QPointer>
#include <QWidget>

namespace quenlark {

// A plain view. Its size hint is the fitting size of the constraints inside it, so that it also
// sizes itself properly inside Qt layouts.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(QWidget* parent = nullptr) : QWidget(parent) {}
    QSize sizeHint() const override;
};

// Points `watched` at `widget`, moving the event filter `filter` from the widget watched before.
void rewatch(QObject* filter, QPointer<QWidget>& watched, QWidget* widget);

} // namespace quenlark
