// Restoring a session of 30 tabs: how long until the selected tab's watch page has loaded, and
// how much memory the process and its engine processes hold then (the other tabs have no player
// until they are first selected). The pages come from a loopback server under YouTube's real
// host name, through the tests' CONNECT proxy.
#include "Figures.h"
#include "LocalWatchPage.h"

#include "shared/Settings.h"
#include "player/PlayerView.h"
#include "player/TabBar.h"
#include "player/TabView.h"
#include "player/WebView.h"

#include <common/FileSystem.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int tabCount = 30;

std::vector<double> samples;
bool complete = true;

void writeSession()
{
    QJsonArray saved;
    for (int i = 0; i < tabCount; ++i)
        saved.append(quenlark::TabObj{QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0')), QStringLiteral("UCbench"),
                                      QStringLiteral("Video %1").arg(i)}
                         .toJson());
    QDir().mkpath(Common::FileSystem::userFolder());
    QFile file(Common::FileSystem::tabs());
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(saved).toJson(QJsonDocument::Compact));
}

// A new pane, shown, restoring the session until the selected tab's page has loaded.
std::unique_ptr<quenlark::TabView> restoreOnce(double* ms)
{
    auto tabView = std::make_unique<quenlark::TabView>();
    tabView->resize(1000, 700);
    tabView->show();
    bool ok = false;
    *ms = milliseconds([&] {
        tabView->restoreSession();
        quenlark::PlayerView* shown = tabView->currentPlayerView();
        ok = shown && tabView->tabBar->tabs().size() == tabCount && loadFinished(shown->webView);
    });
    complete = complete && ok;
    return tabView;
}

void BM_Restore30(benchmark::State& state)
{
    timeRounds(state, samples, [] {
        double ms = 0;
        restoreOnce(&ms);
        return ms;
    });
}
BENCHMARK(BM_Restore30)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepareEngineProcess();
    QApplication application(argc, argv);
    quenlark::registerDefaultSettings();
    Common::FileSystem::setUser(QStringLiteral("bench"));
    LocalWatchPage watchPage;
    writeSession();

    // The engine's start and its first render process come with the first restore only.
    double cold = 0;
    restoreOnce(&cold);
    printf("first restore of the process: %.0f ms\n", cold);
    samples.clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    double ms = 0;
    const auto restored = restoreOnce(&ms);
    const double rss = settledResidentMB();

    if (!complete || samples.empty()) {
        fprintf(stderr, "bench_tabs: the selected tab's page did not finish loading\n");
        return 1;
    }
    figure(QStringLiteral("tabs_restore_30_ms"), median(samples), QStringLiteral("ms"));
    figure(QStringLiteral("tabs_restore_30_rss_mb"), rss, QStringLiteral("MB"));
    return 0;
}
