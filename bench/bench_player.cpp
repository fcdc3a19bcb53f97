// A tab's player: how long a new player takes until its watch page has finished loading, and
// how much memory the process and its engine processes hold with one player loaded. The page
// comes from a loopback server under YouTube's real host name, through the tests' CONNECT proxy.
#include "Figures.h"

#include "shared/Settings.h"
#include "player/PlayerView.h"
#include "player/WebView.h"
#include "support/ConnectProxy.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <common/YouTube.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

const QByteArray watchPage = "<!doctype html><html><head><title>Watch</title></head><body>"
                             "<video width=\"640\" height=\"360\"></video><p>A local watch page.</p></body></html>";

std::vector<double> samples;
bool complete = true;

// Whether the player's load finished well, waiting at most 30 seconds.
bool loadFinished(quenlark::WebView* view)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

// A new player of one video, shown, until its page has finished loading.
std::unique_ptr<quenlark::PlayerView> loadOnce(double* ms)
{
    const QString id = QStringLiteral("AAAAAAAAAAA");
    std::unique_ptr<quenlark::PlayerView> player;
    bool ok = false;
    *ms = milliseconds([&] {
        player = std::make_unique<quenlark::PlayerView>(QStringLiteral("UCbench"), id, Common::YouTube::videoURLString(id));
        player->resize(1000, 700);
        player->show();
        player->webView->load();
        ok = loadFinished(player->webView);
    });
    complete = complete && ok;
    return player;
}

void BM_FirstLoad(benchmark::State& state)
{
    for (auto _ : state) {
        double ms = 0;
        loadOnce(&ms);
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
BENCHMARK(BM_FirstLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The resident memory of a process, from /proc, in kB; 0 when it is gone.
double residentKB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

// This process and every engine process below it.
double residentMB()
{
    QHash<QString, QString> parents;
    QHash<QString, QString> names;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parents.insert(pid, QString::fromLatin1(line.mid(5).trimmed()));
            else if (line.startsWith("Name:"))
                names.insert(pid, QString::fromLatin1(line.mid(5).trimmed()));
        }
    }
    const QString self = QString::number(::getpid());
    double kB = residentKB(self);
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        if (!names.value(it.key()).startsWith(QLatin1String("QtWebEngineProc")))
            continue;
        for (QString up = it.value(); !up.isEmpty() && up != QLatin1String("0"); up = parents.value(up)) {
            if (up == self) {
                kB += residentKB(it.key());
                break;
            }
        }
    }
    return kB / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    TempProfile::isolateProcess();
    ConnectProxy::prepareProcess();
    QApplication application(argc, argv);
    quenlark::registerDefaultSettings();
    LoopbackServer server;
    server.route(QStringLiteral("/watch"), LoopbackServer::Response::ok(watchPage, "text/html"));
    ConnectProxy proxy(server.port());

    // The engine's start and its first render process come with the first player only.
    double cold = 0;
    loadOnce(&cold);
    printf("first player of the process: %.0f ms\n", cold);
    samples.clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double ms = 0;
    const auto loaded = loadOnce(&ms);
    // Let the engine settle before its memory is read.
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    const double rss = residentMB();

    if (!complete || samples.empty()) {
        fprintf(stderr, "bench_player: a watch page did not finish loading\n");
        return 1;
    }
    figure(QStringLiteral("player_first_load_ms"), median(samples), QStringLiteral("ms"));
    figure(QStringLiteral("player_rss_mb"), rss, QStringLiteral("MB"));
    return 0;
}
