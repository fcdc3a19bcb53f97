#include "core/AppDelegate.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark"));
    QApplication::setDesktopFileName(QStringLiteral("quenlark"));

    quenlark::AppDelegate delegate;
    quenlark::appDelegate = &delegate;
    delegate.install(application);
    return application.exec();
}
