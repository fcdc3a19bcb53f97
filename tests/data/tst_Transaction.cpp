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
    if (fail)
        injectFailure("channels", "DELETE", "OLD.id = 'c-old'");

    bool thrown = false;
    try {
        auto connection = Data::Database::connection();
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
        QVERIFY(connection->inTransaction());
        transaction.commit();
    }
    QCOMPARE(scalar("SELECT count(*) FROM channels WHERE id = 'c-new'"), 1);
    QCOMPARE(scalar("SELECT count(*) FROM videos WHERE channel_id = 'c-new'"), 0);
}

void tst_Transaction::standaloneCallsStillCommit()
{
    db->repository.channels.insert({channel("c-new", Identifier::empty, "New")});
    QVERIFY(!Data::Database::connection()->inTransaction());
    QCOMPARE(scalar("SELECT count(*) FROM channels"), 2);
}

QTEST_GUILESS_MAIN(tst_Transaction)

#include "tst_Transaction.moc"
