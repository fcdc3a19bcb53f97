#include "EditsCommon.h"

#include "core/NotificationManager.h"
#include "edits/RemoveAction.h"
#include "edits/RestoreAction.h"
#include "shared/TreeState.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/LiveOutlines.h"

#include <QtTest>

using namespace quenlark;
using namespace tree_test;
using namespace edits_test;

namespace {

// The channel list as the database has it for the selected categories.
QStringList listedChannels()
{
    QStringList ids;
    for (const Data::Channel& c : repository().channels.getParents(selectedFolders, Data::Sort::title, Data::State::active))
        ids.append(c.id);
    return ids;
}

// One shown layout with a footer and the Dock badge on.
struct Shown {
    TreeProfile profile;
    Layout layout;
    FooterController footer;

    explicit Shown(WindowLayout kind) : layout(kind)
    {
        footer.view();
        showDockBadge = true;
        NotificationManager::badgeCount = -1;
    }
    ~Shown() { showDockBadge = false; }

    EditableNodeController* tree() const { return layout.tree(); }
    PlainOutlineView* outline() const { return tree()->outlineView->outlineView; }

    // Counts, footer and badge against a recount, and the channel list against the database.
    void verifyTotals() const
    {
        QCOMPARE(countMismatches(liveOutlines().all()), QStringList());
        QCOMPARE(footer.countLabel->text(), recountedFooter());
        QCOMPARE(NotificationManager::badgeCount, schema().videoCount());
        if (layout.channels)
            QCOMPARE(rowIds(layout.channelOutline()), listedChannels());
    }

    // One step of a removal, its undo or its redo: the ids' state, the rows, the totals and
    // the history's lengths.
    void verifyStep(const QStringList& ids, bool archived, const QStringList& rows, int undos, int redos) const
    {
        for (const QString& id : ids)
            QVERIFY2(isArchived(id) == archived && schema().parent(id).has_value() != archived, qPrintable(id));
        QCOMPARE(rowIds(outline()), rows);
        verifyTotals();
        QCOMPARE(changes().undos.size(), undos);
        QCOMPARE(changes().redos.size(), redos);
    }
};

} // namespace

class tst_RemoveAction : public QObject {
    Q_OBJECT

private slots:
    void init() { resetTreeState(); }

    // A nested category leaves with everything below it; undo brings it back, redo takes it
    // again; the counts, the footer and the badge follow the current totals at each step.
    void nestedCategory_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("removedRows");
        QTest::addColumn<QStringList>("undoneRows");
        const QStringList archived{ids::music, ids::jazz, ids::blue, ids::piano, ids::rock};
        QTest::newRow("two columns") << int(WindowLayout::double_)
                                     << QStringList{root, ids::news, ids::science, ids::cook, ids::garden}
                                     << QStringList{root, ids::music, ids::news, ids::science, ids::cook, ids::garden};
        QTest::newRow("three columns") << int(WindowLayout::triple) << QStringList{root, ids::news, ids::science}
                                       << QStringList{root, ids::music, ids::news, ids::science};
    }

    void nestedCategory()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, removedRows);
        QFETCH(QStringList, undoneRows);
        Shown s{WindowLayout(layout)};
        const QStringList archived{ids::music, ids::jazz, ids::blue, ids::piano, ids::rock};
        expand(s.outline(), {ids::music, ids::jazz});
        select(s.outline(), {ids::music});
        focusedOutline = FocusedView::folder;
        if (s.layout.channels)
            QCOMPARE(rowIds(s.layout.channelOutline()), (QStringList{ids::piano, ids::rock}));

        s.tree()->removeSelected();
        s.verifyStep(archived, true, removedRows, 1, 0);
        const auto record = std::dynamic_pointer_cast<RemoveChange>(changes().undos.last());
        QVERIFY(record);
        QCOMPARE(record->folders, (QStringList{ids::music, ids::jazz}));
        QStringList recorded = record->channels;
        recorded.sort();
        QCOMPARE(recorded, (QStringList{ids::blue, ids::piano, ids::rock}));

        s.tree()->undoLastChange();
        s.verifyStep(archived, false, undoneRows, 0, 1);
        // The brought-back category shows its own children again.
        expand(s.outline(), {ids::music});
        QVERIFY(rowIds(s.outline()).contains(ids::jazz));

        s.tree()->redoLastChange();
        s.verifyStep(archived, true, removedRows, 1, 0);
    }

    // A category left without children loses its disclosure triangle.
    void lastChildLeaves_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("children");
        QTest::newRow("two columns") << int(WindowLayout::double_) << QStringList{ids::jazz, ids::piano, ids::rock};
        QTest::newRow("three columns, categories only") << int(WindowLayout::triple) << QStringList{ids::jazz};
    }

    void lastChildLeaves()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, children);
        Shown s{WindowLayout(layout)};
        PlainOutlineView* outline = s.outline();
        expand(outline, {ids::music});
        QVERIFY(outline->isExpandable(outline->itemAtRow(rowOf(outline, ids::music))));
        select(outline, children);
        focusedOutline = FocusedView::folder;
        s.tree()->removeSelected();
        for (const QString& id : children)
            QVERIFY(!rowIds(outline).contains(id));
        QVERIFY(!outline->isExpandable(outline->itemAtRow(rowOf(outline, ids::music))));
        s.verifyTotals();
    }

    // A category collapsed after it was expanded still holds its rows: an undo and a redo made
    // while it is collapsed must keep them in step, so that expanding it shows the database.
    void insideACollapsedCategory_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("removed");
        QTest::newRow("two columns, a channel") << int(WindowLayout::double_) << ids::rock;
        QTest::newRow("three columns, a category") << int(WindowLayout::triple) << ids::jazz;
    }

    void insideACollapsedCategory()
    {
        QFETCH(int, layout);
        QFETCH(QString, removed);
        Shown s{WindowLayout(layout)};
        PlainOutlineView* outline = s.outline();
        expand(outline, {ids::music});
        select(outline, {removed});
        focusedOutline = FocusedView::folder;
        s.tree()->removeSelected();
        QVERIFY(!rowIds(outline).contains(removed));
        const auto music = [&] { return outline->itemAtRow(rowOf(outline, ids::music)); };

        outline->collapseItem(music());
        s.tree()->undoLastChange();
        outline->expandItem(music());
        QVERIFY(rowIds(outline).contains(removed));

        outline->collapseItem(music());
        s.tree()->redoLastChange();
        QVERIFY(isArchived(removed));
        outline->expandItem(music());
        QVERIFY(!rowIds(outline).contains(removed));
        s.verifyTotals();
    }

    // Three columns: channels archived in the list leave it, and the category outline's counts
    // follow.
    void channelsFromTheList()
    {
        Shown s{WindowLayout::triple};
        select(s.layout.folderOutline(), {ids::news});
        QCOMPARE(rowIds(s.layout.channelOutline()), (QStringList{ids::daily, ids::world}));
        select(s.layout.channelOutline(), {ids::world});
        focusedOutline = FocusedView::channel;

        s.layout.channels->removeSelected();
        QVERIFY(isArchived(ids::world));
        QCOMPARE(rowIds(s.layout.channelOutline()), QStringList{ids::daily});
        s.verifyTotals();

        s.layout.channels->undoLastChange();
        QVERIFY(!isArchived(ids::world));
        QCOMPARE(rowIds(s.layout.channelOutline()), (QStringList{ids::daily, ids::world}));
        s.verifyTotals();
    }

    // An undo leaves alone the channels restored from the archive window since; a redo does
    // not archive them again; a record with nothing left is used up.
    void undoAfterARestore()
    {
        Shown s{WindowLayout::double_};
        select(s.outline(), {ids::news});
        s.tree()->removeSelected();
        // The channel's category is archived: it comes back at the root.
        QVERIFY(s.layout.mixed->restoreAction->restore(ids::daily));
        QCOMPARE(storedParent(ids::daily), root);

        s.tree()->undoLastChange();
        QVERIFY(!isArchived(ids::news) && !isArchived(ids::world));
        QCOMPARE(storedParent(ids::daily), root);
        const auto redo = std::dynamic_pointer_cast<RemoveChange>(changes().redos.last());
        QVERIFY(redo);
        QCOMPARE(redo->folders, QStringList{ids::news});
        QCOMPARE(redo->channels, QStringList{ids::world});
        s.verifyTotals();

        s.tree()->redoLastChange();
        QVERIFY(isArchived(ids::news) && isArchived(ids::world));
        QVERIFY(!isArchived(ids::daily));
        QVERIFY(rowIds(s.outline()).contains(ids::daily));
        s.verifyTotals();

        changes().undos.clear();
        select(s.outline(), {ids::cook});
        s.tree()->removeSelected();
        QVERIFY(s.layout.mixed->restoreAction->restore(ids::cook));
        s.tree()->undoLastChange();
        QVERIFY(changes().undos.isEmpty());
        QVERIFY(changes().redos.isEmpty());
        QVERIFY(!isArchived(ids::cook));
    }

    // The selection and the video list are emptied only when an archived channel was selected.
    void videoList_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("an archived channel selected") << QStringList{ids::garden, ids::cook} << true;
        QTest::newRow("other channels selected") << QStringList{ids::garden, ids::space} << false;
        QTest::newRow("nothing selected") << QStringList() << false;
    }

    void videoList()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, cleared);
        Shown s{WindowLayout::double_};
        selectedChannels = selected;
        const int reloads = s.layout.videos.reloads;
        RemoveAction::clearVideoList({ids::daily, ids::cook});
        QCOMPARE(selectedChannels, cleared ? QStringList() : selected);
        QCOMPARE(s.layout.videos.reloads, reloads + (cleared ? 1 : 0));
    }

    // A refused archive write changes nothing: database, tree, rows, record, video list.
    void refusedWrite_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("channels refused") << QStringLiteral("channels");
        QTest::newRow("categories refused") << QStringLiteral("folders");
    }

    void refusedWrite()
    {
        QFETCH(QString, table);
        Shown s{WindowLayout::double_};
        expand(s.outline(), {ids::music});
        select(s.outline(), {ids::music});
        selectedChannels = {ids::rock};
        const QStringList rows = rowIds(s.outline());
        const int videos = schema().videoCount();
        refuseUpdates(table);

        s.tree()->removeSelected();
        for (const QString& id : {ids::music, ids::jazz, ids::blue, ids::piano, ids::rock})
            QVERIFY2(!isArchived(id) && schema().parent(id), qPrintable(id));
        QCOMPARE(schema().videoCount(), videos);
        QCOMPARE(rowIds(s.outline()), rows);
        QVERIFY(changes().undos.isEmpty());
        QCOMPARE(selectedChannels, QStringList{ids::rock});
    }

    // A redo whose write is refused keeps its record for a later try.
    void refusedRedo()
    {
        Shown s{WindowLayout::double_};
        select(s.outline(), {ids::cook});
        s.tree()->removeSelected();
        s.tree()->undoLastChange();
        refuseUpdates(QStringLiteral("channels"));
        s.tree()->redoLastChange();
        QVERIFY(!isArchived(ids::cook));
        QVERIFY(rowIds(s.outline()).contains(ids::cook));
        QCOMPARE(changes().redos.size(), 1);
        QVERIFY(changes().undos.isEmpty());
    }
};

QTEST_MAIN(tst_RemoveAction)
#include "tst_RemoveAction.moc"
