/*
 * Hosts a view controller's view in a top-level widget, runs nested modal loops and tells a
 * delegate about closing, full-screen changes and the loss of key status. Key status covers this
 * window and the windows it owns, directly or through others, so moving to its own dialog is not a
 * loss. Activation changes here, or on the owned window being watched, lead to updateKey(), which
 * compares the new state with the last. runModal() and stopModal() share one list of loops,
 * innermost last.
 */
#include "toolkit/Window.h"

#include "toolkit/View.h"
#include "toolkit/ViewController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace quenlark {

namespace {
// One runModal() call in progress: its loop, which lives on that call's stack, and the code
// stopModal() leaves for it.
struct ModalLoop {
    QEventLoop* loop;
    int code;
};
QList<ModalLoop>& modalLoops()
{
    static QList<ModalLoop> loops;
    return loops;
}

// A dialog opens with its first text field holding the keyboard, its text selected to be typed
// over. Qt gives the keyboard to the first widget that takes it, often a button, where a space
// typed at once would press it.
void focusFirstTextField(QWidget* window)
{
    QWidget* current = window->focusWidget();
    if (auto* field = qobject_cast<QLineEdit*>(current)) {
        field->selectAll();
        return;
    }
    // A widget that is not a button, such as a list, keeps the keyboard.
    if (current && !qobject_cast<QAbstractButton*>(current))
        return;
    // The focus chain is a ring, so arriving back at the window ends the search.
    for (QWidget* widget = window->nextInFocusChain(); widget && widget != window; widget = widget->nextInFocusChain()) {
        auto* field = qobject_cast<QLineEdit*>(widget);
        if (field && field->window() == window && field->isVisibleTo(window) && field->isEnabled()
            && (field->focusPolicy() & Qt::TabFocus)) {
            field->setFocus(Qt::TabFocusReason);
            field->selectAll();
            return;
        }
    }
}

// The window a dialog, panel or popup belongs to.
QWidget* ownerOf(const QWidget* window)
{
    return window->parentWidget() ? window->parentWidget()->window() : nullptr;
}
} // namespace

Window::Window(QWidget* parent) : QWidget(parent, Qt::Window)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Otherwise the layout would impose its contents' minimum size on the window.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

Window::~Window()
{
    delete _content.data();
}

void Window::setIdentifier(const QString& identifier)
{
    _identifier = identifier;
    setObjectName(identifier);
}

void Window::setContentViewController(ViewController* controller)
{
    if (_content == controller)
        return;
    if (_content) {
        if (_content->isViewLoaded())
            layout()->removeWidget(_content->view());
        // The window owns its controller: replacing it deletes the old one, and that deletes its
        // view.
        delete _content.data();
    }
    _content = controller;
    if (!controller)
        return;
    controller->setParent(this);
    QWidget* view = controller->view();
    view->setParent(this);
    layout()->addWidget(view);
}

QWidget* Window::contentView() const
{
    return _content && _content->isViewLoaded() ? _content->view() : nullptr;
}

void Window::setContentSize(const QSize& size)
{
    resize(size);
}

void Window::center()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is centred rather than the contents, because move() places the frame's corner.
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void Window::makeKeyAndOrderFront()
{
    show();
    // The headless platform used by the tests has no stacking order.
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        raise();
    activateWindow();
}

int Window::runModal()
{
    QEventLoop loop;
    modalLoops().append({&loop, 0});
    QPointer<Window> self(this);
    // If the window is destroyed while the loop runs, the loop ends and the code stays 0 unless
    // stopModal() has set one.
    auto destroyed = connect(this, &QObject::destroyed, &loop, [&loop] { loop.quit(); });
    setWindowModality(Qt::ApplicationModal);
    makeKeyAndOrderFront();
    focusFirstTextField(this);
    loop.exec(QEventLoop::DialogExec);
    disconnect(destroyed);
    int code = 0;
    auto& loops = modalLoops();
    for (qsizetype i = loops.size() - 1; i >= 0; --i)
        if (loops[i].loop == &loop) {
            code = loops[i].code;
            loops.removeAt(i);
            break;
        }
    // Null when the window was destroyed inside the loop; members must not be touched then.
    if (self)
        self->setWindowModality(Qt::NonModal);
    return code;
}

void Window::stopModal(int code)
{
    auto& loops = modalLoops();
    if (loops.isEmpty())
        return;
    // Ends the innermost loop, whichever window started it. With B opened modally over A,
    // stopModal(1) makes B's runModal() return 1 while A's goes on.
    loops.last().code = code;
    loops.last().loop->quit();
}

bool Window::isRunningModal()
{
    return !modalLoops().isEmpty();
}

void Window::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && _delegate)
        _delegate->windowWillClose(this);
}

void Window::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        updateKey();
    } else if (event->type() == QEvent::WindowStateChange) {
        auto* change = static_cast<QWindowStateChangeEvent*>(event);
        const bool was = change->oldState().testFlag(Qt::WindowFullScreen);
        const bool is = windowState().testFlag(Qt::WindowFullScreen);
        // Other state changes, such as maximising a normal window, leave both flags equal and
        // report nothing.
        if (!was && is && _delegate)
            _delegate->windowWillEnterFullScreen(this);
        else if (was && !is && _delegate)
            _delegate->windowWillExitFullScreen(this);
    }
}

bool Window::eventFilter(QObject* watched, QEvent* event)
{
    // The keyboard may pass from an owned window to another application without an event reaching
    // this window, so the holder is watched too.
    if (watched == _keyHolder && (event->type() == QEvent::ActivationChange || event->type() == QEvent::Hide))
        updateKey();
    return QWidget::eventFilter(watched, event);
}

bool Window::ownsActiveWindow() const
{
    // Climbs from the active window through its owners: a panel of a dialog of this window leads
    // to the dialog, then here.
    for (const QWidget* window = QApplication::activeWindow(); window; window = ownerOf(window))
        if (window == this)
            return true;
    return false;
}

void Window::updateKey()
{
    QWidget* active = QApplication::activeWindow();
    // An own dialog that closes leaves the keyboard with itself or with nobody until the desktop
    // hands it back; this window stays key and gives it to the nearest open owner, as the
    // desktop would.
    if (_keyHolder && _keyHolder->isHidden() && (!active || active == _keyHolder)) {
        QWidget* owner = ownerOf(_keyHolder);
        // Owners that are hidden as well are passed over, up to this window.
        while (owner && owner != this && owner->isHidden())
            owner = ownerOf(owner);
        // Cleared before activating, since activation can lead back into updateKey() and this
        // branch must not match again.
        rewatch(this, _keyHolder, nullptr);
        (owner ? owner : this)->activateWindow();
        return;
    }
    const bool key = ownsActiveWindow();
    // An owned active window is watched; nothing is when this window is active itself or has lost
    // key status.
    rewatch(this, _keyHolder, key && active != this ? active : nullptr);
    const bool resigned = _wasKey && !key;
    // Stored before the delegate is told, so a nested call does not report the same loss twice.
    _wasKey = key;
    // Last: the delegate may close the window.
    if (resigned && _delegate)
        _delegate->windowDidResignKey(this);
}

} // namespace quenlark
