// Shows one of the small windows for a look or a screenshot:
//
//   extras_harness --window update|download|qr|guide|welcome [--page <n>] [--dark] [--screenshot <file.png>]
//
// The download window shows a transfer stalled half-way; the welcome wizard shows page n. The
// release notes and the guide come from a small local site standing in for the maker's.
//
// Screenshots under X (light and dark):
//   xvfb-run -a -s "-screen 0 1600x1000x24" env QT_QPA_PLATFORM=xcb
//       build/tests/extras/extras_harness --window update [--dark] --screenshot update.png

#include "support/HarnessOptions.h"
#include "extras/DownloadController.h"
#include "extras/DownloadManager.h"
#include "extras/DownloadWindow.h"
#include "extras/GuideWindow.h"
#include "extras/QRController.h"
#include "extras/QRImage.h"
#include "extras/QRWindow.h"
#include "extras/UpdateWindow.h"
#include "extras/WelcomeController.h"
#include "extras/WelcomeWindow.h"
#include "shared/Settings.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Links.h>
#include <common/Store.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

using namespace quenlark;

namespace {

// What the maker's release notes and guide look like, in either appearance.
QByteArray page(const QByteArray& body)
{
    return "<!doctype html><html><head><meta charset=\"utf-8\"><style>"
           ":root{color-scheme:light dark}"
           "body{font-family:sans-serif;font-size:13px;line-height:1.45;margin:14px 16px;color:#222;background:#fff}"
           "@media (prefers-color-scheme:dark){body{color:#ddd;background:#1f1f1f}h2{color:#fff}}"
           "h2{font-size:15px;margin:0 0 4px}p.date{color:#888;margin:0 0 8px}ul{padding-left:20px;margin:0 0 14px}"
           "</style></head><body>"
           + body + "</body></html>";
}

const QByteArray changelog = page(
    "<h2>Quenlark 1.5.0</h2><p class=\"date\">October 2024</p><ul>"
    "<li>Backups restore into any installation and never change anything when they fail.</li>"
    "<li>The feedback form keeps your message when it cannot be sent.</li>"
    "<li>The release download checks its checksum.</li></ul>"
    "<h2>Quenlark 1.4.12</h2><p class=\"date\">August 2024</p><ul>"
    "<li>Faster start with large subscription lists.</li><li>Fixes for the three-column layout.</li></ul>");

const QByteArray guide = page(
    "<h2 id=\"signIn\">Signing in</h2><ul>"
    "<li>Choose <b>Sign in with Google</b> in the sign-in window.</li>"
    "<li>Your browser opens Google's consent page; pick the account whose subscriptions you want.</li>"
    "<li>Allow Quenlark to view your YouTube account (read only).</li>"
    "<li>Return to Quenlark: the first download starts on its own.</li></ul>"
    "<h2>If the browser does not open</h2><ul><li>Copy the address shown in the sign-in window into your browser.</li></ul>");

} // namespace

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess();
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(resources);
    const QCommandLineOption windowOption(QStringLiteral("window"), QStringLiteral("update, download, qr, guide or welcome."), QStringLiteral("name"));
    const QCommandLineOption page(QStringLiteral("page"), QStringLiteral("The wizard's page."), QStringLiteral("n"));
    HarnessOptions parser({windowOption, page});
    parser.process(app);

    TempProfile profile;
    registerDefaultSettings();
    const QString name = parser.value(windowOption);
    // Nothing leaves this machine: the release download waits on a closed port; the pages come
    // from a loopback server.
    LoopbackServer site;
    site.route(QStringLiteral("/changelog.html"), LoopbackServer::Response::ok(changelog, "text/html; charset=utf-8"));
    site.route(QStringLiteral("/guide.html/"), LoopbackServer::Response::ok(guide, "text/html; charset=utf-8"));
    const bool pages = name == QLatin1String("update") || name == QLatin1String("guide");
    Common::Store::setValue(Common::Links::baseAddressKey, pages ? site.base() : QStringLiteral("https://127.0.0.1:9"));
    AppearanceService::shared().setMode(parser.dark() ? AppearanceMode::dark : AppearanceMode::light);
    UpdateWindow::registerStoryboard();
    DownloadWindow::registerStoryboard();
    QRWindow::registerStoryboard();
    WelcomeWindow::registerStoryboard();
    GuideWindow::registerStoryboard();

    const QHash<QString, QString> storyboards = {{"update", "UpdateWindow"}, {"download", "DownloadWindow"}, {"qr", "QRWindow"},
                                                 {"guide", "GuideWindow"}, {"welcome", "WelcomeWindow"}};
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
    // A web page needs its engine started and the page drawn.
    parser.grabAfter(window, pages ? 5000 : 1500);
    return app.exec();
}
