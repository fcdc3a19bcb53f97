#pragma once

#include "toolkit/WindowFactory.h"

#include <QMetaObject>
#include <QSize>

namespace quenlark {

// The main window: its minimum and start size, the fan-out of appearance changes to every
// registered view and controller, and the automatic update check a few seconds after loading.
class MainWindow : public WindowController {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{1150, 750};
    static constexpr QSize startSize{1300, 800};
    static constexpr int updateCheckDelayMsecs = 5000;

    static void registerStoryboard();

    void stopObservingAppearance();
    static void scheduleUpdateCheck();

protected:
    void windowDidLoad() override;

private:
    QMetaObject::Connection _appearance;
};

} // namespace quenlark
