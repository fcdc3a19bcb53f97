// Shows the create or the rename dialog over the tree tests' fixture database, for looking at
// (not shipped):
//
//   category_harness create|rename [--dark] [--screenshot <file.png>]
//
// With --screenshot the dialog is grabbed into the file once it is shown, and the harness quits.

#include "TreeFixture.h"

#include "edits/CreateController.h"
#include "edits/CreateWindow.h"
#include "edits/RenameController.h"
#include "edits/RenameWindow.h"
#include "support/HarnessOptions.h"
#include "toolkit/Appearance.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Container.h>
#include <data/Repository.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTimer>
#include <cstdio>

using namespace quenlark;
using namespace tree_test;

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark category harness"));

    HarnessOptions options;
    options.process(app);
    const QStringList rest = app.arguments().mid(1).filter(QRegularExpression(QStringLiteral("^(create|rename)$")));
    const bool rename = rest.contains(QStringLiteral("rename"));
    if (rest.isEmpty()) {
        std::fputs("category_harness create|rename [--dark] [--screenshot <file.png>]\n", stderr);
        return 2;
    }

    TreeProfile profile;
    if (options.dark())
        AppearanceService::shared().setMode(AppearanceMode::dark);
    const std::optional<Data::Folder> folder = Common::Container::resolve<Data::Repository>().folders.get(ids::music);

    CreateWindow::registerStoryboard();
    RenameWindow::registerStoryboard();
    const QString name = rename ? QStringLiteral("RenameWindow") : QStringLiteral("CreateWindow");
    const auto controller = WindowFactory::instantiate(name, name);
    Window* window = controller->window();
    if (auto* dialog = dynamic_cast<RenameController*>(window->contentViewController()))
        dialog->folder = folder;
    if (auto* dialog = dynamic_cast<CreateController*>(window->contentViewController()))
        dialog->folder = folder;
    window->show();

    options.grabAfter(window, 800);
    return app.exec();
}
