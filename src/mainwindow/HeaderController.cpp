#include "mainwindow/HeaderController.h"

#include "toolkit/Layout.h"

#include <QWidget>

namespace quenlark {

void HeaderController::viewDidLoad()
{
    ViewController::viewDidLoad();
    pinHeight(view(), height);
}

} // namespace quenlark
