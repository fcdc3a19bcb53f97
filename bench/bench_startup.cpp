// Launch to the main window shown, for a signed-in user with a large database: what the main
// window's start-up measurement reports, inside this process, and what a user waits for: a fresh
// process from its exec to the main window's first paint, with the database file in and out of
// the page cache.
#include "DataGenerator.h"
#include "Figures.h"
#include "PageCache.h"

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
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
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

// One fresh process of the application: milliseconds from its exec to the main window's first
// paint, or -1 when it did not show the whole tree.
double launchProcess(const QString& launcher)
{
    QProcess process;
    const auto exec = std::chrono::steady_clock::now().time_since_epoch();
    process.start(launcher, {QString::number(std::chrono::duration_cast<std::chrono::nanoseconds>(exec).count())});
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    }
    const QString output = QString::fromUtf8(process.readAllStandardOutput());
    const auto match = QRegularExpression(QStringLiteral("^startup ([0-9.]+) ms, (-?[0-9]+) unwatched$"),
                                          QRegularExpression::MultilineOption)
                           .match(output);
    if (process.exitCode() != 0 || !match.hasMatch() || match.captured(2).toInt() != expectedUnwatched) {
        fprintf(stderr, "bench_startup: the launch printed \"%s\" and exited with %d\n%s", qPrintable(output.trimmed()),
                process.exitCode(), process.readAllStandardError().constData());
        return -1;
    }
    return match.captured(1).toDouble();
}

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
    // Where the launched processes look for their settings.
    Common::Store::reset(profile.path() + "/XDG_CONFIG_HOME/Quenlark/settings.ini");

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

    // The start-up download would reach for the network; it starts only after the first paint.
    quenlark::autoStartupDownload = false;
    const QString launcher = QCoreApplication::applicationDirPath() + QStringLiteral("/quenlark_launch");
    launchProcess(launcher); // the executable and its libraries into the page cache
    std::vector<double> cold, warm;
    for (int i = 0; i < 7; ++i) {
        if (!evictDatabase(data.path))
            complete = false;
        cold.push_back(launchProcess(launcher));
        warm.push_back(launchProcess(launcher));
    }
    if (!complete || *std::min_element(cold.begin(), cold.end()) < 0 || *std::min_element(warm.begin(), warm.end()) < 0) {
        fprintf(stderr, "bench_startup: a launched process did not show the tree, or the database stayed cached\n");
        return 1;
    }
    figure(QStringLiteral("startup_cold_ms"), median(cold), QStringLiteral("ms"));
    figure(QStringLiteral("startup_warm_ms"), median(warm), QStringLiteral("ms"));
    return 0;
}
