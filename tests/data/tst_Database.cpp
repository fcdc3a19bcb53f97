/*
 * Checks the life of the database file: opening, refusing, versioning, switching, closing, use
 * from several threads, and cleanup. The open database is one state shared by the whole process
 * through the static functions of Data::Database, while each thread gets a connection of its own.
 * The usual order is to open a file, create tables and indexes, and then use a Data::Repository;
 * some tests leave out or repeat a step on purpose. Whatever a test opens is closed by hand or
 * through DataProfile, as later tests expect nothing open.
 */
#include "DataFixture.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <data/sqlite/Connection.h>

#include <QThreadPool>
#include <QtTest>
#include <atomic>
#include <thread>

using Common::Identifier;

class tst_Database : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openCreatesFolderAndFileInWal();
    void openRefusesWhatIsNoDatabase_data();
    void openRefusesWhatIsNoDatabase();
    void callsWithoutDatabaseThrow();
    void createTablesKeepsDataAndRefusesNewerFiles();
    void refusedNewerFileIsLeftAsItWas();
    void reopenSwitchesFiles();
    void connectionPerThread();
    void readsWhileBackgroundThreadsWrite();
    void closeLeavesNoConnectionBehind();
    void bigWritesAreFoldedIntoTheFile();
    void cleanupDropsOrphanMetadata();
};

void tst_Database::openCreatesFolderAndFileInWal()
{
    TempProfile profile;
    const QString path = profile.dataFolder() + "/deep/er/user.sqlite";
    Data::Database::open(path);
    QVERIFY(Data::Database::isOpen());
    QCOMPARE(Data::Database::path(), path);
    QCOMPARE(Data::Database::version(), 0);
    Data::Database::createTables();
    Data::Database::createIndexes();
    QCOMPARE(Data::Database::version(), Data::Database::currentVersion());
    QVERIFY(QFile::exists(path));
    auto connection = Data::Database::connection();
    auto mode = connection->prepare("PRAGMA journal_mode");
    QVERIFY(mode.step());
    QCOMPARE(mode.text(0), QStringLiteral("wal"));
    Data::Database::close();
    QVERIFY(!Data::Database::isOpen());
}

void tst_Database::openRefusesWhatIsNoDatabase_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("text file") << "text";
    QTest::newRow("no path") << "empty";
}

void tst_Database::openRefusesWhatIsNoDatabase()
{
    QFETCH(QString, kind);
    TempProfile profile;
    QString path = profile.dataFolder() + "/target";
    if (kind == "folder")
        QDir().mkpath(path);
    if (kind == "text") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // SQLite reads a file only when it is first used, so a bare open wouldn't notice these
        // 4096 bytes of x. open() must touch the content to refuse them.
        file.write(QByteArray(4096, 'x'));
    }
    // SQLite takes an empty file name as a request for a temporary database, so the refusal has to
    // come from open() itself.
    if (kind == "empty")
        path.clear();
    try {
        Data::Database::open(path);
        QFAIL("open() accepted it");
    } catch (const Common::Exception& error) {
        QVERIFY2(error.message().startsWith("Cannot open the database"), qPrintable(error.message()));
        QVERIFY2(error.message().contains(path), qPrintable(error.message()));
    }
    QVERIFY(!Data::Database::isOpen());
}

void tst_Database::callsWithoutDatabaseThrow()
{
    TempProfile profile;
    Data::Repository repository;
    try {
        repository.channels.get(0, 0);
        QFAIL("no exception");
    } catch (const Common::Exception& error) {
        QCOMPARE(error.message(), QStringLiteral("Reading the channels failed: No database is open"));
        QCOMPARE(error.file(), QStringLiteral("Data/Channels"));
    }
    QVERIFY_THROWS_EXCEPTION(Common::Exception, Data::Database::createTables());
    QVERIFY_THROWS_EXCEPTION(Common::Exception, repository.videos.insert({video("v", "c", "t", 0)}));
    QVERIFY(!repository.folders.hasSubFolder());
}

void tst_Database::createTablesKeepsDataAndRefusesNewerFiles()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One")});
    Data::Database::createTables();
    Data::Database::createIndexes();
    QCOMPARE(db.repository.channels.get(0, 0).size(), 1);

    // One above the current version stands for a file written by a newer program. createTables()
    // must name that number in its error, and the refusal leaves the database open, so the channel
    // can still be read.
    sql("PRAGMA user_version = " + QByteArray::number(Data::Database::currentVersion() + 1));
    try {
        Data::Database::createTables();
        QFAIL("a newer file was accepted");
    } catch (const Common::Exception& error) {
        QVERIFY2(error.message().contains(QString::number(Data::Database::currentVersion() + 1)), qPrintable(error.message()));
    }
    QCOMPARE(db.repository.channels.get(0, 0).size(), 1);
}

// Written by a newer version, in the rollback journal: refusing it must not write to it, and
// switching it to WAL would.
void tst_Database::refusedNewerFileIsLeftAsItWas()
{
    TempProfile profile;
    const QString path = profile.dataFolder() + "/newer.sqlite";
    {
        // The block ends the writer's connection before the bytes are read, so the snapshot is the
        // finished file with nothing pending.
        Data::Sqlite::Connection writer(path);
        writer.execute("PRAGMA journal_mode = DELETE; CREATE TABLE later (x); INSERT INTO later VALUES (1);"
                       "PRAGMA user_version = " + QByteArray::number(Data::Database::currentVersion() + 1));
    }
    const auto contents = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray before = contents();
    QVERIFY(!before.isEmpty());

    Data::Database::open(path);
    QVERIFY_THROWS_EXCEPTION(Common::Exception, Data::Database::createTables());
    // Another thread's first call opens a connection of its own.
    std::thread([] { Data::Database::version(); }).join();
    // Close first, so that a change still held in a log would reach the file and show in the
    // comparison. Turning on WAL alone rewrites bytes in the file header.
    Data::Database::close();

    QCOMPARE(contents(), before);
    QVERIFY(!QFile::exists(path + "-wal"));
}

void tst_Database::reopenSwitchesFiles()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One")});
    const QString other = db.profile.dataFolder() + "/other.sqlite";
    // open() without close() replaces the current file, for the existing repository object as
    // well. The tables are made here because the file is new; going back to db.path needs no such
    // step, as they are already in it.
    Data::Database::open(other);
    Data::Database::createTables();
    QVERIFY(db.repository.channels.get(0, 0).isEmpty());
    Data::Database::open(db.path);
    QCOMPARE(idsOf(db.repository.channels.get(0, 0)), QStringList{"c1"});
}

void tst_Database::connectionPerThread()
{
    DataProfile db;
    auto main = Data::Database::connection();
    QCOMPARE(Data::Database::connection(), main);
    // Both pointers are held, so both connections still exist when compared and can't share an
    // address by reuse after the thread ends.
    std::shared_ptr<Data::Sqlite::Connection> other;
    std::thread([&] { other = Data::Database::connection(); }).join();
    QVERIFY(other);
    QVERIFY(other != main);
}

void tst_Database::readsWhileBackgroundThreadsWrite()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One"), channel("c2", Identifier::empty, "Two")});
    std::atomic<bool> stop = false;
    std::atomic<int> batches = 0;
    QStringList failures;
    std::mutex failuresLock;
    // Two writers contend for the write lock with long transactions; the main thread reads.
    auto writer = [&](const QString& prefix) {
        try {
            // stop is looked at only between batches, and batches is raised after both writes.
            // Unless a write throws, a batch once begun is finished and counted, which makes the
            // last check exact: 6 batches give 12000 videos, as prefix, batch and i make each id
            // unique.
            for (int batch = 0; !stop; ++batch) {
                QList<Data::Video> videos;
                for (int i = 0; i < 2000; ++i)
                    videos.append(video(QStringLiteral("%1-%2-%3").arg(prefix).arg(batch).arg(i), i % 2 ? "c1" : "c2", "title", i));
                db.repository.videos.insert(videos);
                db.repository.videos.setWatchedChannels(true, {"c1"});
                ++batches;
            }
        } catch (const Common::Exception& error) {
            std::lock_guard lock(failuresLock);
            failures.append(error.message());
        }
    };
    std::thread first(writer, QStringLiteral("a"));
    std::thread second(writer, QStringLiteral("b"));
    int reads = 0;
    QElapsedTimer timer;
    timer.start();
    try {
        // Reads for at least 1.5 seconds and until six batches are done. The 20 second limit ends
        // the loop if the writers have failed and the count no longer rises.
        while (timer.elapsed() < 1500 || batches < 6) {
            db.repository.videos.getChannels({"c1", "c2"}, 2, 2);
            db.repository.channels.get(1, 2);
            ++reads;
            if (timer.elapsed() > 20000)
                break;
        }
    } catch (const Common::Exception& error) {
        failures.append("main: " + error.message());
    }
    // Placed after the try block, so the writers are stopped and joined even after a failed read;
    // destroying a joinable std::thread would end the program. The checks follow the joins for the
    // same reason, as a failed QVERIFY returns at once.
    stop = true;
    first.join();
    second.join();
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));
    QVERIFY(batches >= 6);
    QVERIFY(reads > 0);
    QCOMPARE(scalar("SELECT count(*) FROM videos"), qint64(batches) * 2000);
}

void tst_Database::closeLeavesNoConnectionBehind()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One")});
    // A pool thread that stays alive keeps its connection until close().
    std::atomic<bool> done = false;
    std::atomic<bool> release = false;
    std::thread worker([&] {
        db.repository.videos.insert({video("v1", "c1", "t", 1)});
        done = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        try {
            db.repository.videos.get(0, 0);
        } catch (const Common::Exception&) {
            done = false; // closed: the call is refused instead of reaching a stale file
        }
    });
    while (!done)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVERIFY(QFile::exists(db.path + "-wal"));
    // Called on the main thread, yet it has to end the waiting worker's connection too, or the log
    // would remain.
    Data::Database::close();
    // The last connection to close folds the log back and removes it.
    QVERIFY(!QFile::exists(db.path + "-wal"));
    release = true;
    worker.join();
    // done was true before the close, so false here proves that the worker's later read threw.
    QVERIFY(!done);
    Data::Database::open(db.path);
    QCOMPARE(idsOf(db.repository.videos.get(0, 0)), QStringList{"v1"});
}

// A write that fills the log is folded back into the file after its commit, with no one
// asking for it, and the log starts over instead of growing with every bulk write.
void tst_Database::bigWritesAreFoldedIntoTheFile()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One")});
    const QString title(4000, QLatin1Char('t'));
    for (int round = 0; round < 2; ++round) {
        QList<Data::Video> videos;
        for (int i = 0; i < 1500; ++i)
            videos.append(video(QStringLiteral("v%1-%2").arg(round).arg(i), "c1", title, i));
        db.repository.videos.insert(videos);
        // The folding runs on the global thread pool, so the file size is settled only once the
        // pool is idle.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        // In WAL mode a commit goes to the log, and the main file grows only when the log is
        // folded back. Each round adds 1500 titles of 4000 bytes, so the file must exceed 6000000
        // bytes after the first and 12000000 after the second.
        QVERIFY2(QFileInfo(db.path).size() > (round + 1) * 1500 * 4000, qPrintable(QString::number(QFileInfo(db.path).size())));
    }
    // The second write reused the log the first one filled.
    QVERIFY2(QFileInfo(db.path + "-wal").size() < 3 * 1500 * 4000, qPrintable(QString::number(QFileInfo(db.path + "-wal").size())));
}

void tst_Database::cleanupDropsOrphanMetadata()
{
    DataProfile db;
    db.repository.channels.insert({channel("c1", Identifier::empty, "One")});
    db.repository.videos.insert({video("v1", "c1", "t", 1)});
    // Metadata can be stored for ids that have no channel or video, which is how the orphans for
    // this test come about.
    db.repository.metadata.insert(QList<Data::ChannelMetadata>{{"c1", "kept"}, {"gone", "orphan"}});
    db.repository.metadata.insert(QList<Data::VideoMetadata>{{"v1", "kept", {"a"}}, {"v-gone", "orphan", {"b"}}});
    Data::Cleanup::run();
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata WHERE id = 'c1'"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM video_metadata WHERE id = 'v1'"), 1);

    // In the background, and harmless when nothing is open.
    Data::Database::close();
    // start() queues its work on the global pool, hence the wait. Later the destructor of db calls
    // close() a second time, so closing with nothing open has to be allowed.
    Data::Cleanup::start();
    QVERIFY(QThreadPool::globalInstance()->waitForDone(5000));
}

QTEST_GUILESS_MAIN(tst_Database)
#include "tst_Database.moc"
