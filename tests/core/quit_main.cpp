// The application as it starts, quit from its own event loop once it runs: the process must then
// end cleanly, its shared services gone before the registries they leave at destruction.
#include "core/AppDelegate.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QTimer::singleShot(500, &application, &QCoreApplication::quit);
    return quenlark::runApplication(application);
}
