#pragma once

#include "toolkit/ViewController.h"

#include <QPointer>
#include <QWidget>

namespace quenlark {

class Window;

// Told about a window's key state, closing and full screen. Not owned by the window.
class WindowDelegate {
public:
    virtual ~WindowDelegate() = default;
    virtual void windowDidResignKey(Window* window) { Q_UNUSED(window); }
    virtual void windowWillClose(Window* window) { Q_UNUSED(window); }
    virtual void windowWillEnterFullScreen(Window* window) { Q_UNUSED(window); }
    virtual void windowWillExitFullScreen(Window* window) { Q_UNUSED(window); }
};

// A top-level window whose content is one view controller's view.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The name the window registry knows the window by.
    QString identifier() const { return _identifier; }
    void setIdentifier(const QString& identifier);

    WindowDelegate* delegate() const { return _delegate; }
    void setDelegate(WindowDelegate* delegate) { _delegate = delegate; }

    // The window owns its content controller; the controller's view fills the window.
    ViewController* contentViewController() const { return _content; }
    void setContentViewController(ViewController* controller);
    QWidget* contentView() const;

    void setContentSize(const QSize& size);
    // Centres the window on its screen.
    void center();
    // Shows the window, brings it to the front and gives it the keyboard.
    void makeKeyAndOrderFront();
    bool isKeyWindow() const { return isActiveWindow(); }

    // Shows the window application-modal and runs a modal loop until stopModal() or until the
    // window is destroyed; returns the code given to stopModal().
    int runModal();
    // Ends the innermost modal loop.
    static void stopModal(int code = 0);
    static bool isRunningModal();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether the active window is this one or one of its own dialogs, panels or popups.
    bool ownsActiveWindow() const;
    // Resigns key when the keyboard has gone to a window of no relation to this one.
    void updateKey();

    QString _identifier;
    WindowDelegate* _delegate = nullptr;
    QPointer<ViewController> _content;
    bool _wasKey = false;
    // The own dialog that has the keyboard: its losing it is this window's news too.
    QPointer<QWidget> _keyHolder;
};

} // namespace quenlark
