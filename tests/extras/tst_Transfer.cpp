/*
 * Exercises making a backup, restoring one and exporting the subscriptions, against a throwaway
 * profile that is rebuilt for each test row. Most restore tests build records with folder(),
 * channel() and backupOf(), hand them to RestoreBackup and then read the result through
 * repository() and the in-memory Data::Schema, since the two can drift apart. The state() snapshot
 * joins both views, so a test can take it before and after a call and compare. Commands that open
 * dialogs run under a Panels object, which must exist before the command starts because it answers
 * the dialogs in place of a user.
 */
#include <QtTest>

#include "EditingFixture.h"

#include "extras/CreateBackup.h"
#include "extras/Export.h"
#include "extras/RestoreBackup.h"
#include "toolkit/Dialogs.h"

#include <common/Container.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <common/YouTube.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QFileDialog>
#include <QMessageBox>

using namespace quenlark;
using namespace tree_test;

namespace {

// The parent id carried by top-level categories and channels. restoreCollidingIds_data() also
// offers it as a record's own id.
const QString root = Common::Identifier::empty;

// Resolved again on each call, so a test does not hold on to a reference across the profile that
// init() replaces or the second database that createThenRestore() opens.
Data::Repository& repository()
{
    return Common::Container::resolve<Data::Repository>();
}

// Every stored category and channel with its parent, title and archived flag, and where the
// in-memory tree puts it: what a restore must leave alone when it fails.
QStringList state()
{
    auto& schema = Common::Container::resolve<Data::Schema>();
    QStringList lines;
    // State::all brings in archived rows too, so a change to one of them also shows up. An active
    // category gives a line such as: f-jazz in f-music "Jazz" tree:f-music. One that the in-memory
    // tree does not know ends in tree:- instead.
    for (const Data::Folder& f : repository().folders.get(Data::Sort::none, Data::State::all))
        lines.append(QStringLiteral("%1 in %2 \"%3\"%4 tree:%5").arg(f.id, f.parent, f.title, f.removed ? " archived" : "",
                                                                  schema.parent(f.id).value_or("-")));
    // The count needs an arg() call of its own: the first call takes strings and fills %1 to %4 in
    // one pass, the second puts the number into the remaining %5.
    for (const Data::Channel& c : repository().channels.get(Data::Sort::none, Data::State::all))
        lines.append(QStringLiteral("%1 in %2%3 tree:%4 count:%5")
                         .arg(c.id, c.parent, c.removed ? " archived" : "", schema.parent(c.id).value_or("-"))
                         .arg(schema.videoCount(c.id)));
    // Sorting makes two snapshots comparable even if the store returns the same rows in another
    // order.
    lines.sort();
    return lines;
}

// A title of nullopt stands for a record that has no title at all, which restoreUnknownFolder()
// relies on. The braces follow the member order of BackupRecord: title, id, parent, archived flag,
// type.
BackupRecord folder(const QString& id, const QString& parent, std::optional<QString> title)
{
    return {std::move(title), id, parent, false, BackupType::folder};
}

// Channel records carry no title; a restore can use just the id, the parent and the archived flag.
BackupRecord channel(const QString& id, const QString& parent, std::optional<bool> removed = false)
{
    return {std::nullopt, id, parent, removed, BackupType::channel};
}

// The date is left at its default. The "missing date" row of restoreFailure_data() depends on that
// default being encoded as 0, because it cuts that exact text out of the file.
Backup backupOf(const QList<BackupRecord>& records)
{
    Backup backup;
    backup.version = QStringLiteral("1.0");
    backup.records = records;
    return backup;
}

// Looks through archived categories as well and returns the first match, so the title must be
// unique for the answer to mean anything.
std::optional<Data::Folder> folderTitled(const QString& title)
{
    for (const Data::Folder& f : repository().folders.get(Data::Sort::none, Data::State::all))
        if (f.title == title)
            return f;
    return std::nullopt;
}

// The channel must be stored, because the result of get() is dereferenced without a check.
QString parentOf(const QString& channelId)
{
    return repository().channels.get(channelId)->parent;
}

// Answers the next file dialogs with the path (an empty path cancels) and keeps their titles;
// alerts are dismissed and their texts kept.
struct Panels {
    QString path;
    // Gets one entry per dialog, alerts included. A file dialog that is answered with a path adds
    // a second entry, the file name it proposed.
    QStringList titles;
    QStringList alerts;

    Panels()
    {
        // The presenter keeps a pointer to this object, so a Panels must stay where it was built
        // until its destructor has run.
        Dialogs::setPresenter([this](QDialog& dialog) {
            titles.append(dialog.windowTitle());
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                // Both texts go into one entry, so a test can search the alert without knowing
                // which part holds the words.
                alerts.append(box->text() + QLatin1Char('\n') + box->informativeText());
                box->done(0);
            } else if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                // Leaving here means a cancelled dialog adds its window title and no file name,
                // which is what restoreCancelled() compares.
                if (path.isEmpty()) {
                    files->reject();
                    return;
                }
                // Must be read before selectFile() replaces the proposal. Section -1 is the part
                // after the last slash: /some/dir/quenlark_backup gives quenlark_backup.
                titles.append(files->selectedFiles().value(0).section(QLatin1Char('/'), -1));
                files->selectFile(path);
                // QFileDialog declares done() as protected while QDialog has it public, hence the
                // cast; the call is virtual and still reaches QFileDialog. Using done() also goes
                // round accept(), which could ask about overwriting or refuse a name.
                static_cast<QDialog*>(files)->done(QDialog::Accepted);
            }
        });
    }
    // Without this the presenter would outlive the object that its lambda points to, and the next
    // dialog would write into freed memory.
    ~Panels() { Dialogs::setPresenter({}); }
};

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the caller.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY returns from the function it stands in, so this helper has to return void, and after a
// failure the caller still goes on. The data is flushed when the QFile is destroyed on return.
void writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

// Qt Test calls init() and cleanup() around each test function and around each row of its _data
// function, so rows cannot see each other's changes.
class tst_Transfer : public QObject {
    Q_OBJECT

private slots:
    void init() { _profile = std::make_unique<TreeProfile>(); }
    // Dropping the old profile here keeps two from existing at once: the assignment in init()
    // would build the new one before destroying the old.
    void cleanup() { _profile.reset(); }

    void makeBackup()
    {
        const Backup backup = CreateBackup::makeBackup();
        QCOMPARE(backup.version, QStringLiteral("1.0"));
        // The date is taken while the backup is made, so a few seconds either way are allowed for
        // a slow machine.
        QVERIFY(qAbs(backup.dateTime().secsTo(QDateTime::currentDateTimeUtc())) < 5);
        QStringList records;
        // One readable line per record. A dash stands for a missing title and a question mark for
        // a missing archived flag, so an absent value cannot pass for a false one.
        for (const BackupRecord& r : backup.records)
            records.append(QStringLiteral("%1 %2 in %3 %4 %5")
                               .arg(rawValue(r.type), r.id, r.parent, r.title.value_or("-"),
                                    r.removed ? (*r.removed ? "archived" : "active") : "?"));
        // The archived category is left out; its archived channel is not.
        QCOMPARE(records.mid(0, 4), (QStringList{"folder f-music in " + root + " Music active",
                                                 "folder f-jazz in f-music Jazz active",
                                                 "folder f-news in " + root + " News active",
                                                 "folder f-science in " + root + " Science active"}));
        // Four active categories, then nine channels: the eight active fixture channels that
        // exportList() expects plus the archived c-old.
        QCOMPARE(records.size(), 4 + 9);
        QVERIFY(records.contains("channel c-old in " + root + " - archived"));
        QVERIFY(records.contains("channel c-blue in f-jazz - active"));
    }

    // The file the panel saves, read back into a copy of the database that knows the channels
    // but none of the categories, rebuilds the same tree.
    void createThenRestore()
    {
        Panels panels;
        panels.path = QDir(_profile->profile.root()).filePath("saved.json");
        CreateBackup::start();
        QCOMPARE(panels.titles, (QStringList{"Create Subscriptions Backup", "quenlark_backup"}));
        const QByteArray saved = readFile(panels.path);
        // The file is compact JSON on a single line.
        QVERIFY(!saved.contains('\n'));
        // In a raw string the backslashes are literal, so the saved file must hold its slashes in
        // escaped form.
        QVERIFY(saved.contains(R"("url":"https:\/\/quenlark.app")"));
        // Taken while the first database is still open; it is what the copy has to match in the
        // end.
        const QStringList before = state();

        Data::Database::open(QDir(_profile->profile.root()).filePath("copy.db"));
        Data::Database::createTables();
        QList<Data::Channel> channels;
        // Parents and archived flags are wiped before the insert, so whatever is right afterwards
        // must have come from the backup file.
        for (const FixtureChannel& f : fixtureChannels()) {
            Data::Channel c = f.channel;
            c.parent = root;
            c.removed = false;
            channels.append(c);
        }
        repository().channels.insert(channels);
        // A backup leaves archived categories out, so a restore cannot bring this one back. It is
        // inserted by hand to keep the two snapshots comparable.
        repository().folders.insert({{ids::gone, root, QStringLiteral("Gone Category"), true}});
        // The tree lives in memory and still describes the first database. It is emptied and then
        // filled from the copy, so that no old entry can make the comparison pass.
        auto& schema = Common::Container::resolve<Data::Schema>();
        schema.clear();
        schema.set();

        RestoreBackup::restoreFile(panels.path);
        QStringList after = state();
        // Without videos in the copy every count is 0.
        after.replaceInStrings(QRegularExpression(" count:\\d+"), "");
        QStringList expected = before;
        expected.replaceInStrings(QRegularExpression(" count:\\d+"), "");
        QCOMPARE(after, expected);
    }

    // Restored into the database it was made from, nothing changes but the outline's rows,
    // which are read again.
    void restoreUnchanged()
    {
        Layout layout(WindowLayout::double_);
        const QByteArray saved = encode(CreateBackup::makeBackup());
        const QStringList before = state();
        // Moves one channel out of its category in the database, then brings the tree and the
        // outline in line with that, so the restore has something to undo in all three.
        repository().channels.move({ids::rock}, root);
        Common::Container::resolve<Data::Schema>().set();
        layout.mixed->reload();
        // Makes sure the moved channel does have a row now; otherwise the last check of this test
        // would pass without a restore.
        QVERIFY(rowIds(layout.mixedOutline()).contains(ids::rock));

        RestoreBackup::restore(saved);
        QCOMPARE(state(), before);
        // Back inside its category, the channel loses the row that the move gave it. An outline
        // that was not read again would still list it.
        QVERIFY(!rowIds(layout.mixedOutline()).contains(ids::rock));
    }

    // The tree of the layout in use shows what was restored.
    void restoreReloadsTree_data()
    {
        QTest::addColumn<bool>("triple");
        QTest::newRow("double") << false;
        QTest::newRow("triple") << true;
    }
    void restoreReloadsTree()
    {
        QFETCH(bool, triple);
        Layout layout(triple ? WindowLayout::triple : WindowLayout::double_);
        // The triple layout shows categories in an outline of their own, the double layout in the
        // mixed one, and the restore has to refresh whichever is in use.
        PlainOutlineView* tree = triple ? layout.folderOutline() : layout.mixedOutline();
        Backup backup = CreateBackup::makeBackup();
        // A category whose id and title are both new cannot be matched to a stored one, so it must
        // be inserted and must appear as a new row.
        backup.records.prepend(folder("x9", root, "Films"));
        QVERIFY(!rowIds(tree).contains("x9"));
        RestoreBackup::restore(backup);
        QVERIFY(rowIds(tree).contains("x9"));
        // A row alone could come from the outline; this checks that the in-memory tree has the
        // category too, and directly under the root.
        QCOMPARE(Common::Container::resolve<Data::Schema>().parent("x9"), std::optional<QString>(root));
    }

    // Titles match by what they spell and not by their code points: U+00E9 equals e followed by
    // U+0301. Record x1 therefore stands for the stored f-music, its channel goes there, and the
    // count stays at five, four active categories and one archived.
    void restoreTitleMatch()
    {
        repository().folders.rename(ids::music, QStringLiteral("Caf\u00e9"));
        RestoreBackup::restore(backupOf({folder("x1", root, QStringLiteral("Cafe\u0301")), channel(ids::cook, "x1")}));
        QCOMPARE(parentOf(ids::cook), ids::music);
        QCOMPARE(repository().folders.get(Data::Sort::none, Data::State::all).size(), 5);
        QCOMPARE(repository().folders.get(ids::music)->parent, root);
    }

    // A record without a title is created under the placeholder name but is not matched by it.
    // Although u1 already bears that title, x2 becomes a category of its own in f-news and
    // receives the channel.
    void restoreUnknownFolder()
    {
        repository().folders.insert({{"u1", root, QStringLiteral("Unknown Folder"), false}});
        RestoreBackup::restore(backupOf({folder("x2", ids::news, std::nullopt), channel(ids::cook, "x2")}));
        const auto created = repository().folders.get("x2");
        QVERIFY(created);
        QCOMPARE(created->title, QStringLiteral("Unknown Folder"));
        QCOMPARE(created->parent, ids::news);
        QCOMPARE(parentOf(ids::cook), QStringLiteral("x2"));
    }

    // Records are not matched against others from the same file. Were x4 matched to the x3
    // inserted just before it, both channels would end up in one category.
    void restoreDuplicateTitles()
    {
        RestoreBackup::restore(backupOf({folder("x3", root, "Films"), folder("x4", root, "Films"), channel(ids::cook, "x3"),
                                         channel(ids::garden, "x4")}));
        QCOMPARE(repository().folders.get("x3")->title, QStringLiteral("Films"));
        QCOMPARE(repository().folders.get("x4")->title, QStringLiteral("Films"));
        QCOMPARE(parentOf(ids::cook), QStringLiteral("x3"));
        QCOMPARE(parentOf(ids::garden), QStringLiteral("x4"));
    }

    // A file id that is already taken gets a fresh one; what the id named stays as it was.
    void restoreCollidingIds_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("an archived category") << ids::gone;
        QTest::newRow("a channel") << ids::daily;
        QTest::newRow("the root") << root;
        QTest::newRow("empty") << QString();
    }
    void restoreCollidingIds()
    {
        QFETCH(QString, id);
        const QStringList before = state();
        // The same id is used as a category, as the parent of x5 and as the parent of a channel,
        // so a fresh id has to be carried through to all three uses. In the root row, Revived also
        // names itself as its parent and still belongs at the top.
        RestoreBackup::restore(backupOf({folder(id, root, "Revived"), folder("x5", id, "Inside"), channel(ids::cook, id)}));
        const auto revived = folderTitled("Revived");
        QVERIFY(revived);
        QVERIFY(revived->id != id);
        QVERIFY(!revived->id.isEmpty());
        QCOMPARE(revived->parent, root);
        QCOMPARE(repository().folders.get("x5")->parent, revived->id);
        QCOMPARE(parentOf(ids::cook), revived->id);
        // Everything that was there is untouched, but the moved channel.
        QStringList after = state();
        // Asks whether each old line is still there, not whether the lists are equal, because the
        // restore rightly adds two categories.
        for (const QString& line : before)
            if (!line.startsWith(ids::cook))
                QVERIFY2(after.contains(line), qPrintable(line));
    }

    void restoreParents_data()
    {
        QTest::addColumn<QList<BackupRecord>>("records");
        QTest::addColumn<QStringList>("expected"); // id=parent of the inserted categories
        // Here a names b and b names a, so both are put under the root. Record d merely points
        // into the cycle and keeps its parent a.
        QTest::newRow("a cycle") << QList<BackupRecord>{folder("a", "b", "A"), folder("b", "a", "B"), folder("d", "a", "D")}
                                 << QStringList{"a=" + root, "b=" + root, "d=a"};
        QTest::newRow("itself") << QList<BackupRecord>{folder("a", "a", "A")} << QStringList{"a=" + root};
        // The next three parents, a channel, an id found nowhere and an archived category, cannot
        // hold a category, so the record falls back to the root instead of being dropped.
        QTest::newRow("a channel") << QList<BackupRecord>{folder("a", ids::cook, "A")} << QStringList{"a=" + root};
        QTest::newRow("unknown") << QList<BackupRecord>{folder("a", "nowhere", "A")} << QStringList{"a=" + root};
        QTest::newRow("an archived category") << QList<BackupRecord>{folder("a", ids::gone, "A")} << QStringList{"a=" + root};
        QTest::newRow("an active category") << QList<BackupRecord>{folder("a", ids::jazz, "A")} << QStringList{"a=" + ids::jazz};
        // The matched record's children go into the category it matched.
        QTest::newRow("a matched record") << QList<BackupRecord>{folder("m", root, "News"), folder("a", "m", "A")}
                                          << QStringList{"a=" + ids::news};
    }
    void restoreParents()
    {
        QFETCH(QList<BackupRecord>, records);
        QFETCH(QStringList, expected);
        RestoreBackup::restore(backupOf(records));
        QStringList parents;
        // Takes the id before the equals sign and pairs it with the stored parent, so a failed
        // comparison prints which category went where.
        for (const QString& line : expected)
            parents.append(line.section('=', 0, 0) + '=' + repository().folders.get(line.section('=', 0, 0))->parent);
        QCOMPARE(parents, expected);
        // The database was checked above; this makes sure the first category is in the in-memory
        // tree as well.
        QVERIFY(Common::Container::resolve<Data::Schema>().parent(expected.first().section('=', 0, 0)));
    }

    // The archived flags apply once, with or without category records; nothing is restored
    // from the archive and no channel is made.
    void restoreArchivedFlags_data()
    {
        QTest::addColumn<QList<BackupRecord>>("records");
        // The three records cover the cases of the flag: an active channel is archived, an
        // archived one is not brought back by false, and an id that is not stored stays unknown.
        QTest::newRow("without categories") << QList<BackupRecord>{channel(ids::cook, root, true), channel(ids::old, root, false),
                                                                   channel("c-new", root, true)};
        QTest::newRow("with categories") << QList<BackupRecord>{folder("a", root, "A"), channel(ids::cook, root, true),
                                                                channel(ids::old, "a", false), channel("c-new", "a", true)};
    }
    void restoreArchivedFlags()
    {
        QFETCH(QList<BackupRecord>, records);
        RestoreBackup::restore(backupOf(records));
        QVERIFY(repository().channels.get(ids::cook)->removed);
        QVERIFY(repository().channels.get(ids::old)->removed);
        QVERIFY(!repository().channels.get("c-new"));
        // Archiving has to take the channel out of the in-memory tree too, not just set its stored
        // flag.
        QVERIFY(!Common::Container::resolve<Data::Schema>().parent(ids::cook));
    }

    // However it fails, the database, the tree and the outline are as they were, and the user
    // is told.
    void restoreFailure_data()
    {
        QTest::addColumn<QByteArray>("file");
        // True installs a trigger that makes the database fail during the restore; the other rows
        // fail because of the file itself.
        QTest::addColumn<bool>("inject");
        QTest::addColumn<QString>("told");
        // A new category, a move and an archived flag. The flag on the last record sets off the
        // trigger, so there is earlier work to take back when the failure comes.
        const QList<BackupRecord> records{folder("a", root, "A"), channel(ids::cook, "a"), channel(ids::daily, root, true)};
        Backup other = backupOf(records);
        other.version = QStringLiteral("2.0");
        QTest::newRow("failure half-way") << encode(backupOf(records)) << true << "injected";
        QTest::newRow("version 2.0") << encode(other) << false << "Invalid backup version: 2.0";
        QTest::newRow("not JSON") << QByteArray("{\"title\":") << false << "The file is not a backup: no valid JSON";
        // Cuts one required member out of an otherwise valid file.
        QTest::newRow("missing date") << encode(backupOf(records)).replace("\"date\":0,", "") << false
                                      << "the member \"date\" is missing";
    }
    void restoreFailure()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, inject);
        QFETCH(QString, told);
        Layout layout(WindowLayout::double_);
        // The trigger fires on an update that sets the removed column. RAISE(ABORT) undoes just
        // that statement in SQLite, so whatever the restore wrote before it stays unless the
        // restore rolls its transaction back, and the comparison with state() would show it.
        if (inject)
            Data::Database::connection()->execute("CREATE TRIGGER fail BEFORE UPDATE OF removed ON channels "
                                                  "BEGIN SELECT RAISE(ABORT, 'injected'); END;");
        const QStringList before = state();
        const QStringList rows = rowIds(layout.mixedOutline());
        const QString path = QDir(_profile->profile.root()).filePath("backup.json");
        writeFile(path, file);

        Panels panels;
        panels.path = path;
        RestoreBackup::start();
        // Looks at the first title alone, since the list also holds the file name and the window
        // title of the alert.
        QCOMPARE(panels.titles.value(0), QStringLiteral("Select Quenlark backup file"));
        QCOMPARE(panels.alerts.size(), 1);
        QVERIFY2(panels.alerts.first().contains(told), qPrintable(panels.alerts.first()));
        QVERIFY(panels.alerts.first().contains("Nothing was changed."));
        QCOMPARE(state(), before);
        QCOMPARE(rowIds(layout.mixedOutline()), rows);
        QVERIFY(readFile(Common::reportLogPath()).contains("Quenlark/RestoreBackup"));
    }

    // Far too large to be a backup: refused before it is read.
    void restoreHugeFile()
    {
        const QString path = QDir(_profile->profile.root()).filePath("huge.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sets the length without writing any data, which makes a file one byte over the limit
        // cheap to produce.
        QVERIFY(file.resize(RestoreBackup::maxFileSize + 1));
        file.close();
        const QStringList before = state();
        // Unlike start(), which turns a failure into an alert, restoreFile() lets the exception
        // through to its caller.
        try {
            RestoreBackup::restoreFile(path);
            QFAIL("restored");
        } catch (const Common::Exception& error) {
            QVERIFY2(error.message().contains("too large"), qPrintable(error.message()));
        }
        QCOMPARE(state(), before);
    }

    void restoreCancelled()
    {
        const QStringList before = state();
        Panels panels;
        // The path of the Panels was left empty, so the dialog is cancelled.
        RestoreBackup::start();
        QCOMPARE(panels.titles, QStringList{"Select Quenlark backup file"});
        QVERIFY(panels.alerts.isEmpty());
        QCOMPARE(state(), before);
        // Cancelling is not a failure: no alert, no change, and not even a report log.
        QVERIFY(!QFile::exists(Common::reportLogPath()));
    }

    void exportList_data()
    {
        QTest::addColumn<bool>("markdown");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fileName");
        // The expected shape of one entry, blank line included. In markdown the first one starts
        // with: 1. [Piano Lessons]( and ends with the address and a closing parenthesis.
        QTest::addColumn<QString>("entry"); // %1 number, %2 title, %3 address
        QTest::newRow("markdown") << true << "Export Subscriptions as MARKDOWN" << "Subscriptions.md" << "%1. [%2](%3)\n\r\n";
        QTest::newRow("text") << false << "Export Subscriptions as TEXT" << "Subscriptions.txt" << "%1. %2\n%3\n\r\n";
    }
    void exportList()
    {
        QFETCH(bool, markdown);
        QFETCH(QString, title);
        QFETCH(QString, fileName);
        QFETCH(QString, entry);
        Data::Channel live;
        live.id = QStringLiteral("c-live");
        live.parent = ids::music;
        // Brackets, parentheses and an accent would show any escaping or wrong encoding; the title
        // is expected in the file exactly as it stands.
        live.title = QStringLiteral("[Live] (HD) Café");
        // Older than the subscription dates of the fixture channels, so this channel must come
        // last.
        live.subscribed = QDateTime(QDate(2023, 1, 1), QTime(0, 0), Qt::UTC);
        repository().channels.insert({live});

        Panels panels;
        panels.path = QDir(_profile->profile.root()).filePath("exported");
        Export::exportAs(markdown);
        QCOMPARE(panels.titles, (QStringList{title, fileName}));

        // Newest subscription first; the archived channel is left out.
        const QList<QPair<QString, QString>> order{{ids::piano, "Piano Lessons"}, {ids::cook, "Cooking at Home"},
                                                   {ids::world, "World Report"},  {ids::blue, "Blue Note Sessions"},
                                                   {ids::garden, "Garden Diary"}, {ids::daily, "Daily Brief"},
                                                   {ids::space, "Space Today"},   {ids::rock, "Rock Hour"},
                                                   {live.id, live.title}};
        QString expected;
        // The number goes in first, then title and address together in one pass, so that a percent
        // sign in one of them is not taken for a place to fill.
        for (qsizetype i = 0; i < order.size(); ++i)
            expected += entry.arg(i + 1).arg(order[i].second, Common::YouTube::channelURL(order[i].first).toString());
        QCOMPARE(QString::fromUtf8(readFile(panels.path)), expected);
    }

    // A store that fails is reported once, under the command's name, and no panel opens.
    void readFailure_data()
    {
        QTest::addColumn<bool>("backup");
        QTest::addColumn<QString>("reported");
        QTest::newRow("backup") << true << "Quenlark/CreateBackup start()";
        QTest::newRow("export") << false << "Quenlark/Export export(as:)";
    }
    void readFailure()
    {
        QFETCH(bool, backup);
        QFETCH(QString, reported);
        // With the table renamed, each query on channels fails in SQLite, which stands in for a
        // broken store.
        Data::Database::connection()->execute("ALTER TABLE channels RENAME TO hidden_channels");
        Panels panels;
        // A real path, so that a panel opened by mistake would be accepted and would show in both
        // checks below.
        panels.path = QDir(_profile->profile.root()).filePath("never");
        if (backup)
            CreateBackup::start();
        else
            Export::exportAs(true);
        QVERIFY(panels.titles.isEmpty());
        QVERIFY(!QFile::exists(panels.path));
        const QString log = QString::fromUtf8(readFile(Common::reportLogPath()));
        // The part before the first space is the name to be found exactly once: for the backup
        // row, Quenlark/CreateBackup. The rest, start(), just has to occur in the log.
        QCOMPARE(log.count(reported.section(' ', 0, 0)), 1);
        QVERIFY2(log.contains(reported.section(' ', 1)), qPrintable(log));
    }

    // With the channels gone the export is an empty text, with no heading or line end left over.
    void exportEmpty()
    {
        repository().channels.remove(allChannelIds(), true);
        QCOMPARE(Export::text(true), QString());
    }

private:
    // Owns the directory and database of the running test; the paths the tests write to are under
    // its root.
    std::unique_ptr<TreeProfile> _profile;
};

// Provides main() with an application object, which the outlines and dialogs need. The moc include
// must follow because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_Transfer)
#include "tst_Transfer.moc"
