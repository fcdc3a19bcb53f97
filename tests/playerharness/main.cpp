// Shows one tab's web player with a local watch page, served by a loopback server under
// YouTube's real host name through the tests' CONNECT proxy.
//
//   player_harness [--screenshot <file.png>]
//
// With --screenshot the window is grabbed into the file once the page has loaded and drawn, and
// the harness quits. Under a virtual X server:
//   xvfb-run -a -s "-screen 0 1280x800x24" env QT_QPA_PLATFORM=xcb build/tests/player/player_harness --screenshot player.png

#include "shared/Settings.h"
#include "player/PlayerView.h"
#include "player/WebView.h"
#include "support/ConnectProxy.h"
#include "support/HarnessOptions.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <common/YouTube.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

using namespace quenlark;

int main(int argc, char** argv)
{
    HarnessOptions::prepareProcess(HarnessOptions::Engine::proxied);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quenlark player harness"));
    HarnessOptions options;
    options.process(app);

    QFile page(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../player/pages/harness.html"));
    if (!page.open(QIODevice::ReadOnly))
        qFatal("no page %s", qPrintable(page.fileName()));
    LoopbackServer server;
    server.route(QStringLiteral("/watch"), LoopbackServer::Response::ok(page.readAll(), "text/html"));
    ConnectProxy proxy(server.port());
    registerDefaultSettings();

    const QString id = QStringLiteral("AAAAAAAAAAA");
    PlayerView player(QStringLiteral("UCharness"), id, Common::YouTube::videoURLString(id));
    player.setWindowTitle(QStringLiteral("Quenlark player harness"));
    player.resize(960, 600);
    player.show();
    player.webView->load();

    bool loaded = false;
    QObject::connect(player.webView, &QWebEngineView::loadFinished, &app, [&](bool ok) {
        loaded = ok;
        if (!ok && options.screenshot()) {
            fprintf(stderr, "player_harness: the page did not load\n");
            app.exit(1);
        }
    });
    // The engine draws the page a moment after the load has finished.
    options.grabWhen(&player, [&] { return loaded; }, 1000, 60000);
    if (options.screenshot())
        QTimer::singleShot(30000, &app, [&] { app.exit(1); });
    return app.exec();
}
