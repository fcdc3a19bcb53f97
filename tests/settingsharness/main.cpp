// Shows the settings window in a fresh profile and grabs every pane, scrolled to the top of the
// column as a section choice does, in the light and then the dark appearance.
//
//   settings_harness [--shots <folder>]
//
// With --shots the files are <folder>/<light|dark>-<nn>-<pane>.png and the harness quits;
// without it the window stays open.

#include "settings/SettingsController.h"
#include "settings/SettingsPaneController.h"
#include "settings/SettingsWindow.h"
#include "shared/Settings.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>

using namespace quenlark;

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark settings harness"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption shots(QStringLiteral("shots"), QStringLiteral("Grab every pane into <folder> and quit."),
                                   QStringLiteral("folder"));
    parser.addOption(shots);
    parser.process(app);

    TempProfile profile;
    registerDefaultSettings();
    SettingsWindow::registerStoryboard();
    auto controller = WindowFactory::instantiate(QStringLiteral("SettingsWindow"), QStringLiteral("SettingsWindow"));
    Window* window = controller->window();
    auto* content = static_cast<SettingsController*>(window->contentViewController());
    controller->showWindow();
    if (!parser.isSet(shots))
        return app.exec();

    const QString folder = parser.value(shots);
    QDir().mkpath(folder);
    QTimer::singleShot(300, window, [&] {
        for (const char* look : {"light", "dark"}) {
            AppearanceService::shared().setMode(qstrcmp(look, "dark") == 0 ? AppearanceMode::dark : AppearanceMode::light);
            AppearanceChangeable::notifyAll();
            const QList<SettingsPaneBase*> panes = content->settingsPane->panes();
            for (int index = 0; index < panes.size(); ++index) {
                content->settingsPane->scrollToPane(panes.at(index)->id);
                QApplication::processEvents();
                const QString name = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(folder, QLatin1String(look))
                                         .arg(index + 1, 2, 10, QLatin1Char('0'))
                                         .arg(settingsRawValue(panes.at(index)->id));
                window->grab().save(name);
            }
        }
        QApplication::quit();
    });
    return app.exec();
}
