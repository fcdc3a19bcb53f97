// A tab's player: how long a new player takes until its watch page has finished loading, and
// how much memory the process and its engine processes hold with one player loaded. The page
// comes from a loopback server under YouTube's real host name, through the tests' CONNECT proxy.
#include "Figures.h"
#include "LocalWatchPage.h"

#include "shared/Settings.h"
#include "player/PlayerView.h"
#include "player/WebView.h"

#include <common/YouTube.h>

#include <QApplication>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::vector<double> samples;
bool complete = true;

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
    timeRounds(state, samples, [] {
        double ms = 0;
        loadOnce(&ms);
        return ms;
    });
}
BENCHMARK(BM_FirstLoad)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    prepareEngineProcess();
    QApplication application(argc, argv);
    quenlark::registerDefaultSettings();
    LocalWatchPage watchPage;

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
    const double rss = settledResidentMB();

    if (!complete || samples.empty()) {
        fprintf(stderr, "bench_player: a watch page did not finish loading\n");
        return 1;
    }
    figure(QStringLiteral("player_first_load_ms"), median(samples), QStringLiteral("ms"));
    figure(QStringLiteral("player_rss_mb"), rss, QStringLiteral("MB"));
    return 0;
}
