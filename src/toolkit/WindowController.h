#pragma once

#include <QObject>
#include <QPointer>

namespace quenlark {

class ViewController;
class Window;

// Base of the application's window controllers: one top-level window, made on first access by
// loadWindow() and then handed to windowDidLoad(). The controller owns its window: when the
// controller goes, the window is closed and deleted.
class WindowController : public QObject {
    Q_OBJECT
public:
    explicit WindowController(QObject* parent = nullptr);
    ~WindowController() override;

    Window* window();
    bool isWindowLoaded() const { return _loaded; }
    ViewController* contentViewController();

    // Shows the window and brings it to the front.
    void showWindow();
    void close();

    // Gives the controller its window before it loads (what a storyboard does); the controller
    // takes ownership.
    void setWindow(Window* window);

protected:
    // Makes the window; the base makes a plain Window. An override calls setWindow().
    virtual void loadWindow();
    // Runs once, after the window exists; subclasses size, place and fill it here.
    virtual void windowDidLoad() {}

private:
    QPointer<Window> _window;
    bool _loaded = false;
    bool _loading = false;
};

} // namespace quenlark
