// Backup and restore over the generated database (2,000 channels in 100 categories): making and
// encoding the backup document, and restoring it into the database it came from, which checks
// the whole file, moves every channel in one transaction, rebuilds the in-memory tree and
// reloads the mixed tree on screen.
#include "BenchHome.h"
#include "DataGenerator.h"
#include "Figures.h"

#include "extras/CreateBackup.h"
#include "extras/RestoreBackup.h"
#include "tree/MixedNodeController.h"

#include <data/Data.h>

#include <QApplication>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <vector>

using namespace quenlark;

namespace {

QByteArray backupBytes()
{
    return QString::fromUtf8(encode(CreateBackup::makeBackup())).toUtf8();
}

void BM_Backup(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(backupBytes());
}
BENCHMARK(BM_Backup)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Restore(benchmark::State& state)
{
    const QByteArray saved = backupBytes();
    for (auto _ : state)
        RestoreBackup::restore(saved);
}
BENCHMARK(BM_Restore)->Unit(benchmark::kMillisecond)->Iterations(3);

// The mixed tree the restore reloads, on screen as the user has it.
struct ShownTree {
    QWidget window;
    MixedNodeController* tree = new MixedNodeController;

    ShownTree()
    {
        window.resize(320, 900);
        tree->view()->setParent(&window);
        tree->view()->setGeometry(window.rect());
        window.show();
        QCoreApplication::processEvents();
    }
    ~ShownTree() { delete tree; }
};

} // namespace

int main(int argc, char** argv)
{
    GeneratedUserApp bench(argc, argv);
    const GeneratedData& generated = bench.data;

    const ShownTree shown;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    constexpr int rounds = 7;
    std::vector<double> backup, restore;
    QByteArray saved;
    for (int i = 0; i < rounds; ++i)
        backup.push_back(milliseconds([&] { saved = backupBytes(); }));
    const qsizetype records = decode(saved).records.size();
    for (int i = 0; i < rounds; ++i)
        restore.push_back(milliseconds([&] { RestoreBackup::restore(saved); }));
    if (records != generated.folders.size() + generated.channels.size())
        qWarning("the backup holds %lld records instead of %lld", qlonglong(records),
                 qlonglong(generated.folders.size() + generated.channels.size()));
    figure(QStringLiteral("backup_ms"), median(backup), QStringLiteral("ms"));
    figure(QStringLiteral("backup_bytes"), double(saved.size()), QStringLiteral("bytes"));
    figure(QStringLiteral("restore_ms"), median(restore), QStringLiteral("ms"));

    Data::Database::close();
    return 0;
}
