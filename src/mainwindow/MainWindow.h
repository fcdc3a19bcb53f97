#pragma once

#include "toolkit/WindowFactory.h"

#include <QMetaObject>

namespace quenlark {

// Stand-in for the main window: the root controller in a window that passes appearance changes
// on to every registered view, from the time the window loads until the registry stops it.
class MainWindow : public WindowController {
    Q_OBJECT
public:
    static void registerStoryboard();

    void stopObservingAppearance();

protected:
    void windowDidLoad() override;

private:
    QMetaObject::Connection _appearance;
};

} // namespace quenlark
