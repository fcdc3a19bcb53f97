#include "mainwindow/MainControllerBase.h"
#include "mainwindow/HeaderController.h"

#include "toolkit/Layout.h"

#include <QWidget>

namespace quenlark {

MainControllerBase::MainControllerBase() : headerController(new HeaderController)
{
    headerController->setParent(this);
}

void MainControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* header = headerController->view();
    header->setParent(view());
    pinTop(header);
    pinLeft(header);
    pinRight(header);
}

} // namespace quenlark
