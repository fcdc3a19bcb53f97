/*
 * Runs the three node caches against a prepared tree and compares the ids left in their nodes,
 * order included. Tests that touch the tree build a TreeProfile first, then a cache, and send it
 * loads, searches or resets. Counted statements show whether a request reached the database, and
 * the report log shows whether a failure was noted. Sort and position settings are shared globals,
 * so tests assign them after the profile and before the request that should obey them. Metadata
 * searches finish later, so the event loop has to run before their nodes are read.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "shared/Settings.h"
#include "tree/ChannelNodeCache.h"
#include "tree/FolderNodeCache.h"
#include "tree/MixedNodeCache.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Data.h>

#include <QFile>

using namespace quenlark;
using namespace tree_test;

namespace {

QStringList idsOf(const QList<NodePtr>& nodes)
{
    QStringList result;
    for (const NodePtr& node : nodes)
        result.append(node->id);
    return result;
}

// "root" stands for the root id in the tables below.
QString idFor(const QString& name)
{
    return name == QLatin1String("root") ? Common::Identifier::empty : name;
}

// Any kind other than "mixed" and "folder" yields the channel cache, so a new kind needs its own
// branch above the last return.
std::unique_ptr<NodeCacheBase> makeCache(const QString& kind)
{
    if (kind == QLatin1String("mixed"))
        return std::make_unique<MixedNodeCache>();
    if (kind == QLatin1String("folder"))
        return std::make_unique<FolderNodeCache>();
    return std::make_unique<ChannelNodeCache>();
}

// One request: "search:<text>", "reset", a category ("root" or an id), or for the channel
// cache a list of categories joined by "|".
void request(NodeCacheBase& cache, const QString& kind, const QString& step)
{
    // Tested before the kind, so a search step works alike for all caches. mid(7) drops the seven
    // characters of "search:", turning "search:o" into "o"; the empty category list leaves the
    // search unrestricted.
    if (step.startsWith(QLatin1String("search:")))
        cache.searchChannel(step.mid(7), {});
    else if (step == QLatin1String("reset"))
        cache.reset();
    else if (kind == QLatin1String("channel")) {
        QStringList list;
        // Skipping empty parts turns the step "" into an empty list instead of a list with one
        // empty name.
        for (const QString& name : step.split(QLatin1Char('|'), Qt::SkipEmptyParts))
            list.append(idFor(name));
        cache.set(list);
    } else
        cache.set(idFor(step));
}

// Handles events while it polls, for at most five seconds. Blocking on the future instead would
// stall the main thread, and a search that still has to write its nodes there could not finish.
bool waitFor(const QFuture<void>& future)
{
    return QTest::qWaitFor([&] { return future.isFinished(); }, 5000);
}

// A log that cannot be opened reads as an empty string, so a check for an entry fails while a
// check for its absence passes.
QString reportLog()
{
    QFile file(Common::reportLogPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// QFETCH finds a column by its name and type, so renaming or retyping a column in a _data slot
// means changing the matching test as well.
class tst_NodeCache : public QObject {
    Q_OBJECT

private slots:
    // Only a change of request reaches the database: the outline asks for a category's
    // children once per row.
    void reloadRules_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("statements");
        QTest::addColumn<QStringList>("nodes");

        // The reload rows set neither position nor sort, so this order, category jazz before the
        // two channels, depends on the settings in force when the test starts.
        const QStringList musicMixed{ids::jazz, ids::piano, ids::rock};
        // A mixed load takes two statements, so 2 stands for one load and the 6 in the next row
        // for three. Only the latest request is remembered, which is why A, B, A loads A again.
        QTest::newRow("mixed: A then A loads once") << "mixed" << QStringList{ids::music, ids::music} << 2 << musicMixed;
        QTest::newRow("mixed: A, B, A loads three times")
            << "mixed" << QStringList{ids::music, ids::news, ids::music} << 6 << musicMixed;
        QTest::newRow("mixed: a fresh cache loads the root")
            << "mixed" << QStringList{"root"} << 2 << QStringList{ids::music, ids::news, ids::science, ids::cook, ids::garden};
        // Two statements for the load, one for the search and two for the second load make 5. If
        // the search did not forget the category, the last step would be skipped and the search
        // result would stay.
        QTest::newRow("mixed: after a search the same category loads again")
            << "mixed" << QStringList{ids::music, "search:o", ids::music} << 5 << musicMixed;
        QTest::newRow("mixed: after a reset it loads again")
            << "mixed" << QStringList{ids::music, "reset", ids::music} << 4 << musicMixed;
        // Folder and channel loads take one statement each, so from here on the count equals the
        // number of loads.
        QTest::newRow("folder: A then A loads once")
            << "folder" << QStringList{ids::music, ids::music} << 1 << QStringList{ids::jazz};
        QTest::newRow("folder: A, B, A loads three times")
            << "folder" << QStringList{ids::music, "root", ids::music} << 3 << QStringList{ids::jazz};
        QTest::newRow("channel: the same list twice loads once")
            << "channel" << QStringList{"f-music|f-news", "f-music|f-news"} << 1
            << QStringList{ids::daily, ids::piano, ids::rock, ids::world};
        // The categories are compared as an ordered list, so swapping them is a new request even
        // though the resulting nodes are the same.
        QTest::newRow("channel: the same categories in another order load again")
            << "channel" << QStringList{"f-music|f-news", "f-news|f-music"} << 2
            << QStringList{ids::daily, ids::piano, ids::rock, ids::world};
        QTest::newRow("channel: A, B, A loads three times")
            << "channel" << QStringList{"f-music", "f-news", "f-music"} << 3 << QStringList{ids::piano, ids::rock};
        // The one statement belongs to f-music; neither the reset nor the empty list adds another.
        QTest::newRow("channel: an empty list on a fresh cache loads nothing")
            << "channel" << QStringList{"f-music", "reset", ""} << 1 << QStringList{};
    }

    void reloadRules()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, steps);
        QFETCH(int, statements);
        QFETCH(QStringList, nodes);
        TreeProfile tree;
        auto cache = makeCache(kind);
        // Created after the profile and the cache, so that statements run while setting them up
        // stay out of the count.
        StatementCounter counter;
        for (const QString& step : steps)
            request(*cache, kind, step);
        QCOMPARE(counter.count(), statements);
        QCOMPARE(idsOf(cache->nodes), nodes);
    }

    void order_data()
    {
        // order() casts these integers to the two enums, so reordering the enumerators would
        // change what the rows test.
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("nodes");
        QTest::newRow("categories above, channels by title") << 0 << 0
                                                              << QStringList{ids::jazz, ids::piano, ids::rock};
        QTest::newRow("categories below, channels by title") << 1 << 0
                                                              << QStringList{ids::piano, ids::rock, ids::jazz};
        QTest::newRow("categories above, newest subscription first") << 0 << 1
                                                                      << QStringList{ids::jazz, ids::piano, ids::rock};
        QTest::newRow("root, categories below, newest subscription first")
            << 1 << 1 << QStringList{ids::cook, ids::garden, ids::music, ids::news, ids::science};
    }

    void order()
    {
        QFETCH(int, position);
        QFETCH(int, sort);
        QFETCH(QStringList, nodes);
        TreeProfile tree;
        folderPosition = FolderPosition(position);
        channelSort = ChannelSortMode(sort);
        MixedNodeCache cache;
        // The row's tag selects the category, so this text must equal the one in order_data. If
        // they differed, music would be loaded and compared with the root's nodes.
        cache.set(QTest::currentDataTag() == QByteArray("root, categories below, newest subscription first")
                      ? Common::Identifier::empty
                      : ids::music);
        QCOMPARE(idsOf(cache.nodes), nodes);
    }

    void channelListFollowsSort()
    {
        TreeProfile tree;
        ChannelNodeCache cache;
        channelSort = ChannelSortMode::subscribed;
        cache.set(QStringList{ids::music, Common::Identifier::empty});
        // The categories are merged before sorting: piano and rock belong to music, yet the root's
        // cook and garden stand between them.
        QCOMPARE(idsOf(cache.nodes), (QStringList{ids::piano, ids::cook, ids::garden, ids::rock}));
        const NodePtr first = cache.nodes.first();
        QCOMPARE(first->type, NodeType::channel);
        QCOMPARE(first->parent, ids::music);
        QCOMPARE(first->title, QStringLiteral("Piano Lessons"));
        QVERIFY(first->subscribed.has_value());
        QVERIFY(!first->isDropTarget);
    }

    // A failed read is reported, leaves the list empty and is not retried for the same request.
    void errorIsReportedAndNotRetried_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::newRow("mixed") << "mixed" << "Quenlark/MixedNodeCache";
        QTest::newRow("folder") << "folder" << "Quenlark/FolderNodeCache";
        QTest::newRow("channel") << "channel" << "Quenlark/ChannelNodeCache";
    }

    void errorIsReportedAndNotRetried()
    {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        TreeProfile tree;
        auto cache = makeCache(kind);
        // Closed only now, so that it is the read that fails and not the setup of the profile or
        // the cache.
        Data::Database::close();
        request(*cache, kind, ids::music);
        QVERIFY(cache->nodes.isEmpty());
        QVERIFY2(reportLog().contains(file), qPrintable(reportLog()));

        Data::Database::open(Common::FileSystem::database());
        {
            // The database is open again, so zero statements means the failed request counts as
            // done, not that it failed twice. The block ends the counter before the reload below.
            StatementCounter counter;
            request(*cache, kind, ids::music);
            QCOMPARE(counter.count(), 0);
            QVERIFY(cache->nodes.isEmpty());
        }
        cache->reset();
        request(*cache, kind, ids::music);
        QVERIFY(!cache->nodes.isEmpty());
    }

    void searchErrorsAreReported()
    {
        TreeProfile tree;
        MixedNodeCache cache;
        // Fills the nodes and the id, so that finding them empty later shows the failed search
        // cleared them.
        cache.set(ids::music);
        Data::Database::close();
        cache.searchFolder(QStringLiteral("a"));
        QVERIFY(cache.nodes.isEmpty());
        QVERIFY(cache.id.isEmpty());
        cache.searchChannel(QStringLiteral("a"), {});
        QVERIFY(cache.nodes.isEmpty());
        // A failed lookup still has to finish its future, or the wait below would run into its
        // time limit.
        const QFuture<void> future = cache.searchChannelMetadata(QStringLiteral("a"), {});
        QVERIFY(waitFor(future));
        QVERIFY(cache.nodes.isEmpty());
        const QString log = reportLog();
        QVERIFY(log.contains(QLatin1String("searchFolder(_:)")));
        QVERIFY(log.contains(QLatin1String("searchChannel(_:in:)")));
        QVERIFY2(log.contains(QLatin1String("searchChannelMetadata(_:in:)")), qPrintable(log));
    }

    void searchTerms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("terms");
        QTest::newRow("two words, comma and blank") << "piano, jazz" << QStringList{"piano", "jazz"};
        QTest::newRow("extra commas around and between") << ",,piano,,, jazz," << QStringList{"piano", "jazz"};
        // Empty parts are dropped before trimming: ", ," leaves the single part " ", which trims
        // to "". Trimming first would leave no term at all.
        QTest::newRow("a blank between commas is an empty term") << ", ," << QStringList{""};
        QTest::newRow(",a, ,b,") << ",a, ,b," << QStringList{"a", "", "b"};
        QTest::newRow("tabs and no-break spaces are blanks") << "\ta\u00a0,\u2003b " << QStringList{"a", "b"};
        // QString::trimmed would strip this line break too, so it cannot stand in for the trimming
        // expected here.
        QTest::newRow("line breaks are not blanks") << " a\n" << QStringList{"a\n"};
        QTest::newRow("inner blanks stay") << " rock  hour " << QStringList{"rock  hour"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("commas only") << ",,," << QStringList{};
    }

    void searchTerms()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, terms);
        QCOMPARE(NodeCacheBase::searchTerms(text), terms);
    }

    void searches_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("in");
        QTest::addColumn<QStringList>("nodes");
        // Archived channels ("Old Piano Channel") and categories never come back.
        QTest::newRow("categories by name") << "folder" << "s" << QStringList{}
                                            << QStringList{ids::music, ids::news, ids::science};
        QTest::newRow("channels by name") << "channel" << "piano" << QStringList{} << QStringList{ids::piano};
        // Cook comes first although the subscribed sort is set, which puts piano ahead of cook in
        // channelListFollowsSort for the same two categories. The name search therefore does not
        // follow channelSort.
        QTest::newRow("channels by name within categories")
            << "channel" << "o" << QStringList{ids::music, Common::Identifier::empty}
            << QStringList{ids::cook, ids::piano, ids::rock};
        // "jazz" alone finds blue and garden. Piano comes last although its term is first, so the
        // matches of all terms form one sorted list.
        QTest::newRow("metadata: title and description match once, by title")
            << "metadata" << "piano, jazz" << QStringList{} << QStringList{ids::blue, ids::garden, ids::piano};
        QTest::newRow("metadata: by description alone") << "metadata" << "telescopes" << QStringList{}
                                                        << QStringList{ids::space};
        QTest::newRow("metadata: directly within the listed categories only")
            << "metadata" << "jazz,piano" << QStringList{ids::music} << QStringList{ids::piano};
        // The text yields one empty term. Every title contains the empty string, so unless such a
        // term is discarded, it would match every channel.
        QTest::newRow("metadata: blank terms match nothing") << "metadata" << ", ," << QStringList{} << QStringList{};
    }

    void searches()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, in);
        QFETCH(QStringList, nodes);
        TreeProfile tree;
        channelSort = ChannelSortMode::subscribed; // the metadata search sorts by title all the same
        MixedNodeCache cache;
        // Gives the cache a remembered category, so that the checks of id and ids below show that
        // a search clears it.
        cache.set(ids::music);
        if (kind == QLatin1String("folder")) {
            cache.searchFolder(text);
        } else if (kind == QLatin1String("channel")) {
            cache.searchChannel(text, in);
        } else {
            const QFuture<void> future = cache.searchChannelMetadata(text, in);
            QVERIFY(waitFor(future));
        }
        QCOMPARE(idsOf(cache.nodes), nodes);
        QVERIFY(cache.id.isEmpty());
        QVERIFY(cache.ids.isEmpty());
    }

    // The search text is data, never SQL: quotes, wildcards and statements match literally.
    void searchTextIsLiteral_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("percent") << "%";
        QTest::newRow("underscore") << "_";
        QTest::newRow("quote") << "'";
        QTest::newRow("statement") << "x'); DROP TABLE channels; --";
        QTest::newRow("backslash") << "\\";
    }

    void searchTextIsLiteral()
    {
        QFETCH(QString, text);
        TreeProfile tree;
        MixedNodeCache cache;
        cache.searchChannel(text, {});
        QVERIFY(cache.nodes.isEmpty());
        cache.searchChannel(text, {ids::music});
        QVERIFY(cache.nodes.isEmpty());
        cache.searchFolder(text);
        QVERIFY(cache.nodes.isEmpty());
        // No row's text holds a comma, so this makes exactly two terms and also covers the case
        // where several are combined.
        const QFuture<void> future = cache.searchChannelMetadata(text + QStringLiteral(",") + text, {});
        QVERIFY(waitFor(future));
        QVERIFY(cache.nodes.isEmpty());
        cache.set(Common::Identifier::empty);
        // The root holds three categories and two channels, so five nodes show that the channels
        // table still exists and can be read.
        QCOMPARE(cache.nodes.size(), 5);
        // A statement broken by the text would leave the nodes empty as well; the log tells that
        // apart from a search without matches.
        QVERIFY(!reportLog().contains(QLatin1String("NodeCacheBase")));
    }

    // The lookups run off the main thread; the nodes are written on it, later.
    void metadataSearchComesBackToTheMainThread()
    {
        TreeProfile tree;
        MixedNodeCache cache;
        StatementCounter mainThread;
        const QFuture<void> future = cache.searchChannelMetadata(QStringLiteral("jazz"), {});
        // No events have been handled since the call, so a result delivered through the event loop
        // cannot have landed yet, however quick the lookup was.
        QVERIFY(cache.nodes.isEmpty());
        QVERIFY(!future.isFinished());
        QVERIFY(waitFor(future));
        QCOMPARE(idsOf(cache.nodes), (QStringList{ids::blue, ids::garden}));
        // Two channels were found, so statements did run; zero means that none of them was counted
        // on this thread.
        QCOMPARE(mainThread.count(), 0);
    }

    // A metadata search that finishes after a newer request must not overwrite its content.
    void lateMetadataResultIsDropped_data()
    {
        QTest::addColumn<QString>("newer");
        QTest::addColumn<QStringList>("nodes");
        // The older search for "jazz" would bring blue and garden. Neither is in any row, so a
        // stray result always shows up as a mismatch.
        QTest::newRow("a newer metadata search") << "metadata" << QStringList{ids::space};
        QTest::newRow("a plain search") << "search" << QStringList{ids::rock};
        QTest::newRow("a load") << "load" << QStringList{ids::daily, ids::world};
        QTest::newRow("a reset") << "reset" << QStringList{};
        QTest::newRow("a cancelled task") << "cancel" << QStringList{};
    }

    void lateMetadataResultIsDropped()
    {
        QFETCH(QString, newer);
        QFETCH(QStringList, nodes);
        TreeProfile tree;
        MixedNodeCache cache;
        QFuture<void> first = cache.searchChannelMetadata(QStringLiteral("jazz"), {});
        // A default-constructed future is already cancelled and finished, so the check further
        // down skips it unless a second metadata search replaced it.
        QFuture<void> second;
        if (newer == QLatin1String("metadata"))
            second = cache.searchChannelMetadata(QStringLiteral("telescopes"), {});
        else if (newer == QLatin1String("search"))
            cache.searchChannel(QStringLiteral("rock"), {});
        else if (newer == QLatin1String("load"))
            cache.set(ids::news);
        else if (newer == QLatin1String("reset"))
            cache.reset();
        else
            first.cancel();
        QVERIFY(waitFor(first));
        if (!second.isCanceled() || newer == QLatin1String("metadata"))
            QVERIFY(waitFor(second));
        // Give any stray result the chance to land.
        QTest::qWait(50);
        QCOMPARE(idsOf(cache.nodes), nodes);
    }

    void resultForADestroyedCacheIsDropped()
    {
        TreeProfile tree;
        QFuture<void> future;
        {
            MixedNodeCache cache;
            // The future outlives the cache, which is destroyed before any event is handled. The
            // search must then finish without writing to the nodes that are gone.
            future = cache.searchChannelMetadata(QStringLiteral("jazz"), {});
        }
        QVERIFY(waitFor(future));
    }
};

// Supplies main and the application object whose events waitFor handles. The class is declared in
// a source file, so its moc output has to be included below it.
QTEST_MAIN(tst_NodeCache)
#include "tst_NodeCache.moc"
