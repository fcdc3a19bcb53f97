/*
 * Tests MoveAction on the data alone, with no rows on screen: which moves it lets through, and
 * what a move, its undo and its redo do to parents and counters. Moves are written as short
 * strings that moves() turns into NodeMove values, and counts() and parents() turn the resulting
 * state back into strings to compare. A TreeProfile comes first in each test, since the helpers
 * and the action work on the tree it provides. The undo and redo lists are shared through the
 * container, and the test clears them by hand between steps.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "shared/Changes.h"
#include "edits/MoveAction.h"
#include "tree/MixedNodeCache.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>

using namespace quenlark;
using namespace tree_test;

namespace {
const QString root = Common::Identifier::empty;

// "folder:f-jazz:f-music" is a move of the category f-jazz out of f-music.
QList<NodeMove> moves(const QStringList& entries, const QString& target = {})
{
    // An entry needs all three parts, and any first part other than "folder" makes a channel.
    // checkMoves() gets its target inside each move; moveUndoRedo() leaves it empty and passes the
    // destination to move().
    QList<NodeMove> result;
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        result.append(NodeMove{parts[1], parts[2], target,
                               parts[0] == QLatin1String("folder") ? NodeType::folder : NodeType::channel});
    }
    return result;
}

QStringList idsOf(const QList<NodeMove>& moves)
{
    // Keeps the order of the moves, so the comparison also requires checkMoves() to keep the order
    // it was given.
    QStringList ids;
    for (const NodeMove& move : moves)
        ids.append(move.id);
    return ids;
}

// "id=count" for each id.
QStringList counts(const QStringList& ids)
{
    // These are the counters held in memory, and the count of a category includes the categories
    // below it.
    auto& schema = Common::Container::resolve<Data::Schema>();
    QStringList result;
    for (const QString& id : ids)
        result.append(id + QLatin1Char('=') + QString::number(schema.videoCount(id)));
    return result;
}

QStringList parents(const QStringList& ids)
{
    // Puts the parent in the database beside the one in memory, so that a move which updates just
    // one of them shows up as two different halves. An id that is not a channel must be an
    // existing category, as the result is dereferenced unchecked.
    auto& repository = Common::Container::resolve<Data::Repository>();
    auto& schema = Common::Container::resolve<Data::Schema>();
    QStringList result;
    for (const QString& id : ids) {
        const auto channel = repository.channels.get(id);
        const QString stored = channel ? channel->parent : repository.folders.get(id)->parent;
        result.append(id + QLatin1Char('=') + stored + QLatin1Char('/') + schema.parent(id).value_or(QString()));
    }
    return result;
}

std::unique_ptr<MoveAction> makeAction()
{
    // With no view to update, the tests see the data side of the action alone. Each call makes a
    // new action with its own node cache.
    return std::make_unique<MoveAction>(nullptr, std::make_shared<MixedNodeCache>(), nullptr);
}
} // namespace

class tst_MoveAction : public QObject {
    Q_OBJECT

private slots:
    // The moves that cannot be made are dropped.
    void checkMoves_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("kept");
        const QString r = root;
        QTest::newRow("the root") << QStringList{"folder:" + r + ":" + r} << ids::news << QStringList();
        QTest::newRow("onto itself") << QStringList{"folder:" + ids::music + ":" + r} << ids::music << QStringList();
        QTest::newRow("a channel into the category it is in")
            << QStringList{"channel:" + ids::rock + ":" + ids::music} << ids::music << QStringList();
        // Jazz lies inside music, so this move would make music its own ancestor and cut both off
        // from the root.
        QTest::newRow("a category into its own subtree")
            << QStringList{"folder:" + ids::music + ":" + r} << ids::jazz << QStringList();
        QTest::newRow("a category into its parent")
            << QStringList{"folder:" + ids::jazz + ":" + ids::music} << ids::music << QStringList();
        // Music takes jazz along. A separate move of jazz would pull it out of music and set it
        // beside it.
        QTest::newRow("an outer and an inner category: the inner one goes along")
            << QStringList{"folder:" + ids::music + ":" + r, "folder:" + ids::jazz + ":" + ids::music} << ids::news
            << QStringList{ids::music};
        // A channel is treated differently from an inner category: rock keeps its own move and
        // ends up in news beside music, no longer in it.
        QTest::newRow("a category and a channel inside it: both")
            << QStringList{"folder:" + ids::music + ":" + r, "channel:" + ids::rock + ":" + ids::music} << ids::news
            << QStringList{ids::music, ids::rock};
        // Every category lies below the root, so news is dropped like an inner one. The channel
        // cook is not subject to that and stays.
        QTest::newRow("the root among them drops every category")
            << QStringList{"folder:" + r + ":" + r, "folder:" + ids::news + ":" + r, "channel:" + ids::cook + ":" + r}
            << ids::science << QStringList{ids::cook};
    }

    void checkMoves()
    {
        QFETCH(QStringList, given);
        QFETCH(QString, target);
        QFETCH(QStringList, kept);
        TreeProfile tree;
        QCOMPARE(idsOf(makeAction()->checkMoves(moves(given, target))), kept);
    }

    // Counters follow the moved nodes, the common ancestors keep theirs; undo and redo bring
    // back the state before and after, and the record travels between the lists.
    void moveUndoRedo_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QStringList>("after");        // counters
        QTest::addColumn<QStringList>("afterParents"); // "id=stored/in memory"
        // Piano has 5 videos: music falls from 8 to 3 and news rises from 3 to 8. The root
        // contains both places and stays at 22.
        QTest::newRow("a channel between categories")
            << QStringList{"channel:" + ids::piano + ":" + ids::music} << ids::news
            << QStringList{"f-music=3", "f-jazz=3", "f-news=8", root + "=22"}
            << QStringList{ids::piano + "=" + ids::news + "/" + ids::news};
        // Blue holds all 3 videos of jazz and lands beside it. Jazz drops to 0, music goes from 8
        // to 5 and news from 3 to 6, so the 3 videos must not be added twice.
        QTest::newRow("a category with a channel inside it")
            << QStringList{"folder:" + ids::jazz + ":" + ids::music, "channel:" + ids::blue + ":" + ids::jazz} << ids::news
            << QStringList{"f-music=5", "f-jazz=0", "f-news=6", root + "=22"}
            << QStringList{ids::jazz + "=" + ids::news + "/" + ids::news, ids::blue + "=" + ids::news + "/" + ids::news};
        // The same nodes in the other order have to give the same counters, as blue leaves jazz
        // before jazz itself moves.
        QTest::newRow("a channel listed before its category")
            << QStringList{"channel:" + ids::blue + ":" + ids::jazz, "folder:" + ids::jazz + ":" + ids::music} << ids::news
            << QStringList{"f-music=5", "f-jazz=0", "f-news=6", root + "=22"}
            << QStringList{ids::blue + "=" + ids::news + "/" + ids::news, ids::jazz + "=" + ids::news + "/" + ids::news};
        // Rock is a channel in music, so garden goes to music and its 7 videos raise that count
        // from 8 to 15.
        QTest::newRow("onto a channel: into its category")
            << QStringList{"channel:" + ids::garden + ":" + root} << ids::rock
            << QStringList{"f-music=15", "f-jazz=3", "f-news=3", root + "=22"}
            << QStringList{ids::garden + "=" + ids::music + "/" + ids::music};
        // Nothing changes here, yet the test still expects one record, and an undo and redo of it
        // that succeed.
        QTest::newRow("nothing left to move") << QStringList{"channel:" + ids::rock + ":" + ids::music} << ids::music
                                              << QStringList{"f-music=8", "f-jazz=3", "f-news=3", root + "=22"}
                                              << QStringList{ids::rock + "=" + ids::music + "/" + ids::music};
    }

    void moveUndoRedo()
    {
        QFETCH(QStringList, given);
        QFETCH(QString, destination);
        QFETCH(QStringList, after);
        QFETCH(QStringList, afterParents);
        TreeProfile tree;
        // The order must match that of the counters listed in the data rows.
        const QStringList watched = {ids::music, ids::jazz, ids::news, root};
        QStringList moved;
        // Takes the middle part, the id, out of "type:id:parent".
        for (const QString& entry : given)
            moved.append(entry.section(QLatin1Char(':'), 1, 1));
        const QStringList before = counts(watched);
        const QStringList beforeParents = parents(moved);
        // Pins the starting counters on which the expected numbers rest, so a changed fixture
        // fails here and not further down.
        QCOMPARE(before, (QStringList{"f-music=8", "f-jazz=3", "f-news=3", root + "=22"}));
        auto& changes = Common::Container::resolve<Changes>();
        auto action = makeAction();

        action->move(moves(given), destination);
        QCOMPARE(counts(watched), after);
        QCOMPARE(parents(moved), afterParents);
        QCOMPARE(changes.undos.size(), 1);
        const auto record = std::dynamic_pointer_cast<MoveChange>(changes.undos.first());
        QVERIFY(record);

        // undo() is called on the record itself and not through the list, so the list is emptied
        // by hand first.
        changes.undos.clear();
        QVERIFY(action->undo(record));
        QCOMPARE(counts(watched), before);
        QCOMPARE(parents(moved), beforeParents);
        // The pointers are compared, so it must be the very same record that moves to the redo
        // list, not an equal copy.
        QCOMPARE(changes.redos, (QList<std::shared_ptr<Change>>{record}));

        changes.redos.clear();
        QVERIFY(action->redo(record));
        QCOMPARE(counts(watched), after);
        QCOMPARE(parents(moved), afterParents);
        QCOMPARE(changes.undos, (QList<std::shared_ptr<Change>>{record}));
    }
};

QTEST_MAIN(tst_MoveAction)
#include "tst_MoveAction.moc"
