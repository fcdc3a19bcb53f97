/*
 * Runs store calls against an SQLite database and counts rows to see what was kept and what was
 * undone. A new profile with one channel and one video is set up before each test and dropped
 * after it, so the expected counts start from the same rows. Tests that span several calls take
 * the connection first and open a transaction on it; the stores then join in without being handed
 * either.
 */
#include "DataFixture.h"

#include <common/Exception.h>
#include <data/sqlite/Transaction.h>

#include <QtTest>

using Common::Identifier;

// Store calls made inside one outer transaction become a single unit: the stores' own
// transactions turn into savepoints.
class tst_Transaction : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void outerTransactionJoinsStores_data();
    void outerTransactionJoinsStores();
    void failedInnerCallUndoesOnlyItself();
    void standaloneCallsStillCommit();
    void pinKeepsCallsOnItsConnection();

private:
    std::unique_ptr<DataProfile> db;
};

void tst_Transaction::init()
{
    db = std::make_unique<DataProfile>();
    db->repository.channels.insert({channel("c-old", Identifier::empty, "Old")});
    db->repository.videos.insert({video("v-old", "c-old", "Old video", 1)});
}

void tst_Transaction::cleanup()
{
    db.reset();
}

void tst_Transaction::outerTransactionJoinsStores_data()
{
    QTest::addColumn<bool>("fail");
    QTest::newRow("all succeed") << false;
    QTest::newRow("the last call fails") << true;
}

void tst_Transaction::outerTransactionJoinsStores()
{
    QFETCH(bool, fail);
    const Data::Repository& r = db->repository;
    // The refused call is the last of four, so three calls have already done their work when the
    // exception comes.
    if (fail)
        injectFailure("channels", "DELETE", "OLD.id = 'c-old'");

    bool thrown = false;
    try {
        auto connection = Data::Database::connection();
        // Declared after the connection, so it is destroyed before it. When a call throws, both
        // are gone by the time the catch body runs, and the uncommitted work has been rolled back.
        Data::Sqlite::Transaction transaction(*connection);
        QVERIFY(!transaction.isNested());
        r.channels.insert({channel("c-new", Identifier::empty, "New")});
        r.metadata.insert(QList<Data::ChannelMetadata>{{"c-new", "about"}});
        r.videos.erase({"c-old"});
        r.channels.erase({"c-old"});
        transaction.commit();
    } catch (const Common::Exception&) {
        thrown = true;
    }
    QCOMPARE(thrown, fail);
    // A transaction left open here would silently take in later calls, which would then be lost or
    // kept with it.
    QVERIFY(!Data::Database::connection()->inTransaction());

    // Either every call's work is there or none of it.
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id = 'c-new'"), fail ? 0 : 1);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata WHERE id = 'c-new'"), fail ? 0 : 1);
    QCOMPARE(scalar("SELECT count(*) FROM videos WHERE id = 'v-old'"), fail ? 1 : 0);
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id = 'c-old'"), fail ? 1 : 0);
}

void tst_Transaction::failedInnerCallUndoesOnlyItself()
{
    const Data::Repository& r = db->repository;
    injectFailure("videos", "INSERT", "NEW.id = 'v-bad'");
    {
        auto connection = Data::Database::connection();
        Data::Sqlite::Transaction transaction(*connection);
        r.channels.insert({channel("c-new", Identifier::empty, "New")});
        // The first video goes in before the second fails: the store's savepoint takes it back.
        QVERIFY_THROWS_EXCEPTION(Common::Exception,
                                 r.videos.insert({video("v-good", "c-new", "Good", 2), video("v-bad", "c-new", "Bad", 3)}));
        // The caught failure ended only the savepoint. The outer transaction is still open and can
        // commit c-new.
        QVERIFY(connection->inTransaction());
        transaction.commit();
    }
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id = 'c-new'"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM videos WHERE channel_id = 'c-new'"), 0);
}

void tst_Transaction::standaloneCallsStillCommit()
{
    // With nothing around it, the store's own transaction is the outermost one and has to commit
    // by itself: c-old plus c-new gives 2.
    db->repository.channels.insert({channel("c-new", Identifier::empty, "New")});
    QVERIFY(!Data::Database::connection()->inTransaction());
    QCOMPARE(scalar("SELECT count(*) FROM channels"), 2);
}

// A pinned connection keeps the thread's calls while the database is closed and another file
// opened, so one transaction's calls never end up in two files; after the pin the calls go to
// the file open now.
void tst_Transaction::pinKeepsCallsOnItsConnection()
{
    const Data::Repository& r = db->repository;
    const QString other = db->profile.dataFolder() + "/other.sqlite";
    {
        // On leaving the block the transaction ends first, then the pin, then this handle, so the
        // pin is still in force while the transaction finishes.
        auto connection = Data::Database::connection();
        const Data::Database::Pin pin(connection);
        Data::Sqlite::Transaction transaction(*connection);
        r.channels.insert({channel("c-new", Identifier::empty, "New")});
        Data::Database::close();
        Data::Database::open(other);
        r.metadata.insert(QList<Data::ChannelMetadata>{{"c-new", "about"}});
        // The 2 are c-old and c-new. They can come only from the first file, as the one opened
        // meanwhile has no channels.
        QCOMPARE(scalar("SELECT count(*) FROM channels"), 2);
        transaction.commit();
    }
    // The pin is gone, so this reaches other.sqlite; without its tables the two counts below could
    // not be read.
    Data::Database::createTables();
    QCOMPARE(scalar("SELECT count(*) FROM channels"), 0);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata"), 0);

    // Back in the first file both rows are there, although it was closed between the two inserts
    // and the commit came later.
    Data::Database::open(db->path);
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id = 'c-new'"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM channel_metadata WHERE id = 'c-new'"), 1);
}

QTEST_GUILESS_MAIN(tst_Transaction)

#include "tst_Transaction.moc"
