// Shows one of the small windows for a look or a screenshot:
//
//   extras_harness --window update|download|qr|welcome [--page <n>] [--dark] [--screenshot <file.png>]
//
// The download window shows a transfer stalled half-way; the welcome wizard shows page n.

#include "extras/DownloadController.h"
#include "extras/DownloadManager.h"
#include "extras/DownloadWindow.h"
#include "extras/QRController.h"
#include "extras/QRImage.h"
#include "extras/QRWindow.h"
#include "extras/UpdateWindow.h"
#include "extras/WelcomeController.h"
#include "extras/WelcomeWindow.h"
#include "shared/Settings.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Links.h>
#include <common/Store.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

using namespace quenlark;

int main(int argc, char** argv)
{
    TempProfile::isolateProcess();
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    QCommandLineParser parser;
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("update, download, qr or welcome."), QStringLiteral("name"));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("The wizard's page."), QStringLiteral("n"));
    const QCommandLineOption dark(QStringLiteral("dark"), QStringLiteral("Use the dark appearance."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), QStringLiteral("Grab into <file> and quit."), QStringLiteral("file"));
    parser.addOptions({windowOption, page, dark, screenshot});
    parser.process(app);

    TempProfile profile;
    registerDefaultSettings();
    // Nothing leaves this machine: the release download waits on a closed port.
    Common::Store::setValue(Common::Links::baseAddressKey, QStringLiteral("https://127.0.0.1:9"));
    AppearanceService::shared().setMode(parser.isSet(dark) ? AppearanceMode::dark : AppearanceMode::light);
    UpdateWindow::registerStoryboard();
    DownloadWindow::registerStoryboard();
    QRWindow::registerStoryboard();
    WelcomeWindow::registerStoryboard();

    const QString name = parser.value(windowOption);
    const QHash<QString, QString> storyboards = {{"update", "UpdateWindow"}, {"download", "DownloadWindow"}, {"qr", "QRWindow"}, {"welcome", "WelcomeWindow"}};
    auto controller = WindowFactory::instantiate(storyboards.value(name), storyboards.value(name));
    if (!controller)
        qFatal("no such window: %s", qPrintable(name));
    Window* window = controller->window();
    if (auto* qr = dynamic_cast<QRController*>(window->contentViewController())) {
        qr->view();
        qr->imageView->setPixmap(QPixmap::fromImage(generateQRImage(QStringLiteral("https://www.youtube.com/watch?v=dQw4w9WgXcQ"))));
    }
    if (auto* download = dynamic_cast<DownloadController*>(window->contentViewController())) {
        download->view();
        download->downloadManager->cancel();
        download->progressIndicator->setValue(50);
    }
    if (auto* welcome = dynamic_cast<WelcomeController*>(window->contentViewController())) {
        welcome->view();
        welcome->index = parser.value(page).toInt();
        welcome->showPage();
    }
    controller->showWindow();
    if (parser.isSet(screenshot)) {
        QTimer::singleShot(1500, &app, [&] {
            window->grab().save(parser.value(screenshot));
            app.quit();
        });
    }
    return app.exec();
}
