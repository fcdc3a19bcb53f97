/*
 * Checks that moves made in a real window keep the database, the tree in memory and the shown rows
 * in step. movesOf() builds the moves from the parents the nodes have at that moment, so it has to
 * be called right before each move; the controller's move action carries them out, and undo and
 * redo go through the shared history. The tests compare the rows with an expected list and then
 * ask treeDisagreement() and rowsDisagreement() for any mismatch. Refused writes are produced with
 * a database trigger, and a seeded random run covers sequences nobody wrote down.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "MoveCheck.h"
#include "TreeFixture.h"

#include "edits/MoveAction.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QRandomGenerator>

using namespace quenlark;
using namespace tree_test;
using namespace move_test;

namespace {
const QString root = Common::Identifier::empty;

QList<NodeMove> movesOf(const QStringList& ids)
{
    // The parent comes from memory and the type from the repository: an id that is not a stored
    // channel is taken for a category. The target stays empty because move() receives it
    // separately.
    auto& schema = Common::Container::resolve<Data::Schema>();
    auto& repository = Common::Container::resolve<Data::Repository>();
    QList<NodeMove> moves;
    for (const QString& id : ids)
        moves.append(NodeMove{id, schema.parent(id).value_or(root), QString(),
                              repository.channels.get(id) ? NodeType::channel : NodeType::folder});
    return moves;
}

QString storedParent(const QString& id)
{
    // Reads the database and not the schema, so a write that never arrived is noticed. The id must
    // exist, or the category lookup has nothing to dereference.
    auto& repository = Common::Container::resolve<Data::Repository>();
    if (const auto channel = repository.channels.get(id))
        return channel->parent;
    return repository.folders.get(id)->parent;
}

Changes& history()
{
    return Common::Container::resolve<Changes>();
}

// Makes the database refuse every change of a channel's parent, as a failing disk would.
void refuseChannelMoves()
{
    // Updates of categories still pass, so a move of a category together with a channel fails
    // halfway and has to be rolled back. A TEMP trigger belongs to this connection and does not
    // stay in the database file.
    Data::Database::connection()->execute("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF parent ON channels "
                                          "BEGIN SELECT RAISE(ABORT, 'refused'); END");
}
} // namespace

class tst_MoveRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TempProfile::isolateProcess(); }

    // The rows of the mixed tree after a move, its undo and its redo.
    void rows_data()
    {
        QTest::addColumn<QStringList>("expanded");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("after");
        using namespace ids;
        // Jazz stays open inside the moved music, so blue remains visible. Music comes before
        // daily and world because categories precede channels.
        QTest::newRow("a nested category stays in its moved parent")
            << QStringList{music, jazz, news} << QStringList{music} << news
            << QStringList{root, news, music, jazz, blue, piano, rock, daily, world, science, cook, garden};
        // Rock has a move of its own and leaves music: it ends up next to music among the children
        // of science.
        QTest::newRow("a category with one of its channels: the channel lands beside it")
            << QStringList{music, science} << QStringList{music, rock} << science
            << QStringList{root, news, science, music, jazz, piano, rock, space, cook, garden};
        QTest::newRow("rows arrive in the target's order, not in the order they were shown")
            << QStringList{news, science} << QStringList{world, cook} << science
            << QStringList{root, music, news, daily, science, cook, space, world, garden};
        // Piano vanishes from the rows while science gains no visible child. rows() opens science
        // afterwards to look for it there.
        QTest::newRow("into a collapsed category: the rows leave and stay hidden")
            << QStringList{music} << QStringList{piano} << science
            << QStringList{root, music, jazz, rock, news, science, cook, garden};
        // Music is closed, so piano and jazz have no rows that could be moved and new ones must
        // appear. Jazz arrives collapsed, which is why blue is not listed.
        QTest::newRow("from a collapsed category into a shown one")
            << QStringList{science} << QStringList{piano, jazz} << science
            << QStringList{root, music, news, science, jazz, piano, space, cook, garden};
        // Space is the one child of science. Once it is gone, science must no longer be
        // expandable, which rows() checks separately.
        QTest::newRow("the last child leaves: its category loses its triangle")
            << QStringList{science, news} << QStringList{space} << news
            << QStringList{root, music, news, daily, space, world, science, cook, garden};
        // Rock is in music, so garden is sorted in there, between jazz and piano.
        QTest::newRow("onto a channel: into its category")
            << QStringList{music} << QStringList{garden} << rock
            << QStringList{root, music, jazz, garden, piano, rock, news, science, cook};
    }

    void rows()
    {
        QFETCH(QStringList, expanded);
        QFETCH(QStringList, moved);
        QFETCH(QString, target);
        QFETCH(QStringList, after);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        expand(outline, expanded);
        const QStringList before = rowIds(outline);

        // The move goes directly to the action, while the undo and redo below use the controller's
        // own commands and thus the shared history.
        shown.mixed->moveAction->move(movesOf(moved), target);
        QCOMPARE(rowIds(outline), after);
        QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());
        QCOMPARE(treeDisagreement(), QString());
        // Applies to the row whose target is closed. Opening it proves that the hidden child
        // arrived; closing it again restores the rows that the undo and redo comparisons expect.
        if (target == ids::science && !expanded.contains(ids::science)) {
            expand(outline, {ids::science});
            QCOMPARE(childIds(outline, ids::science), (QStringList{ids::piano, ids::space}));
            outline->collapseItem(OutlineItem(nodeOf(outline->itemAtRow(rowOf(outline, ids::science)))));
        }
        if (moved == QStringList{ids::space})
            QVERIFY(!outline->isExpandable(outline->itemAtRow(rowOf(outline, ids::science))));

        shown.mixed->undoLastChange();
        // Rows that come back come back collapsed.
        expand(outline, expanded);
        QCOMPARE(rowIds(outline), before);
        QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());
        QCOMPARE(treeDisagreement(), QString());
        QCOMPARE(history().redos.size(), 1);

        // The categories were opened again after the undo, so the redo starts from the same rows
        // as the first move and must end in the same list.
        shown.mixed->redoLastChange();
        QCOMPARE(rowIds(outline), after);
        QCOMPARE(rowsDisagreement(shown.mixed.get()), QString());
        QCOMPARE(treeDisagreement(), QString());
        QCOMPARE(history().undos.size(), 1);
    }

    // A paste takes the clicked channel's category as target and records that.
    void pasteOntoAChannel()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        expand(outline, {ids::music});
        // The selection decides what is cut, and the next selection decides where it is pasted.
        outline->selectRowIndexes(IndexSet(rowOf(outline, ids::garden)), false);
        shown.mixed->cutNodes();
        outline->selectRowIndexes(IndexSet(rowOf(outline, ids::rock)), false);
        shown.mixed->pasteNodes();
        QCOMPARE(storedParent(ids::garden), ids::music);
        // The paste has to use up the cut nodes, as the cache is static and a second paste would
        // otherwise find them again.
        QVERIFY(MoveCache::moves.isEmpty());
        const auto record = std::dynamic_pointer_cast<MoveChange>(history().undos.value(0));
        QVERIFY(record);
        // The record names music and not the clicked rock, so a redo goes to the same category
        // without having to look it up from the channel.
        QCOMPARE(record->moves, (QList<NodeMove>{NodeMove{ids::garden, root, ids::music, NodeType::channel}}));
        QCOMPARE(childIds(outline, ids::music), (QStringList{ids::jazz, ids::garden, ids::piano, ids::rock}));
    }

    // Three columns: channels leave and enter the channel list as their categories are shown.
    void channelList_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("moved");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("listed");
        using namespace ids;
        QTest::newRow("out of the shown category") << QStringList{news} << QStringList{daily} << science
                                                   << QStringList{world};
        // Cook comes from the root and space from science. Both are sorted in among the channels
        // already listed, not appended.
        QTest::newRow("into the shown category") << QStringList{news} << QStringList{cook, space} << news
                                                 << QStringList{cook, daily, space, world};
        // Space was listed before the move and still is, since both categories are selected. It
        // must not disappear or show up twice.
        QTest::newRow("between two shown categories") << QStringList{news, science} << QStringList{space} << news
                                                      << QStringList{daily, space, world};
        // Jazz is now inside the selected news, but its channel blue is not listed: the list shows
        // the direct channels of the selected categories.
        QTest::newRow("only categories: the list stays") << QStringList{news} << QStringList{jazz} << news
                                                         << QStringList{daily, world};
    }

    void channelList()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, moved);
        QFETCH(QString, target);
        QFETCH(QStringList, listed);
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        IndexSet rows;
        for (const QString& id : selected)
            rows.add(rowOf(shown.folderOutline(), id));
        // All rows are selected in one call that replaces the selection, so the channel list shows
        // the channels of all these categories together.
        shown.folderOutline()->selectRowIndexes(rows, false);
        QCOMPARE(selectedFolders, selected);
        const QStringList before = rowIds(shown.channelOutline());

        shown.folders->moveAction->move(movesOf(moved), target);
        QCOMPARE(rowIds(shown.channelOutline()), listed);
        for (EditableNodeController* outline : {static_cast<EditableNodeController*>(shown.folders.get()),
                                                static_cast<EditableNodeController*>(shown.channels.get())})
            QCOMPARE(rowsDisagreement(outline), QString());

        // The move was made through the folder column and is undone through the channel column:
        // both work on one history, and either must bring the list up to date.
        shown.channels->undoLastChange();
        QCOMPARE(rowIds(shown.channelOutline()), before);
        shown.channels->redoLastChange();
        QCOMPARE(rowIds(shown.channelOutline()), listed);
        QCOMPARE(treeDisagreement(), QString());
    }

    // A refused write changes nothing anywhere and records nothing; a refused undo or redo puts
    // its record back and leaves database, tree and rows as they were.
    void refusedWrites()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        expand(outline, {ids::music, ids::news});
        const QStringList rows = rowIds(outline);
        refuseChannelMoves();

        // Jazz is a category and its update is allowed; cook is a channel and its update is
        // refused. If the two writes were not undone together, jazz would be left in news.
        shown.mixed->moveAction->move(movesOf({ids::jazz, ids::cook}), ids::news);
        QCOMPARE(storedParent(ids::jazz), ids::music);
        QCOMPARE(storedParent(ids::cook), root);
        QCOMPARE(treeDisagreement(), QString());
        QCOMPARE(Common::Container::resolve<Data::Schema>().videoCount(ids::news), 3);
        QCOMPARE(rowIds(outline), rows);
        QVERIFY(history().undos.isEmpty());

        // With the trigger gone the same move succeeds and supplies the record for the refused
        // undo and redo.
        Data::Database::connection()->execute("DROP TRIGGER refuse");
        shown.mixed->moveAction->move(movesOf({ids::jazz, ids::cook}), ids::news);
        const QStringList moved = rowIds(outline);
        const auto record = history().undos.value(0);
        refuseChannelMoves();
        // The first pass refuses the undo, so the record must stay in the undo list. The second
        // pass lets that undo through, sets the trigger again and refuses the redo, so the record
        // must stay in the redo list.
        for (bool undo : {true, false}) {
            if (!undo) {
                // The redo list gets the record through a successful undo first.
                Data::Database::connection()->execute("DROP TRIGGER refuse");
                shown.mixed->undoLastChange();
                refuseChannelMoves();
            }
            // Taken anew in each pass, because jazz is in news when the undo is refused and back
            // in music when the redo is.
            const QStringList shownRows = rowIds(outline);
            const QString jazzParent = storedParent(ids::jazz);
            undo ? shown.mixed->undoLastChange() : shown.mixed->redoLastChange();
            QCOMPARE((undo ? history().undos : history().redos), (QList<std::shared_ptr<Change>>{record}));
            QCOMPARE(storedParent(ids::jazz), jazzParent);
            QCOMPARE(treeDisagreement(), QString());
            QCOMPARE(rowIds(outline), shownRows);
        }
        // Shows that the move in between really happened: music stands above news, so jazz can be
        // below news only after moving there.
        QCOMPARE(moved.indexOf(ids::jazz) > moved.indexOf(ids::news), true);
    }

    // Random moves, undos, redos, expansions and selections on the fixture; after each step the
    // tree matches the database and the rows match the tree.
    void randomSteps_data()
    {
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<quint32>("seed");
        // Fixed seeds repeat the same steps on each run, so a failure can be reproduced.
        QTest::newRow("two columns, 7") << WindowLayout::double_ << quint32(7);
        QTest::newRow("two columns, 23") << WindowLayout::double_ << quint32(23);
        QTest::newRow("three columns, 11") << WindowLayout::triple << quint32(11);
        QTest::newRow("three columns, 31") << WindowLayout::triple << quint32(31);
    }

    void randomSteps()
    {
        QFETCH(WindowLayout, layout);
        QFETCH(quint32, seed);
        TreeProfile tree;
        Layout shown{layout};
        EditableNodeController* acting = shown.tree();
        PlainOutlineView* outline = acting->outlineView->outlineView;
        auto& schema = Common::Container::resolve<Data::Schema>();
        QRandomGenerator random(seed);
        QStringList steps;
        for (int step = 0; step < 300; ++step) {
            const QStringList nodes = schema.descendants(root, Data::SchemaFilter::all);
            // Of the values 0 to 9, 0 to 3 make a move, 4 and 5 an undo, 6 and 7 a redo, and 8 and
            // 9 act on a row.
            const int kind = random.bounded(10);
            if (kind < 4) {
                QStringList moved;
                // Draws one to three nodes. The same node may come up twice, and a category may be
                // sent into its own subtree; such moves are left in on purpose for the action to
                // sort out.
                for (int n = 1 + random.bounded(3); n > 0; --n)
                    moved.append(nodes[random.bounded(nodes.size())]);
                // The root is added as a possible target, though it is not among the nodes that
                // are moved.
                const QStringList targets = nodes + QStringList{root};
                const QString target = targets[random.bounded(targets.size())];
                steps.append(QStringLiteral("move %1 to %2").arg(moved.join(QLatin1Char(',')), target));
                acting->moveAction->move(movesOf(moved), target);
            } else if (kind < 6) {
                steps.append(QStringLiteral("undo"));
                // The history may be empty at this point, so undo and redo also have to cope with
                // having nothing to do.
                acting->undoLastChange();
            } else if (kind < 8) {
                steps.append(QStringLiteral("redo"));
                acting->redoLastChange();
            } else {
                const int row = random.bounded(outline->numberOfRows());
                const OutlineItem item = outline->itemAtRow(row);
                // With three columns 8 opens or closes a row and 9 selects one, which changes the
                // channel list. With two columns both values open or close.
                if (layout == WindowLayout::triple && kind == 9) {
                    steps.append(QStringLiteral("select row %1").arg(row));
                    outline->selectRowIndexes(IndexSet(row), false);
                } else if (outline->isItemExpanded(item)) {
                    steps.append(QStringLiteral("collapse row %1").arg(row));
                    outline->collapseItem(item);
                } else {
                    steps.append(QStringLiteral("expand row %1").arg(row));
                    outline->expandItem(item);
                }
            }
            // Keeps the first mismatch found: the tree is compared with the database before the
            // rows are compared with the tree. The channel controller may be null, in which case
            // it is passed over.
            QString wrong = treeDisagreement();
            for (EditableNodeController* controller : {acting, static_cast<EditableNodeController*>(shown.channels.get())})
                if (wrong.isEmpty() && controller)
                    wrong = rowsDisagreement(controller);
            // Prints the whole sequence up to the failing step, since the cause may lie many steps
            // before the mismatch.
            if (!wrong.isEmpty())
                QFAIL(qPrintable(steps.join(QLatin1Char('\n')) + QStringLiteral("\n=> ") + wrong));
        }
    }
};

QTEST_MAIN(tst_MoveRows)
#include "tst_MoveRows.moc"
