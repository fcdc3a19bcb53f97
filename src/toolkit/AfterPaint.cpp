#include "toolkit/AfterPaint.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace quenlark {

namespace {

// Lives as a child of the view until its step has run.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* view, std::function<void()> step, int fallbackMsecs)
        : QObject(view), _step(std::move(step))
    {
        view->installEventFilter(this);
        QTimer::singleShot(fallbackMsecs, this, &PaintWatch::run);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Queued: the step waits until the whole paint pass, flush included, is over.
        if (event->type() == QEvent::Paint && !_queued) {
            _queued = true;
            QMetaObject::invokeMethod(this, &PaintWatch::run, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        if (!_step)
            return;
        const std::function<void()> step = std::move(_step);
        _step = nullptr;
        deleteLater();
        step();
    }

    std::function<void()> _step;
    bool _queued = false;
};

} // namespace

void afterFirstPaint(QWidget* view, std::function<void()> step, int fallbackMsecs)
{
    if (view && step)
        new PaintWatch(view, std::move(step), fallbackMsecs);
}

} // namespace quenlark
