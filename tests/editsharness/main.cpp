// The mark-by-time dialog over the tree tests' database, for looking at (not shipped):
//   edits_harness [--dark] [--screenshot <file.png>]
// Under X: xvfb-run -a env QT_QPA_PLATFORM=xcb build/tests/edits/edits_harness --screenshot mark.png
#include "support/HarnessOptions.h"
#include "TreeFixture.h"

#include "edits/MarkWindow.h"
#include "toolkit/Appearance.h"

#include <QApplication>

using namespace quenlark;

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess();
    QApplication app(argc, argv);
    HarnessOptions options;
    options.process(app);
    if (options.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);

    tree_test::TreeProfile tree;
    MarkWindow::registerStoryboard();
    const auto window = WindowFactory::instantiate(QStringLiteral("MarkWindow"), QStringLiteral("MarkWindow"));
    window->showWindow();
    options.grabAfter(window->window(), 500);
    return app.exec();
}
