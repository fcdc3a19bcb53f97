#include "mainwindow/MainControllerBase.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"

#include "shared/Settings.h"
#include "toolkit/Layout.h"

#include <QWidget>

namespace quenlark {

namespace {
constexpr int toolbarHeight = 38;
}

MainControllerBase::MainControllerBase()
    : toolbarController(new ToolbarController(this)),
      headerController(new HeaderController),
      progressController(new ProgressController),
      footerController(new FooterController)
{
    headerController->setParent(this);
    progressController->setParent(this);
    footerController->setParent(this);
}

void MainControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    QWidget* toolbar = toolbarController->view();
    toolbar->setParent(view());
    pinTop(toolbar);
    pinLeft(toolbar);
    pinRight(toolbar);
    pinHeight(toolbar, toolbarHeight);
    toolbar->setVisible(showToolbar);

    QWidget* header = headerController->view();
    header->setParent(view());
    pinTop(header, toolbar);
    pinLeft(header);
    pinRight(header);

    QWidget* footer = footerController->view();
    footer->setParent(view());
    pinBottom(footer);
    pinLeft(footer);
    pinRight(footer);
    footer->setVisible(showFooter);

    QWidget* strip = progressController->view();
    strip->setParent(view());
    pinBottom(strip, footer);
    pinLeft(strip);
    pinRight(strip);
}

} // namespace quenlark
