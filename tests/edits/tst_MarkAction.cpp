/*
 * Tests marking videos as watched from the outline, with undo and redo, and takes the database as
 * the reference. The helpers return lists of disagreements between the stored marks and the
 * counters, rows and cached videos, so an empty list means agreement and a failure names the ids.
 * Screen builds the layout, the video list and the footer that a marking has to refresh. Two tests
 * disturb the write itself: one stores a video from a second connection while the marking runs,
 * the other closes the database beforehand.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "EditsTest.h"

#include "edits/MarkAction.h"
#include "mainwindow/FooterController.h"
#include "player/VideoItemBase.h"
#include "shared/Changes.h"
#include "shared/TreeState.h"
#include "toolkit/TextBox.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QFile>
#include <sqlite3.h>

using namespace quenlark;
using namespace tree_test;
using namespace edits_test;

namespace {
const QString root = Common::Identifier::empty;

// The fixture's unwatched videos of these channels, as the fixture made them.
QStringList unwatchedOf(const QStringList& channels)
{
    // Relies on the fixture's numbering, where a channel's unwatched videos come first: garden has
    // eight videos of which only v7 is watched, so this gives garden-v0 to garden-v6, with garden
    // standing for its id. Sorted, to compare with sortedIds().
    QStringList ids;
    for (const FixtureChannel& f : fixtureChannels())
        if (channels.contains(f.channel.id))
            for (int i = 0; i < f.unwatched; ++i)
                ids.append(f.channel.id + QStringLiteral("-v%1").arg(i));
    ids.sort();
    return ids;
}

QStringList unwatchedInDatabase()
{
    return sortedIds(repository().videos.identifiers(Data::VideoFilter::unwatched));
}

// The ids whose counter differs from a tree built afresh from the database.
QStringList wrongCounters()
{
    // A second tree, separate from the shared one, so building it does not repair the counters
    // under test.
    Data::Schema fresh;
    fresh.set();
    QStringList wrong;
    QStringList ids = fresh.descendants(root, Data::SchemaFilter::all);
    // The root is added by hand so that the grand total is compared as well.
    ids.prepend(root);
    for (const QString& id : ids)
        if (fresh.videoCount(id) != schema().videoCount(id))
            wrong.append(QStringLiteral("%1=%2, counted %3").arg(id).arg(schema().videoCount(id)).arg(fresh.videoCount(id)));
    return wrong;
}

// The outline rows on screen whose count differs from the tree's counter.
QStringList staleRows(PlainOutlineView* outline)
{
    // Only rows that currently have a view are looked at. A collapsed or scrolled-out row goes
    // unchecked, which is why the tests expand the categories and process events first.
    QStringList stale;
    outline->enumerateAvailableRowViews([&](TableRowView* rowView, int) {
        auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0));
        if (item && item->count != schema().videoCount(item->id))
            stale.append(item->id);
    });
    return stale;
}

// The video rows on screen and the cached videos whose watched mark differs from the database.
QStringList staleVideos(VideoController& list)
{
    // Read once, so the rows and the cache are held against the same state of the database.
    const QSet<QString> unwatched = repository().videos.identifiers(Data::VideoFilter::unwatched);
    QStringList stale;
    list.tableView->tableView->enumerateAvailableRowViews([&](TableRowView* rowView, int) {
        auto* item = qobject_cast<VideoItemBase*>(rowView->viewAtColumn(0));
        if (!item || !item->video)
            return;
        const bool watched = !unwatched.contains(item->video->id);
        // Checks the video behind the row and the label drawn for it. isHidden() tells whether the
        // label itself was hidden; isVisible() would also be false when only a parent is not
        // shown.
        if (item->video->watched != watched || item->watchedLabel->isHidden() == watched)
            stale.append(QStringLiteral("row ") + item->video->id);
    });
    // The cache also holds videos that have no row on screen. The two values should be opposites,
    // so equal ones mean a stale mark.
    for (const Data::Video& video : list.videoCache.videos)
        if (video.watched == unwatched.contains(video.id))
            stale.append(QStringLiteral("cache ") + video.id);
    return stale;
}

// Lets a test make sure there are rows at all, since staleVideos() would report nothing for an
// empty list.
int visibleVideoRows(VideoController& list)
{
    int rows = 0;
    list.tableView->tableView->enumerateAvailableRowViews([&](TableRowView*, int) { ++rows; });
    return rows;
}

// A download that stores a video on another connection just before the first write of the
// marking to the videos starts.
class LateDownload {
public:
    // The trace callback is given a pointer to this object, so the object can be neither copied
    // nor moved and must remove the callback when it ends.
    explicit LateDownload(QString channel) : _channel(std::move(channel)), _connection(Data::Database::connection())
    {
        sqlite3_trace_v2(_connection->handle(), SQLITE_TRACE_STMT, trace, this);
    }
    ~LateDownload() { sqlite3_trace_v2(_connection->handle(), 0, nullptr, nullptr); }
    LateDownload(const LateDownload&) = delete;
    LateDownload& operator=(const LateDownload&) = delete;

    static inline const QString id = QStringLiteral("late-video");
    // Tells the test that the video really got in, and keeps trace() from storing it a second
    // time.
    bool stored = false;

private:
    // SQLite calls this as a statement starts to run and passes its SQL text as the last argument.
    // It has to be static to serve as a C callback; the object comes back through context.
    static int trace(unsigned, void* context, void*, void* text)
    {
        auto* self = static_cast<LateDownload*>(context);
        // Just before the marking takes the write lock, whether by its transaction or its update.
        const QByteArray sql(static_cast<const char*>(text));
        // BEGIN covers a marking that opens a transaction, the other prefix one that updates
        // directly. After a failed insert stored stays false, so the next matching statement tries
        // again.
        if (!self->stored && (sql.startsWith("BEGIN") || sql.startsWith("UPDATE videos")))
            self->store();
        return 0;
    }

    void store()
    {
        // A connection of its own makes this a separate writer. The insert commits by itself, so
        // it is finished before the traced statement goes on to take the lock.
        sqlite3* other = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(Common::FileSystem::database()).constData(), &other, SQLITE_OPEN_READWRITE,
                            nullptr)
            == SQLITE_OK) {
            const QByteArray sql = "INSERT INTO videos (id, channel_id, title, duration, published, watched) VALUES ('"
                + id.toUtf8() + "', '" + _channel.toUtf8() + "', 'Late', '1:00', 0, 0)";
            stored = sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
        // SQLite wants the handle closed even when opening failed, and closing a null handle does
        // nothing.
        sqlite3_close(other);
    }

    QString _channel;
    // Held so that the destructor removes the trace from the same connection on which it was set.
    std::shared_ptr<Data::Sqlite::Connection> _connection;
};

// The two-column layout with a video list of the given channels and a footer.
struct Screen {
    explicit Screen(const QStringList& listed = {ids::garden, ids::blue, ids::rock, ids::piano})
    {
        // Set before the reload, which fills the list from the selected channels.
        selectedChannels = listed;
        list.reloadVideos();
        footer.view();
        // No real count is negative, so a footer that later equals the tree's total must have been
        // refreshed by the marking.
        footer.videoCount = -1;
        QCoreApplication::processEvents();
        // Music comes before jazz because the row of jazz exists only once music is expanded.
        // Events are processed before and after, so that the row views are there for the checks.
        expand(shown.mixedOutline(), {ids::music, ids::jazz, ids::news});
        QCoreApplication::processEvents();
    }

    // Must stay above shown, which is given its address: members are built in this order and
    // destroyed in reverse.
    VideoController list;
    Layout shown{WindowLayout::double_, {900, 700}, &list};
    FooterController footer;
};
} // namespace

class tst_MarkAction : public QObject {
    Q_OBJECT

private slots:
    // The record holds exactly the videos that were unwatched in the chosen channels; undo
    // un-watches exactly those, redo marks them again; counters, rows, the video list, the footer
    // and the record always agree with the database.
    void markSelectedUndoRedo_data()
    {
        QTest::addColumn<QStringList>("selected"); // "*": mark all
        QTest::addColumn<QStringList>("channels"); // whose unwatched videos the record holds
        // Blue sits in jazz, a category inside music, so finding its videos in the record shows
        // that deeper levels are included.
        QTest::newRow("a category: every depth below it")
            << QStringList{ids::music} << QStringList{ids::blue, ids::rock, ids::piano};
        QTest::newRow("the root: every channel") << QStringList{root} << allChannelIds();
        QTest::newRow("channels") << QStringList{ids::garden, ids::daily} << QStringList{ids::garden, ids::daily};
        // Piano is chosen twice, once by itself and once through music. Its videos must still
        // lower the counters only once.
        QTest::newRow("a channel with its own category") << QStringList{ids::music, ids::piano}
                                                         << QStringList{ids::blue, ids::rock, ids::piano};
        // Marking with nothing selected still leaves a record, one that holds no videos.
        QTest::newRow("nothing selected: an empty record") << QStringList{} << QStringList{};
        QTest::newRow("mark all, archived channels too") << QStringList{"*"} << (allChannelIds() << ids::old);
    }

    void markSelectedUndoRedo()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, channels);
        TreeProfile tree;
        Screen screen;
        MarkAction& action = *screen.shown.mixed->markAction;
        QVERIFY(visibleVideoRows(screen.list) > 0);
        const QStringList before = unwatchedInDatabase();
        const QStringList expected = unwatchedOf(channels);
        const bool all = selected == QStringList{"*"};
        if (!all)
            select(screen.shown.mixedOutline(), selected);

        // A failing check in here returns only from the lambda, so callers look at
        // currentTestFailed() afterwards. The last line puts the footer's marker back for the next
        // step.
        const auto agreesWithDatabase = [&](const QStringList& unwatched) {
            QCOMPARE(unwatchedInDatabase(), unwatched);
            QCOMPARE(wrongCounters(), QStringList());
            QCOMPARE(staleRows(screen.shown.mixedOutline()), QStringList());
            QCOMPARE(staleVideos(screen.list), QStringList());
            QCOMPARE(screen.footer.videoCount, schema().videoCount());
            screen.footer.videoCount = -1;
        };

        all ? action.markAll() : action.markSelected();
        QCOMPARE(changes().undos.size(), 1);
        const auto record = std::dynamic_pointer_cast<MarkChange>(changes().undos.last());
        QVERIFY(record);
        QCOMPARE(sortedIds(record->videos), expected);
        // The expected state is what was unwatched before, less the recorded ids. Videos of other
        // channels stay in it, so marking too many fails as well.
        QStringList after = before;
        for (const QString& id : expected)
            after.removeOne(id);
        agreesWithDatabase(after);
        if (QTest::currentTestFailed())
            return;

        // A repeated marking finds nothing more to record.
        all ? action.markAll() : action.markSelected();
        // Takes the second, empty record off again and checks it on the way.
        QVERIFY(std::dynamic_pointer_cast<MarkChange>(changes().undos.takeLast())->videos.isEmpty());

        // Undo and redo are called directly here, so the stacks are emptied first; each call must
        // then leave exactly this record on the opposite stack.
        changes().undos.clear();
        QVERIFY(action.undo(record));
        QCOMPARE(changes().redos, (QList<std::shared_ptr<Change>>{record}));
        agreesWithDatabase(before);
        if (QTest::currentTestFailed())
            return;

        changes().redos.clear();
        QVERIFY(action.redo(record));
        QCOMPARE(changes().undos, (QList<std::shared_ptr<Change>>{record}));
        agreesWithDatabase(after);
    }

    // Only the video rows of the marked channels get their mark.
    void otherChannelsRowsStay()
    {
        TreeProfile tree;
        Screen screen;
        // The selection lists its own channels; the list is then given others as well.
        select(screen.shown.mixedOutline(), {ids::jazz});
        // Garden is not in the marked category and blue is, so the list mixes rows that must
        // change with rows that must not.
        selectedChannels = {ids::garden, ids::blue};
        screen.list.reloadVideos();
        QCoreApplication::processEvents();
        screen.shown.mixed->markAction->markSelected();
        int garden = 0;
        for (const Data::Video& video : screen.list.videoCache.videos)
            if (video.channelId == ids::garden) {
                ++garden;
                // v7 is the one garden video the fixture made watched; the other seven must stay
                // unwatched.
                QCOMPARE(video.watched, video.id == ids::garden + "-v7");
            } else {
                QVERIFY(video.watched);
            }
        // Without this count the loop would also pass if garden's videos were missing from the
        // list.
        QCOMPARE(garden, 8);
        QCOMPARE(staleVideos(screen.list), QStringList());
    }

    // A video a download stores while the marking runs is marked and recorded, or neither: undo
    // leaves it unwatched either way and the counters match the database.
    void downloadStoredMeanwhile_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("mark selected") << false;
        QTest::newRow("mark all") << true;
    }

    void downloadStoredMeanwhile()
    {
        QFETCH(bool, all);
        TreeProfile tree;
        Screen screen;
        MarkAction& action = *screen.shown.mixed->markAction;
        select(screen.shown.mixedOutline(), {ids::garden});
        std::shared_ptr<MarkChange> record;
        {
            // The block ends the trace before the undo runs, so only the marking is disturbed.
            LateDownload download(ids::garden);
            all ? action.markAll() : action.markSelected();
            QVERIFY(download.stored);
        }
        record = std::dynamic_pointer_cast<MarkChange>(changes().undos.takeLast());
        // Either outcome is accepted: the video was stored in time to be marked and recorded, or
        // it was missed by both. A watched video absent from the record could not be undone.
        const bool watched = !repository().videos.identifiers(Data::VideoFilter::unwatched).contains(LateDownload::id);
        QCOMPARE(record->videos.contains(LateDownload::id), watched);
        QCOMPARE(wrongCounters(), QStringList());

        QVERIFY(action.undo(record));
        QVERIFY(repository().videos.identifiers(Data::VideoFilter::unwatched).contains(LateDownload::id));
        QCOMPARE(wrongCounters(), QStringList());
    }

    // A refused write is reported and changes nothing: no counter, row, footer or record.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("markSelected()") << "markSelected()";
        QTest::newRow("markAll()") << "markAll()";
        QTest::newRow("undo(_:)") << "undo(_:)";
        QTest::newRow("redo(_:)") << "redo(_:)";
    }

    void failedWriteChangesNothing()
    {
        QFETCH(QString, operation);
        TreeProfile tree;
        Screen screen;
        MarkAction& action = *screen.shown.mixed->markAction;
        select(screen.shown.mixedOutline(), {ids::music});
        const auto record = std::make_shared<MarkChange>(QSet<QString>{ids::piano + "-v0"});
        // Undo needs a video that is watched, or a write that wrongly went through would change
        // nothing to notice.
        if (operation == QLatin1String("undo(_:)"))
            repository().videos.setWatchedVideos(true, record->videos);
        // The write above went past the cached tree, so it is rebuilt before the totals are noted.
        schema().set();
        const int total = schema().videoCount();
        const int music = schema().videoCount(ids::music);
        // Removes earlier entries, so the report found at the end comes from this operation.
        QFile::remove(Common::reportLogPath());

        // With the database closed the operation's write has to fail. It is opened again before
        // the checks.
        Data::Database::close();
        if (operation == QLatin1String("markSelected()"))
            action.markSelected();
        else if (operation == QLatin1String("markAll()"))
            action.markAll();
        else if (operation == QLatin1String("undo(_:)"))
            QVERIFY(!action.undo(record));
        else
            QVERIFY(!action.redo(record));
        Data::Database::open(Common::FileSystem::database());

        QVERIFY(changes().undos.isEmpty());
        QVERIFY(changes().redos.isEmpty());
        QCOMPARE(schema().videoCount(), total);
        QCOMPARE(schema().videoCount(ids::music), music);
        // The marker set by Screen is still there, so the footer was not refreshed.
        QCOMPARE(screen.footer.videoCount, -1);
        QVERIFY(reported("Quenlark/MarkAction", operation.toUtf8()));
    }

    // In three columns a marking from the category outline redraws the counts of both outlines.
    void tripleLayoutRefreshesBoth()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::triple, {900, 600}};
        // Expanded first, so that the categories below music have rows whose counts can go stale.
        expand(shown.folderOutline(), {ids::music});
        select(shown.folderOutline(), {ids::music});
        // The channel list follows these categories, so they are set before the reload.
        selectedFolders = {ids::music, ids::jazz};
        shown.channels->reload();
        QCoreApplication::processEvents();
        // Piano must have a row, or the check of the channel outline at the end could pass without
        // looking at a marked channel.
        QVERIFY(rowOf(shown.channelOutline(), ids::piano) >= 0);
        shown.folders->markAction->markSelected();
        QCOMPARE(schema().videoCount(ids::piano), 0);
        QCOMPARE(staleRows(shown.folderOutline()), QStringList());
        QCOMPARE(staleRows(shown.channelOutline()), QStringList());
    }
};

QTEST_MAIN(tst_MarkAction)
#include "tst_MarkAction.moc"
