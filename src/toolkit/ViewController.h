#pragma once

#include "toolkit/AppearanceChangeable.h"

#include <QObject>
#include <QPointer>

class QWidget;

namespace quenlark {

class Window;

// Base of the application's view controllers. The controller owns its view, which it makes on
// first access: loadView() gives it a plain widget and viewDidLoad() registers the controller in
// Common::Views, so that it can be found by type from the moment its view exists. The appear
// and disappear hooks follow the view's show and hide.
class ViewController : public QObject, public AppearanceChangeable {
    Q_OBJECT
public:
    explicit ViewController(QObject* parent = nullptr);
    ~ViewController() override;

    // The view, loaded on first access.
    QWidget* view();
    bool isViewLoaded() const { return !_view.isNull(); }
    // The top-level window the view is in, when it is in one of ours.
    Window* viewWindow() const;

    // The appearance hook; the base does nothing.
    void appearanceChanged() override {}

protected:
    // Sets the view; overrides call setView() with their own widget instead of the plain one.
    virtual void loadView();
    // Registers the controller in Common::Views. Overrides call this first.
    virtual void viewDidLoad();
    // Called on each show of the view (will: before it is on screen; did: from the event loop
    // right after) and each hide (both before the view leaves the screen).
    virtual void viewWillAppear() {}
    virtual void viewDidAppear() {}
    virtual void viewWillDisappear() {}
    virtual void viewDidDisappear() {}

    void setView(QWidget* view);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> _view;
    bool _loading = false;
    int _showGeneration = 0;
};

} // namespace quenlark
