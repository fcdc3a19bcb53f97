/*
 * Loads a view on demand and turns its show and hide events into appearance hooks. setView() puts
 * the controller's event filter on the view through rewatch(), and eventFilter() calls the hooks
 * from there.
 */
#include "toolkit/ViewController.h"

#include "toolkit/View.h"
#include "toolkit/Window.h"

#include <common/Views.h>

#include <QEvent>

namespace quenlark {

ViewController::ViewController(QObject* parent) : QObject(parent) {}

ViewController::~ViewController()
{
    delete _view.data();
}

QWidget* ViewController::view()
{
    // While loading, a nested view() call from loadView() or viewDidLoad() returns what is set so
    // far instead of loading again.
    if (!_view && !_loading) {
        _loading = true;
        loadView();
        if (!_view)
            setView(new View);
        viewDidLoad();
        _loading = false;
    }
    return _view;
}

Window* ViewController::viewWindow() const
{
    return _view ? qobject_cast<Window*>(_view->window()) : nullptr;
}

void ViewController::loadView()
{
    setView(new View);
}

void ViewController::viewDidLoad()
{
    Common::Views::registerObject(this);
}

void ViewController::setView(QWidget* view)
{
    rewatch(this, _view, view);
}

bool ViewController::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous events come from the window system, as when a window is minimised, and do not
    // count as appearing or disappearing.
    if (watched == _view && !event->spontaneous()) {
        if (event->type() == QEvent::Show) {
            // Show, hide and show again before the event loop runs gives generations 1, 2 and 3;
            // two calls are queued, and the one holding 3 passes the test.
            const int generation = ++_showGeneration;
            viewWillAppear();
            // After the show has finished, so that the hook may run modal dialogs.
            QMetaObject::invokeMethod(
                this,
                [this, generation] {
                    if (generation == _showGeneration && _view && _view->isVisible())
                        viewDidAppear();
                },
                Qt::QueuedConnection);
        } else if (event->type() == QEvent::Hide) {
            ++_showGeneration;
            viewWillDisappear();
            viewDidDisappear();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quenlark
