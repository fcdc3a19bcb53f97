#include "core/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Desktops match the windows to the installed entry, quenlark.desktop, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("quenlark"));
    return quenlark::runApplication(application);
}
