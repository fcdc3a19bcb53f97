// The mark-by-time dialog over the tree tests' database, for looking at (not shipped):
//   edits_harness [--dark] [--screenshot <file.png>]
// Under X: xvfb-run -a env QT_QPA_PLATFORM=xcb build/tests/edits/edits_harness --screenshot mark.png
#include "TreeFixture.h"

#include "edits/MarkWindow.h"
#include "toolkit/Appearance.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

using namespace quenlark;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Grab the dialog into <file> and quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Use the dark appearance."));
    parser.addOptions({screenshot, dark});
    parser.addHelpOption();
    parser.process(app);
    if (parser.isSet(dark))
        AppearanceService::shared().setMode(AppearanceMode::dark);

    tree_test::TreeProfile tree;
    MarkWindow::registerStoryboard();
    const auto window = WindowFactory::instantiate(QStringLiteral("MarkWindow"), QStringLiteral("MarkWindow"));
    window->showWindow();
    if (parser.isSet(screenshot)) {
        const QString file = parser.value(screenshot);
        QTimer::singleShot(500, &app, [&] { app.exit(window->window()->grab().save(file) ? 0 : 1); });
    }
    return app.exec();
}
