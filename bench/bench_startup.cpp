// Launch to the main window shown, for a signed-in user with a large database: what the main
// window's start-up measurement reports.
#include "DataGenerator.h"
#include "Figures.h"

#include "core/AppDelegate.h"
#include "core/LaunchTime.h"
#include "shared/Settings.h"
#include "core/Windows.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Store.h>
#include <common/Views.h>
#include <data/Database.h>
#include <data/Schema.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

std::vector<double> samples;
int expectedUnwatched = 0;
bool complete = true;

// One launch in this process: a fresh registry, the delegate, the launch sequence, then the
// event loop until the main window has measured its start-up.
double launchOnce()
{
    Common::Views::clear();
    Common::Container::reset();
    auto delegate = std::make_unique<quenlark::AppDelegate>();
    delegate->applicationDidFinishLaunching();
    QElapsedTimer guard;
    guard.start();
    while (!quenlark::startupTime() && guard.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double figure = quenlark::startupTime() ? double(*quenlark::startupTime()) : -1;
    // Only a launch that built the whole tree and showed the main window counts.
    auto& windows = Common::Container::resolve<quenlark::Windows>();
    if (!windows.mainWindow || Common::Container::resolve<Data::Schema>().videoCount() != expectedUnwatched)
        complete = false;

    Data::Database::close();
    delegate.reset();
    Common::Container::reset(); // the windows go with the registry
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return figure;
}

void BM_Launch(benchmark::State& state)
{
    for (auto _ : state) {
        const double ms = launchOnce();
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_Launch)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir profile;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        const QString folder = profile.path() + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(folder);
        qputenv(variable, QFile::encodeName(folder));
    }
    QApplication application(argc, argv);
    Common::Store::reset(profile.path() + "/settings.ini");

    Common::FileSystem::setUser(QStringLiteral("UCbench"));
    QElapsedTimer generation;
    generation.start();
    const GeneratedData data = generateDatabase(Common::FileSystem::database());
    Data::Database::close();
    Common::FileSystem::setUser(QStringLiteral("default"));
    expectedUnwatched = data.unwatched;
    printf("generated %d videos (%d unwatched) in %lld ms\n", data.videos, data.unwatched, generation.elapsed());
    quenlark::isUserLoggedIn = true;
    quenlark::user = QStringLiteral("UCbench");

    launchOnce(); // warms the file cache and the widget machinery
    samples.clear();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (!complete || samples.empty() || *std::min_element(samples.begin(), samples.end()) < 0) {
        fprintf(stderr, "bench_startup: a launch did not build the tree and show the main window\n");
        return 1;
    }
    std::sort(samples.begin(), samples.end());
    figure(QStringLiteral("startup_ms"), samples[samples.size() / 2], QStringLiteral("ms"));
    return 0;
}
