/*
 * Runs the category store against a small tree in a database that is built anew for every test
 * row, checking reads, search, writes and the refusal of changes that would break the tree. Qt
 * Test calls init() before each row and cleanup() after it, so no test depends on what another one
 * wrote. Each _data() slot supplies the rows that the slot of the same name fetches. The refusal
 * tests read the tree back afterwards, because a refused list must leave no part of itself behind.
 */
#include "DataFixture.h"

#include <common/Exception.h>

#include <QtTest>

using Common::Identifier;

// root: news "News", music "music" > rock "Rock" > metal "Metal"; old (archived) > stray (active)
class tst_Folders : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void get_data();
    void get();
    void getParent_data();
    void getParent();
    void search_data();
    void search();
    void insertStoresAsGiven();
    void insertRefuses_data();
    void insertRefuses();
    void move();
    void moveRefuses_data();
    void moveRefuses();
    void removeRenameAndSubFolders();

private:
    // Has to exist before the store below is used, since it sets up the database the store works
    // on.
    std::unique_ptr<DataProfile> db;
    // One store object serves all tests while the database under it is replaced. The checks that
    // expect 6 categories rely on nothing being carried over.
    Data::Folders folders;
};

void tst_Folders::init()
{
    db = std::make_unique<DataProfile>();
    // The fourth argument archives "old", while "stray" stays active inside it. That mix is what
    // the top-level and hasSubFolder() tests depend on.
    folders.insert({folder("news", Identifier::empty, "News"), folder("music", Identifier::empty, "music"),
                    folder("rock", "music", "Rock"), folder("metal", "rock", "Metal"), folder("old", Identifier::empty, "Old", true),
                    folder("stray", "old", "Stray")});
}

void tst_Folders::cleanup()
{
    db.reset();
}

void tst_Folders::get_data()
{
    // Sort 0 promises no order, 1 goes by title and 2 by creation. State 0 takes both kinds, 1 the
    // archived and 2 the active ones.
    QTest::addColumn<int>("sort");
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("none, all") << 0 << 0 << sorted({"news", "music", "rock", "metal", "old", "stray"});
    // Title order ignores case: "music" is stored in lower case and still comes between "Metal"
    // and "News".
    QTest::newRow("title, all") << 1 << 0 << QStringList{"metal", "music", "news", "old", "rock", "stray"};
    QTest::newRow("title, active") << 1 << 2 << QStringList{"metal", "music", "news", "rock", "stray"};
    QTest::newRow("title, archived") << 1 << 1 << QStringList{"old"};
    QTest::newRow("creation, active") << 2 << 2 << QStringList{"news", "music", "rock", "metal", "stray"};
}

void tst_Folders::get()
{
    QFETCH(int, sort);
    QFETCH(int, state);
    QFETCH(QStringList, expected);
    const QStringList ids = idsOf(folders.get(sort, state));
    // Without a sort the order is open, so both sides are sorted by id and only the content is
    // compared.
    QCOMPARE(sort == 0 ? sorted(ids) : ids, expected);
    // The root id is asked for as well, though no row expects it: the root is not a stored
    // category.
    const QStringList some{"old", "rock", "news", Identifier::empty};
    QStringList subset;
    for (const QString& id : expected)
        if (some.contains(id))
            subset.append(id);
    // getIds() must keep the order and state of get(). For "title, active" the four ids asked for
    // leave "news", "rock", since "old" is archived.
    const QStringList byIds = idsOf(folders.getIds(some, sort, state));
    QCOMPARE(sort == 0 ? sorted(byIds) : byIds, subset);
    // An empty id list means no categories, not an unfiltered read.
    QVERIFY(folders.getIds({}, sort, state).isEmpty());
}

void tst_Folders::getParent_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QStringList>("expected");
    // "stray" sits in an archived category, so it shows at the top level.
    QTest::newRow("root") << Identifier::empty << QStringList{"music", "news", "stray"};
    QTest::newRow("music") << "music" << QStringList{"rock"};
    QTest::newRow("rock") << "rock" << QStringList{"metal"};
    QTest::newRow("leaf") << "metal" << QStringList{};
    QTest::newRow("unknown") << "nope" << QStringList{};
}

void tst_Folders::getParent()
{
    QFETCH(QString, parent);
    QFETCH(QStringList, expected);
    // Sort 1 and state 2 list the active children by title. An unknown parent gives an empty list,
    // as a leaf does.
    QCOMPARE(idsOf(folders.get(parent, 1, 2)), expected);
}

void tst_Folders::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("any case") << "M" << QStringList{"metal", "music"};
    QTest::newRow("archived left out") << "old" << QStringList{};
    QTest::newRow("blank") << "   " << QStringList{};
    // The wildcards of SQL LIKE have to be taken literally. As a wildcard, "%" would match every
    // title, and "a_b" would also find "axb", which search() stores for this purpose.
    QTest::newRow("percent") << "%" << QStringList{"pct"};
    QTest::newRow("underscore") << "a_b" << QStringList{"under"};
    QTest::newRow("quotes") << "\"it's\"" << QStringList{"quote"};
}

void tst_Folders::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    folders.insert({folder("pct", Identifier::empty, "50%"), folder("under", Identifier::empty, "a_b"),
                    folder("almost", Identifier::empty, "axb"), folder("quote", Identifier::empty, "say \"it's\"")});
    QCOMPARE(idsOf(folders.search(text)), expected);
}

void tst_Folders::insertStoresAsGiven()
{
    // A known id is stored as given: the restore of a backup relies on getting it back active.
    folders.insert({folder("old", "news", "Old again"), folder("fresh", "", "Fresh")});
    // Compares the whole record, so the new parent, the new title and the return to the active
    // state are checked together.
    QCOMPARE(*folders.get(QStringLiteral("old")), folder("old", "news", "Old again"));
    // An empty parent is stored as the root id, so "fresh" is found at the top level.
    QCOMPARE(folders.get(QStringLiteral("fresh"))->parent, Identifier::empty);
    QVERIFY(!folders.get(Identifier::empty));
}

void tst_Folders::insertRefuses_data()
{
    QTest::addColumn<QList<Data::Folder>>("list");
    QTest::addColumn<QString>("message");
    const QString prefix = QStringLiteral("Storing categories failed: ");
    // The valid "a" comes first, so a store that wrote entry by entry before checking would leave
    // it behind.
    QTest::newRow("root") << QList<Data::Folder>{folder("a", Identifier::empty, "A"), folder(Identifier::empty, Identifier::empty, "R")}
                          << prefix + "the root cannot be stored as a category";
    QTest::newRow("own parent") << QList<Data::Folder>{folder("a", Identifier::empty, "A"), folder("b", "b", "B")}
                                << prefix + "the category b would be inside itself";
    QTest::newRow("loop in the list") << QList<Data::Folder>{folder("a", "b", "A"), folder("b", "a", "B")}
                                      << prefix + "the category a would be inside itself";
    // This loop only closes through stored rows: "metal" is inside "rock", and "rock" is inside
    // "music".
    QTest::newRow("loop with stored") << QList<Data::Folder>{folder("a", Identifier::empty, "A"), folder("music", "metal", "M")}
                                      << prefix + "the category music would be inside itself";
    // The empty message tells the test to accept any text, as long as a Common::Exception is
    // thrown.
    QTest::newRow("empty id") << QList<Data::Folder>{folder("a", Identifier::empty, "A"), folder("", Identifier::empty, "E")} << QString();
}

void tst_Folders::insertRefuses()
{
    QFETCH(QList<Data::Folder>, list);
    QFETCH(QString, message);
    try {
        folders.insert(list);
        QFAIL("stored");
    } catch (const Common::Exception& error) {
        if (!message.isEmpty())
            QCOMPARE(error.message(), message);
    }
    // Nothing of the list was written.
    QVERIFY(!folders.get(QStringLiteral("a")));
    QCOMPARE(folders.get(QStringLiteral("music"))->parent, Identifier::empty);
    // Still the six categories of init(), counted in both states.
    QCOMPARE(folders.get(0, 0).size(), 6);
}

void tst_Folders::move()
{
    folders.move({"metal", "news"}, "music");
    QCOMPARE(idsOf(folders.get(QStringLiteral("music"), 1, 2)), (QStringList{"metal", "news", "rock"}));
    // The root in the list is skipped; the others move.
    folders.move({Identifier::empty, "rock"}, Identifier::empty);
    QCOMPARE(folders.get(QStringLiteral("rock"))->parent, Identifier::empty);
    // A list with only the root, or with nothing, must pass without an exception.
    folders.move({Identifier::empty}, "news");
    folders.move({}, "news");
    // Into an archived category is allowed.
    folders.move({"rock"}, "old");
    QCOMPARE(folders.get(QStringLiteral("rock"))->parent, QStringLiteral("old"));
}

void tst_Folders::moveRefuses_data()
{
    QTest::addColumn<QStringList>("ids");
    QTest::addColumn<QString>("target");
    // "news" could move on its own. It is listed before the offending id to show that one bad
    // entry stops the whole list.
    QTest::newRow("into itself") << QStringList{"news", "rock"} << "rock";
    QTest::newRow("into its child") << QStringList{"news", "music"} << "rock";
    QTest::newRow("into its grandchild") << QStringList{"music"} << "metal";
    QTest::newRow("into a channel") << QStringList{"news"} << "c1";
    QTest::newRow("into nothing") << QStringList{"news"} << "";
    // Quotes and SQL in a target are plain text, so this is just another id that does not exist.
    QTest::newRow("into unknown") << QStringList{"news"} << "' OR 1=1 --";
}

void tst_Folders::moveRefuses()
{
    QFETCH(QStringList, ids);
    QFETCH(QString, target);
    // Makes "c1" a real id, but one of a channel, which cannot serve as the target category.
    db->repository.channels.insert({channel("c1", "news", "C")});
    QVERIFY_THROWS_EXCEPTION(Common::Exception, folders.move(ids, target));
    QCOMPARE(folders.get(QStringLiteral("news"))->parent, Identifier::empty);
    QCOMPARE(folders.get(QStringLiteral("music"))->parent, Identifier::empty);
    QCOMPARE(folders.get(QStringLiteral("rock"))->parent, QStringLiteral("music"));
}

void tst_Folders::removeRenameAndSubFolders()
{
    QVERIFY(folders.hasSubFolder());
    // True archives and false restores. The root id in the list is passed over.
    folders.remove(QStringList{Identifier::empty, "rock", "metal"}, true);
    QCOMPARE(idsOf(folders.get(1, 1)), (QStringList{"metal", "old", "rock"}));
    QVERIFY(!folders.hasSubFolder()); // "stray" sits in an archived category
    folders.remove(QStringLiteral("metal"), false);
    QVERIFY(!folders.hasSubFolder()); // its parent is still archived
    folders.remove(QStringLiteral("rock"), false);
    // "rock" is active again inside the active "music", which is enough for a visible subcategory.
    QVERIFY(folders.hasSubFolder());

    folders.rename("news", "Breaking \"news\" '; DROP TABLE folders; --");
    QCOMPARE(folders.get(QStringLiteral("news"))->title, QStringLiteral("Breaking \"news\" '; DROP TABLE folders; --"));
    folders.rename(Identifier::empty, "Root");
    // Renaming the root neither fails nor adds a row.
    QCOMPARE(folders.get(0, 0).size(), 6);
}

// The class is declared in this source file, so the moc output has to be included below for its
// meta-object to be built.
QTEST_GUILESS_MAIN(tst_Folders)
#include "tst_Folders.moc"
