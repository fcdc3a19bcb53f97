#pragma once

#include "mainwindow/WidgetHolder.h"
#include "toolkit/ViewController.h"

namespace quenlark {

class NSLabel;

// The base of the main window's header: the application's title in the middle and the progress
// text right of it, over the header colour with a border along the bottom.
class HeaderControllerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int height = 29;
    static inline const QString title = QStringLiteral("Quenlark (Beta)");

    HeaderControllerBase();

    NSLabel* const mainLabel;
    NSLabel* const progressLabel;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    WidgetHolder _holder;
};

} // namespace quenlark
