#include "mainwindow/LoginMenu.h"

#include <QMenuBar>

namespace quenlark {

QMenuBar* LoginMenu::buildMenu()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("LoginMenu"));
    return bar;
}

} // namespace quenlark
