// Settings are read at the moment of use, often per drawn row: a read must stay cheap.
#include "Figures.h"

#include <common/Store.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

// Times one settings read twice over: in a Google Benchmark loop here, and in a plain loop in
// main() that yields the store_read_ns figure. main() first points the store at a temporary file
// and registers the key's default, which both loops rely on.
static void BM_StoreValueRead(benchmark::State& state)
{
    Common::StoreValue<bool> value(QStringLiteral("showChannelActivity"));
    for (auto _ : state)
        benchmark::DoNotOptimize(value.wrappedValue());
}
BENCHMARK(BM_StoreValueRead);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Common::Store::reset(dir.path() + "/settings.ini");
    Common::Store::registerDefaults({{QStringLiteral("showChannelActivity"), true}});
    // Stores a different key, so the one being timed has only its registered default.
    Common::StoreValue<int>(QStringLiteral("channelActivityValue")) = 3;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Common::StoreValue<bool> value(QStringLiteral("showChannelActivity"));
    constexpr int reads = 200000;
    const auto start = std::chrono::steady_clock::now();
    bool sink = false;
    // XOR makes sink depend on each read, so the compiler can't drop them.
    for (int i = 0; i < reads; ++i)
        sink ^= value.wrappedValue();
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    benchmark::DoNotOptimize(sink);
    // For example, 20 ms for the 200,000 reads gives 100 ns.
    figure(QStringLiteral("store_read_ns"), elapsed.count() / reads, QStringLiteral("ns"));
    return 0;
}
