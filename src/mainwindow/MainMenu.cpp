#include "mainwindow/MainMenu.h"

#include <QMenuBar>

namespace quenlark {

QMenuBar* MainMenu::buildMainMenu()
{
    auto* bar = new QMenuBar;
    bar->setObjectName(QStringLiteral("MainMenu"));
    return bar;
}

} // namespace quenlark
