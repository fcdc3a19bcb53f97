/*
 * Drives the editing controllers through keys, cuts, drops, pastes, removals and undo, and checks
 * the database, the in-memory tree and the rows afterwards. Each test except keyMap builds a
 * TreeProfile and then a Layout; in that order the controllers are destroyed while the database is
 * still there. Tests with a _data function run once per row, on a fresh profile. Edits leave
 * records in the undo list of Changes, and the dispatch tests follow such a record from one list
 * to the other. Columns holding enums are passed as int and cast back, save for the types declared
 * below.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "shared/Changes.h"
#include "edits/MarkAction.h"
#include "edits/MoveAction.h"
#include "shared/MoveCache.h"
#include "toolkit/KeyCode.h"
#include "toolkit/NSLabel.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/NodeItem.h"
#include "tree/NodeItemBase.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/Views.h>
#include <data/Data.h>

#include <QLineEdit>
#include <QMimeData>

using namespace quenlark;
using namespace tree_test;

using Command = EditableNodeController::KeyCommand;
using Table = EditableNodeController::KeyTable;
using Feedback = PlainOutlineView::DraggingDestinationFeedbackStyle;
// Needed before these types can be test columns or be read with QFETCH. The macro must stand
// outside any namespace, hence its place above the unnamed one.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Table)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {
const QString root = Common::Identifier::empty;

Changes& changes()
{
    return Common::Container::resolve<Changes>();
}

Data::Schema& schema()
{
    return Common::Container::resolve<Data::Schema>();
}

// Asks the repository and not the schema, so a test can tell a stored move from one made in memory
// alone. It finds archived records too, as the check on the archived category needs. An id that is
// neither channel nor folder gives "?", which matches no parent.
QString storedParent(const QString& id)
{
    auto& repository = Common::Container::resolve<Data::Repository>();
    if (auto channel = repository.channels.get(id))
        return channel->parent;
    if (auto folder = repository.folders.get(id))
        return folder->parent;
    return QStringLiteral("?");
}

// Replaces the selection, as the second argument of selectRowIndexes is false; an empty list
// clears it. The ids must have rows: rowOf() gives -1 for one inside a collapsed category, so such
// a test expands the category first.
void select(PlainOutlineView* outline, const QStringList& ids)
{
    IndexSet rows;
    for (const QString& id : ids)
        rows.add(rowOf(outline, id));
    outline->selectRowIndexes(rows, false);
}

// A null id stands for "no item", which is how the outline proposes its top level. An id that is
// not null must have a row.
OutlineItem itemOf(PlainOutlineView* outline, const QString& id)
{
    return id.isNull() ? OutlineItem() : outline->itemAtRow(rowOf(outline, id));
}

// "channel:c-rock" or "folder:f-jazz" as one pasteboard item.
QList<PasteboardItem> pasteboard(const QStringList& entries)
{
    QList<PasteboardItem> items;
    for (const QString& entry : entries) {
        PasteboardItem item;
        const QString type = entry.section(QLatin1Char(':'), 0, 0);
        item.setString(entry.section(QLatin1Char(':'), 1), type == QLatin1String("folder") ? folderNode : channelNode);
        items.append(item);
    }
    return items;
}

// True when the first cell found for the id is both flagged as on the pasteboard and drawn at half
// opacity. With no cell the result is false, so a negated check also passes for a node that has no
// row at the moment.
bool dimmed(EditableNodeController* controller, const QString& id)
{
    const QList<NodeItem*> cells = controller->helper()->items(controller->helper()->findNodes({id}));
    return !cells.isEmpty() && cells.first()->onPasteboard && alphaValue(cells.first()->titleLabel) == 0.5;
}

// The ids archived since the fixture was made, sorted.
QStringList newlyArchived()
{
    // The fixture's own archived category and channel are left out, so the list is empty until a
    // test removes something. Channel ids begin with "c-" and folder ids with "f-", so after
    // sorting the channels come first; expected lists must be in that order.
    auto& repository = Common::Container::resolve<Data::Repository>();
    QStringList archived;
    for (const Data::Folder& f : repository.folders.get(Data::Sort::none, Data::State::archived))
        if (f.id != ids::gone)
            archived.append(f.id);
    for (const Data::Channel& c : repository.channels.get(Data::Sort::none, Data::State::archived))
        if (c.id != ids::old)
            archived.append(c.id);
    archived.sort();
    return archived;
}

// A record whose class is not the one its type names.
class StrayChange : public Change {
public:
    // It calls itself a move but derives straight from Change, so a cast to the record class of a
    // move yields null.
    StrayChange() : Change(ChangeType::move) {}
};
} // namespace

class tst_EditingInput : public QObject {
    Q_OBJECT

private slots:
    // The key map: only Command and Option count; the channel list renames, pastes and creates
    // nothing.
    void keyMap_data()
    {
        // Each row gives a key table, a key code, the modifiers and the command expected. Rows
        // that differ in one modifier stand together: Return renames, with Shift or Control it
        // still renames, with Option it does nothing, and with Command it marks.
        QTest::addColumn<Table>("table");
        QTest::addColumn<int>("code");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<Command>("command");
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers cmd = Qt::ControlModifier; // Command on macOS, Ctrl elsewhere
        const Qt::KeyboardModifiers opt = Qt::AltModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers control = Qt::MetaModifier; // Control on macOS
        const auto row = [](const char* name, Table table, int code, Qt::KeyboardModifiers modifiers, Command command) {
            QTest::newRow(name) << table << code << modifiers << command;
        };
        const Table tree = Table::tree;
        const Table list = Table::channelList;
        // Escape cancels whatever modifiers are held, in both tables.
        row("tree: Escape", tree, KeyCode::escape, none, Command::cancelCut);
        row("tree: Command-Option-Escape", tree, KeyCode::escape, cmd | opt, Command::cancelCut);
        row("tree: Return renames", tree, KeyCode::returnKey, none, Command::rename);
        row("tree: Enter renames", tree, KeyCode::enter, none, Command::rename);
        row("tree: Shift-Return renames", tree, KeyCode::returnKey, shift, Command::rename);
        row("tree: Control-Return renames", tree, KeyCode::returnKey, control, Command::rename);
        row("tree: Option-Return", tree, KeyCode::returnKey, opt, Command::none);
        row("tree: Command-Return marks", tree, KeyCode::returnKey, cmd, Command::markSelected);
        row("tree: Command-Shift-Return marks", tree, KeyCode::returnKey, cmd | shift, Command::markSelected);
        // Option takes the marking away from Command-Return. Enter on the keypad shares the plain
        // renaming with Return but not the marking, as the next row shows.
        row("tree: Command-Option-Return", tree, KeyCode::returnKey, cmd | opt, Command::none);
        row("tree: Command-Enter", tree, KeyCode::enter, cmd, Command::none);
        row("tree: Forward Delete", tree, KeyCode::forwardDelete, none, Command::remove);
        row("tree: Option-Forward Delete", tree, KeyCode::forwardDelete, opt, Command::remove);
        row("tree: Command-Option-Forward Delete", tree, KeyCode::forwardDelete, cmd | opt, Command::remove);
        // The two delete keys differ: Forward Delete removes by itself, while Delete needs
        // Command. Option changes neither.
        row("tree: Delete", tree, KeyCode::deleteKey, none, Command::none);
        row("tree: Command-Delete", tree, KeyCode::deleteKey, cmd, Command::remove);
        row("tree: Command-Option-Delete", tree, KeyCode::deleteKey, cmd | opt, Command::remove);
        row("tree: Command-Z", tree, KeyCode::z, cmd, Command::undo);
        // Shift does not count, so this is the same key as Command-Z and undoes; no row of the
        // table leads to a redo.
        row("tree: Command-Shift-Z undoes too", tree, KeyCode::z, cmd | shift, Command::undo);
        row("tree: Command-Option-Z", tree, KeyCode::z, cmd | opt, Command::undo);
        row("tree: Control-Z", tree, KeyCode::z, control, Command::none);
        row("tree: Z", tree, KeyCode::z, none, Command::none);
        row("tree: Command-X", tree, KeyCode::x, cmd, Command::cut);
        row("tree: Command-V", tree, KeyCode::v, cmd, Command::paste);
        row("tree: Command-Option-V", tree, KeyCode::v, cmd | opt, Command::paste);
        row("tree: Command-N", tree, KeyCode::n, cmd, Command::create);
        row("tree: Command-Option-N", tree, KeyCode::n, cmd | opt, Command::create);
        row("tree: Option-N", tree, KeyCode::n, opt, Command::none);
        // The list shares cancelling, marking, removing, undo and cut with the tree. Rename, paste
        // and create give none here, even with the keys that trigger them in the tree.
        row("list: Escape", list, KeyCode::escape, opt, Command::cancelCut);
        row("list: Return", list, KeyCode::returnKey, none, Command::none);
        row("list: Enter", list, KeyCode::enter, none, Command::none);
        row("list: Command-Return marks", list, KeyCode::returnKey, cmd, Command::markSelected);
        row("list: Command-Option-Return", list, KeyCode::returnKey, cmd | opt, Command::none);
        row("list: Forward Delete", list, KeyCode::forwardDelete, none, Command::remove);
        row("list: Delete", list, KeyCode::deleteKey, none, Command::none);
        row("list: Command-Delete", list, KeyCode::deleteKey, cmd, Command::remove);
        row("list: Command-Z", list, KeyCode::z, cmd, Command::undo);
        row("list: Command-X", list, KeyCode::x, cmd, Command::cut);
        row("list: Command-V", list, KeyCode::v, cmd, Command::none);
        row("list: Command-N", list, KeyCode::n, cmd, Command::none);
        row("list: Command-Option-N", list, KeyCode::n, cmd | opt, Command::none);
    }

    void keyMap()
    {
        QFETCH(Table, table);
        QFETCH(int, code);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(Command, command);
        // The lookup is static and depends on its arguments alone, so this test needs neither a
        // profile nor a window.
        QCOMPARE(EditableNodeController::keyCommand(table, quint16(code), modifiers), command);
    }

    // Keys typed on the outline reach the commands.
    void keysReachCommands()
    {
        // The profile is declared before the layout so that it is destroyed after it. The other
        // tests keep this order too.
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // Key events are sent to the outline itself, so the whole way from the key press to the
        // command is covered, where other tests call the controller's methods directly.
        outline->setFocus();
        select(outline, {ids::cook, ids::garden});

        QTest::keyClick(outline, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(MoveCache::ids(), (QStringList{ids::cook, ids::garden}));
        QVERIFY(dimmed(shown.mixed.get(), ids::cook));
        QTest::keyClick(outline, Qt::Key_Escape);
        QVERIFY(MoveCache::moves.isEmpty());
        QVERIFY(!dimmed(shown.mixed.get(), ids::cook));

        // Command-Return marks the selected channels' videos; Command-Shift-Z undoes it.
        QTest::keyClick(outline, Qt::Key_Return, Qt::ControlModifier);
        // Garden starts with 7 unwatched videos. The marking covers two channels but leaves a
        // single record, so one undo brings the 7 back and moves that record to the redo list.
        QCOMPARE(schema().videoCount(ids::garden), 0);
        QCOMPARE(changes().undos.size(), 1);
        QTest::keyClick(outline, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(schema().videoCount(ids::garden), 7);
        QCOMPARE(changes().undos.size(), 0);
        QCOMPARE(changes().redos.size(), 1);

        // A plain Delete does nothing; Forward Delete archives.
        QTest::keyClick(outline, Qt::Key_Backspace);
        // Qt's Backspace is the Delete key of the table and Qt's Delete its Forward Delete. The
        // schema still knows a parent for the channel after the first key and has none after the
        // second, as archived nodes leave the in-memory tree.
        QCOMPARE(schema().parent(ids::garden), std::optional<QString>(root));
        QTest::keyClick(outline, Qt::Key_Delete);
        QVERIFY(!schema().parent(ids::garden));
        // Both selected channels are gone. Jazz and the channels in categories are missing for
        // another reason: their categories are collapsed.
        QCOMPARE(rowIds(outline), (QStringList{root, ids::music, ids::news, ids::science}));
        QCOMPARE(changes().undos.last()->type, ChangeType::remove);
    }

    // A second cut restores the rows of the first; Escape ends a cut, but while a search is shown
    // it only clears the search.
    void cutAndCancel_data()
    {
        QTest::addColumn<bool>("searchShown");
        QTest::newRow("tree shown") << false;
        QTest::newRow("search shown") << true;
    }

    void cutAndCancel()
    {
        QFETCH(bool, searchShown);
        TreeProfile tree;
        // With this setting off the rows can be compared right after search() returns, with no
        // wait for a result. It is a global setting and so is written before the layout is built.
        channelMetaSearch = false;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // The first cut is there to be replaced: once the second is made, News must be neither in
        // the cut list nor dimmed.
        select(outline, {ids::news});
        shown.mixed->cutNodes();
        select(outline, {ids::cook, ids::garden});
        shown.mixed->cutNodes();
        // A cut notes the id, the parent at that moment and the type. The third field is still
        // null, as no destination is known yet.
        QCOMPARE(MoveCache::moves, (QList<NodeMove>{NodeMove{ids::cook, root, QString(), NodeType::channel},
                                                    NodeMove{ids::garden, root, QString(), NodeType::channel}}));
        QVERIFY(!dimmed(shown.mixed.get(), ids::news));
        QVERIFY(dimmed(shown.mixed.get(), ids::garden));
        if (searchShown) {
            // The text is put into the field as well as searched for, because the checks after the
            // cancel expect the field to have been emptied.
            shown.mixed->searchView->textView->setText(QStringLiteral("Garden"));
            shown.mixed->searchView->search(QStringLiteral("Garden"));
            QCOMPARE(rowIds(outline), QStringList{ids::garden});
            QVERIFY(dimmed(shown.mixed.get(), ids::garden));
        }
        // The first cancel goes to the search when there is one: the two moves stay in the cut
        // list and Garden stays dimmed. Without a search it empties the list. In both cases the
        // full tree is back afterwards.
        shown.mixed->cancelCut();
        QCOMPARE(MoveCache::moves.size(), searchShown ? 2 : 0);
        QCOMPARE(dimmed(shown.mixed.get(), ids::garden), searchShown);
        QVERIFY(!shown.mixed->isSearching());
        QVERIFY(shown.mixed->searchView->textView->text().isEmpty());
        QCOMPARE(rowIds(outline), (QStringList{root, ids::music, ids::news, ids::science, ids::cook, ids::garden}));

        // Nothing clicked or selected: the cut list is emptied and no row is marked.
        outline->selectRowIndexes({}, false);
        shown.mixed->cutNodes();
        QVERIFY(MoveCache::moves.isEmpty());
        QVERIFY(!dimmed(shown.mixed.get(), ids::garden));
    }

    // Picking a category empties the list's field, which ends its search: Escape in the list
    // then ends a cut.
    void escapeAfterFieldEmptied()
    {
        TreeProfile tree;
        channelMetaSearch = false;
        Layout shown{WindowLayout::triple};
        // The list starts with the two channels at the root, and of these only "Cooking at Home"
        // contains an o. Titles in other categories, such as "World Report", contain one too, so
        // the single row shows that the search stays within the listed channels.
        shown.channels->searchView->textView->setText(QStringLiteral("o"));
        shown.channels->searchView->search(QStringLiteral("o"));
        QCOMPARE(rowIds(shown.channelOutline()), QStringList{ids::cook});
        // Picking News replaces the listed channels, which is why Daily has a row to select in the
        // next line. No cancel is sent for the search itself.
        select(shown.folderOutline(), {ids::news});
        select(shown.channelOutline(), {ids::daily});
        shown.channels->cutNodes();
        QCOMPARE(MoveCache::ids(), QStringList{ids::daily});
        // One cancel is enough. Had the search still counted as shown, this call would have
        // cleared that and left the cut list as it was.
        shown.channels->cancelCut();
        QVERIFY(MoveCache::moves.isEmpty());
        QVERIFY(!dimmed(shown.channels.get(), ids::daily));
    }

    // The removal follows the layout and, in three columns, the outline clicked last.
    void removeDispatch_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("inChannelList");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("archivedFolders");
        QTest::addColumn<QStringList>("archivedChannels");
        // The selection is what the test picks, the two archived lists are what must be gone. For
        // Music that is Jazz and the three channels below both, though none of them was selected.
        // The first archived channel also serves as the one shown in the video list, so that
        // column must not be empty.
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("two columns: a category with all below it")
            << two << false << int(FocusedView::none) << QStringList{ids::music, ids::cook}
            << QStringList{ids::music, ids::jazz} << QStringList{ids::cook, ids::blue, ids::piano, ids::rock};
        QTest::newRow("three columns, categories clicked last")
            << three << false << int(FocusedView::folder) << QStringList{ids::news} << QStringList{ids::news}
            << QStringList{ids::daily, ids::world};
        QTest::newRow("three columns, the list clicked last") << three << true << int(FocusedView::channel)
                                                              << QStringList{ids::garden} << QStringList()
                                                              << QStringList{ids::garden};
    }

    void removeDispatch()
    {
        QFETCH(int, layout);
        QFETCH(bool, inChannelList);
        QFETCH(int, focus);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, archivedFolders);
        QFETCH(QStringList, archivedChannels);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        // Picks the controller that gets the command: the channel list if the row says so,
        // otherwise the tree of the layout. The triple layout has no mixed tree, so the folder
        // outline is the last choice.
        EditableNodeController* controller = inChannelList ? static_cast<EditableNodeController*>(shown.channels.get())
            : shown.mixed                                  ? static_cast<EditableNodeController*>(shown.mixed.get())
                                                           : shown.folders.get();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        select(outline, selection);
        // Selecting News in the category outline fills the channel list with its two channels, so
        // the later check that they have vanished from the list has rows to lose.
        if (shown.folders && !inChannelList)
            QCOMPARE(rowIds(shown.channelOutline()), (QStringList{ids::daily, ids::world}));
        // Set by hand, since a selection made in code is not a click. It comes after select() so
        // that nothing the selection sets off can overwrite it.
        focusedOutline = FocusedView(focus);
        // Pretends that a channel about to be archived is the one whose videos are shown. The
        // removal must take it out of this list and reload the videos.
        selectedChannels = archivedChannels.mid(0, 1);
        const int reloads = shown.videos.reloads;
        controller->removeSelected();

        QStringList archived = archivedFolders + archivedChannels;
        archived.sort();
        // One comparison covers both directions: everything expected was archived, and nothing
        // else was.
        QCOMPARE(newlyArchived(), archived);
        for (const QString& id : archivedFolders + archivedChannels) {
            QVERIFY(!schema().parent(id));
            QVERIFY(!rowIds(outline).contains(id));
            if (shown.channels)
                QVERIFY(!rowIds(shown.channelOutline()).contains(id));
        }
        // A removed channel shown in the video list empties it.
        QVERIFY(selectedChannels.isEmpty());
        QVERIFY(shown.videos.reloads > reloads);
        // The cast checks the class of the record, not just its type field, because undo and redo
        // below depend on it.
        const auto record = std::dynamic_pointer_cast<RemoveChange>(changes().undos.last());
        QVERIFY(record);

        // Undo brings everything back, redo archives it again.
        controller->undoLastChange();
        // A node counts as back when the schema has a parent for it again; the redo afterwards
        // takes it out once more.
        for (const QString& id : archivedFolders + archivedChannels)
            QVERIFY(schema().parent(id));
        QCOMPARE(changes().redos.size(), 1);
        controller->redoLastChange();
        for (const QString& id : archivedFolders + archivedChannels)
            QVERIFY(!schema().parent(id));
    }

    // The root row is never removed nor archived through: alone it makes a remove do nothing,
    // beside other rows it is passed over.
    void rootIsNotRemoved_data()
    {
        // The expected ids are compared with a sorted list, so channels stand before folders:
        // Daily, World, then News. Removing News archives its two channels with it.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("selection"); // empty: the root, selected at start-up
        QTest::addColumn<QStringList>("archived"); // sorted
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("two columns: the root alone") << two << QStringList() << QStringList();
        QTest::newRow("two columns: the root and a channel") << two << QStringList{root, ids::cook}
                                                              << QStringList{ids::cook};
        QTest::newRow("three columns: the root alone") << three << QStringList() << QStringList();
        QTest::newRow("three columns: the root and a category")
            << three << QStringList{root, ids::news} << QStringList{ids::daily, ids::world, ids::news};
    }

    void rootIsNotRemoved()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, archived);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        EditableNodeController* controller = shown.tree();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        // An empty selection column leaves the one made at start-up, which is the root row. The
        // check below makes sure of it: were another row selected, the test would pass or fail for
        // the wrong reason.
        if (!selection.isEmpty())
            select(outline, selection);
        QCOMPARE(selectedRowIds(outline).first(), root);
        // In three columns the removal goes by the outline used last, so the category outline is
        // named here; two columns do without it.
        focusedOutline = shown.mixed ? FocusedView::none : FocusedView::folder;
        QStringList rows = rowIds(outline);
        outline->setFocus();
        QTest::keyClick(outline, Qt::Key_Delete);

        QCOMPARE(newlyArchived(), archived);
        QCOMPARE(changes().undos.size(), archived.isEmpty() ? 0 : 1);
        // The expected rows are those from before the key without the archived ids. An id that had
        // no row, such as a channel while the category outline is shown, changes nothing here.
        for (const QString& id : archived)
            rows.removeAll(id);
        QCOMPARE(rowIds(outline), rows);
        // The root must still be there and open. Had it been closed by the removal, the rows below
        // it would be gone as well.
        QVERIFY(outline->isItemExpanded(outline->itemAtRow(0)));
    }

    // A drop between rows lands on the row below the gap; anything else stays as proposed.
    void dropTarget_data()
    {
        // An index of -1 means on the item itself, anything else a gap among its children. Under
        // the root stand Music 0, News 1, Science 2, Cooking 3 and Garden 4: gap 1 becomes a drop
        // on News and gap 0 one on Music. Gap 5 has no row below it and is kept, as is a gap at
        // the top level, where there is no item.
        QTest::addColumn<QString>("proposed"); // null: the top level
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("targetIndex");
        QTest::newRow("onto a category") << ids::music << -1 << ids::music << -1;
        QTest::newRow("between two rows under the root") << root << 1 << ids::news << -1;
        QTest::newRow("before the first child") << root << 0 << ids::music << -1;
        QTest::newRow("past the last child") << root << 5 << root << 5;
        QTest::newRow("at the top level") << QString() << 1 << QString() << 1;
    }

    void dropTarget()
    {
        QFETCH(QString, proposed);
        QFETCH(int, index);
        QFETCH(QString, target);
        QFETCH(int, targetIndex);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // The function is static and only computes the target. Nothing is dropped, so the tree is
        // the same afterwards and both items can be looked up in it.
        const auto [item, childIndex] = EditableNodeController::dropTarget(outline, itemOf(outline, proposed), index);
        QCOMPARE(item, itemOf(outline, target));
        QCOMPARE(childIndex, targetIndex);
    }

    // Only drags from the application's own outlines are taken; the feedback follows the item.
    void validateDrop_data()
    {
        // The feedback style depends on the item and not on whether the drop is allowed: both
        // refused rows still expect the regular style, and the top level expects none.
        QTest::addColumn<QString>("source"); // "mixed", "foreign", "none"
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<bool>("move");
        QTest::addColumn<int>("feedback");
        QTest::newRow("own outline, onto a category") << "mixed" << ids::music << true << int(Feedback::Regular);
        QTest::newRow("own outline, at the top level") << "mixed" << QString() << true << int(Feedback::None);
        QTest::newRow("another widget with the same types") << "foreign" << ids::music << false << int(Feedback::Regular);
        QTest::newRow("another program (no source)") << "none" << ids::music << false << int(Feedback::Regular);
    }

    void validateDrop()
    {
        QFETCH(QString, source);
        QFETCH(QString, proposed);
        QFETCH(bool, move);
        QFETCH(int, feedback);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        // A plain widget that offers the same data as the outline. Only the source object differs
        // between the rows, so it alone decides the answer.
        QWidget foreign;
        QObject* from = source == QLatin1String("mixed") ? static_cast<QObject*>(outline)
            : source == QLatin1String("foreign")         ? &foreign
                                                         : nullptr;
        // The test owns the data and hands out a bare pointer, so it must outlive the dragging
        // info built from it.
        std::unique_ptr<QMimeData> data(Pasteboard::mimeData(pasteboard({QStringLiteral("channel:") + ids::cook})));
        const DraggingInfo info(data.get(), {}, from, unsigned(DragOperation::Move));
        const DragOperation operation = shown.mixed->validateDrop(outline, info, itemOf(outline, proposed), -1);
        QCOMPARE(operation, move ? DragOperation::Move : DragOperation::None);
        QCOMPARE(int(outline->draggingDestinationFeedbackStyle()), feedback);
        // Reads as: if the drop is accepted, a move was allowed. The drop is tried in every row,
        // so a refused source is turned away here as well, even if a caller skips the validation.
        QVERIFY(!shown.mixed->acceptDrop(outline, info, itemOf(outline, ids::music), -1) || move);
    }

    // A drop moves the dragged ids into the category (a channel stands for its category).
    void acceptDrop_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("fromChannelList");
        QTest::addColumn<QString>("onto"); // null: no item
        QTest::addColumn<QStringList>("dragged");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("parents"); // "id=parent" after the drop
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        // These prefixes are taken apart again by pasteboard(), which chooses the pasteboard type
        // by the word before the colon.
        const QString channel = QStringLiteral("channel:");
        const QString folder = QStringLiteral("folder:");
        QTest::newRow("mixed: two channels onto a category")
            << two << false << ids::jazz << QStringList{channel + ids::cook, channel + ids::rock} << true
            << QStringList{ids::cook + "=" + ids::jazz, ids::rock + "=" + ids::jazz};
        QTest::newRow("mixed: onto a channel, into its category")
            << two << false << ids::rock << QStringList{channel + ids::garden} << true
            << QStringList{ids::garden + "=" + ids::music};
        QTest::newRow("mixed: a category onto the root")
            << two << false << root << QStringList{folder + ids::jazz} << true << QStringList{ids::jazz + "=" + root};
        QTest::newRow("mixed: no item") << two << false << QString() << QStringList{channel + ids::cook} << false
                                        << QStringList{ids::cook + "=" + root};
        // One id is unknown and the other archived, so the in-memory tree has a parent for neither
        // and the drop is refused. The archived category must keep the parent it has in the
        // database.
        QTest::newRow("mixed: ids without a parent") << two << false << ids::news
                                                     << QStringList{channel + "c-nobody", folder + ids::gone} << false
                                                     << QStringList{ids::gone + "=" + root};
        QTest::newRow("mixed: nothing dragged") << two << false << ids::news << QStringList() << false << QStringList();
        QTest::newRow("categories: channels from the list onto a category")
            << three << true << ids::science << QStringList{channel + ids::cook, channel + ids::garden} << true
            << QStringList{ids::cook + "=" + ids::science, ids::garden + "=" + ids::science};
        // The drop counts as accepted and leaves a record, yet Music stays at the root: putting it
        // into Jazz, its own child, would cut both off from the tree.
        QTest::newRow("categories: a category into its own subtree")
            << three << false << ids::jazz << QStringList{folder + ids::music} << true
            << QStringList{ids::music + "=" + root};
    }

    void acceptDrop()
    {
        QFETCH(int, layout);
        QFETCH(bool, fromChannelList);
        QFETCH(QString, onto);
        QFETCH(QStringList, dragged);
        QFETCH(bool, accepted);
        QFETCH(QStringList, parents);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        EditableNodeController* controller = shown.tree();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        // Jazz and Rock are targets in some rows and have a row in the outline only while Music is
        // open.
        expand(outline, {ids::music});
        PlainOutlineView* source = fromChannelList ? shown.channelOutline() : outline;
        std::unique_ptr<QMimeData> data(Pasteboard::mimeData(pasteboard(dragged)));
        const DraggingInfo info(data.get(), {}, source, unsigned(DragOperation::Move));
        const OutlineItem item = itemOf(outline, onto);
        const NodePtr node = nodeOf(item);
        // For a channel the destination is its parent, for a folder the node itself. Without an
        // item it is null, which is harmless as the pointer is used only after an accepted drop,
        // and that row expects a refusal.
        const NodePtr destination = !node || node->type == NodeType::folder ? node : controller->helper()->parent(node);
        const qsizetype before = changes().undos.size();

        QCOMPARE(controller->acceptDrop(outline, info, item, -1), accepted);
        // A drop of two channels still makes one record, so a single undo would take both back. A
        // refused drop must leave none.
        QCOMPARE(changes().undos.size(), before + (accepted ? 1 : 0));
        for (const QString& entry : parents) {
            const QString id = entry.section(QLatin1Char('='), 0, 0);
            const QString parent = entry.section(QLatin1Char('='), 1);
            // The database and the in-memory tree are checked apart, as a move has to change both.
            // The archived category is left out of the second check because the schema does not
            // hold it.
            QCOMPARE(storedParent(id), parent);
            if (id != ids::gone)
                QCOMPARE(schema().parent(id).value_or(QString()), parent);
        }
        if (accepted) {
            // The category dropped on refuses its next expansion once.
            QVERIFY(destination->isDropTarget);
            // The same question asked twice: the first answer is a refusal that uses up the mark
            // set by the drop, the second allows the expansion again.
            QVERIFY(!controller->shouldExpandItem(outline, OutlineItem(destination)));
            QVERIFY(controller->shouldExpandItem(outline, OutlineItem(destination)));
        }
    }

    // The channel list validates a drop and never takes it.
    void channelListTakesNoDrop()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        PlainOutlineView* list = shown.channelOutline();
        std::unique_ptr<QMimeData> data(Pasteboard::mimeData(pasteboard({QStringLiteral("channel:") + ids::garden})));
        const DraggingInfo info(data.get(), {}, list, unsigned(DragOperation::Move));
        // Validation says Move although the drop is refused in the next line. Whoever changes one
        // of the two answers has to look at the other; the parent and the empty undo list show
        // that nothing was moved.
        QCOMPARE(shown.channels->validateDrop(list, info, itemOf(list, ids::cook), -1), DragOperation::Move);
        QVERIFY(!shown.channels->acceptDrop(list, info, itemOf(list, ids::cook), -1));
        QCOMPARE(storedParent(ids::garden), root);
        QVERIFY(changes().undos.isEmpty());
    }

    // Paste in the mixed tree empties the cut list even without a target; the category outline
    // keeps it then. A channel as destination stands for its category.
    void paste_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("cutInChannelList");
        QTest::addColumn<QStringList>("cut");
        QTest::addColumn<QString>("target"); // empty: nothing selected or clicked
        QTest::addColumn<QString>("parent"); // of the cut nodes afterwards
        QTest::addColumn<bool>("listKept");
        // The last column tells whether the cut list survives the paste. Without a target the
        // nodes stay where they were in both layouts, but the mixed tree forgets the cut and the
        // category outline keeps it.
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("mixed: onto a category") << two << false << QStringList{ids::cook, ids::garden} << ids::news
                                                << ids::news << false;
        // Rock is in Music, so Cooking has to end up in Music and not under the channel it was
        // pasted on.
        QTest::newRow("mixed: onto a channel, into its category")
            << two << false << QStringList{ids::cook} << ids::rock << ids::music << false;
        QTest::newRow("mixed: back into their own category")
            << two << false << QStringList{ids::cook} << root << root << false;
        QTest::newRow("mixed: no target empties the list") << two << false << QStringList{ids::cook} << QString()
                                                           << root << false;
        QTest::newRow("categories: a category into another") << three << false << QStringList{ids::news}
                                                             << ids::science << ids::science << false;
        QTest::newRow("categories: channels cut in the list") << three << true << QStringList{ids::cook, ids::garden}
                                                              << ids::news << ids::news << false;
        QTest::newRow("categories: no target keeps the list") << three << false << QStringList{ids::news} << QString()
                                                              << root << true;
    }

    void paste()
    {
        QFETCH(int, layout);
        QFETCH(bool, cutInChannelList);
        QFETCH(QStringList, cut);
        QFETCH(QString, target);
        QFETCH(QString, parent);
        QFETCH(bool, listKept);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        EditableNodeController* controller = shown.tree();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        expand(outline, {ids::music});
        // In three columns a cut may come from the list while the paste goes to the category
        // outline. The cut list is shared by all controllers, which is what makes this work.
        EditableNodeController* cutter = cutInChannelList ? static_cast<EditableNodeController*>(shown.channels.get())
                                                          : controller;
        select(cutter->outlineView->outlineView, cut);
        cutter->cutNodes();
        // The cut list follows the order of the rows, so the ids in the data must be given in that
        // order: Cooking before Garden.
        QCOMPARE(MoveCache::ids(), cut);
        for (const QString& id : cut)
            QVERIFY(dimmed(cutter, id));

        // An empty list clears the selection and so leaves the paste without a target. It also
        // matters that the cut came first, since picking a category changes what the channel list
        // shows.
        select(outline, target.isEmpty() ? QStringList() : QStringList{target});
        const int updates = shown.toolbar.updates;
        controller->pasteNodes();
        // The toolbar has to be refreshed even when the paste finds no target. Only an increase is
        // asked for, not a number of calls.
        QVERIFY(shown.toolbar.updates > updates);
        QCOMPARE(MoveCache::moves.isEmpty(), !listKept);
        for (const QString& id : cut) {
            QCOMPARE(storedParent(id), parent);
            QCOMPARE(schema().parent(id), std::optional<QString>(parent));
            // The rows are no longer marked, wherever they are shown now.
            QVERIFY(!dimmed(controller, id));
        }

        // With the cut list empty, paste does nothing at all.
        if (!listKept) {
            // Both numbers are taken after the first paste, so the second has to return before it
            // refreshes the toolbar or adds a record.
            const int quiet = shown.toolbar.updates;
            const qsizetype records = changes().undos.size();
            controller->pasteNodes();
            QCOMPARE(shown.toolbar.updates, quiet);
            QCOMPARE(changes().undos.size(), records);
        }
    }

    // A paste moves the cut node from where it is when pasted: after a drag elsewhere the
    // counters of both categories are right and undo puts it back where the drag left it.
    void pasteAfterDrag_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("mixed") << int(WindowLayout::double_);
        QTest::newRow("categories, cut in the list") << int(WindowLayout::triple);
    }

    void pasteAfterDrag()
    {
        QFETCH(int, layout);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        EditableNodeController* controller = shown.tree();
        EditableNodeController* cutter = shown.mixed ? controller : shown.channels.get();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        PlainOutlineView* cutFrom = cutter->outlineView->outlineView;
        // The cut notes the root as the parent of Garden. The drag below makes that note outdated
        // while the cut is still waiting.
        select(cutFrom, {ids::garden});
        cutter->cutNodes();

        std::unique_ptr<QMimeData> data(Pasteboard::mimeData(pasteboard({QStringLiteral("channel:") + ids::garden})));
        const DraggingInfo info(data.get(), {}, cutFrom, unsigned(DragOperation::Move));
        QVERIFY(controller->acceptDrop(outline, info, itemOf(outline, ids::news), -1));
        QCOMPARE(storedParent(ids::garden), ids::news);
        // Read after the drag: Garden counts 7, News 2 + 1 + 7 = 10 and Science 4. After the paste
        // News must be at 3 and Science at 11, with the total as before. A paste that trusted the
        // parent noted by the cut would leave News at 10.
        const int garden = schema().videoCount(ids::garden);
        const int news = schema().videoCount(ids::news);
        const int science = schema().videoCount(ids::science);
        const int all = schema().videoCount(root);

        select(outline, {ids::science});
        controller->pasteNodes();
        QCOMPARE(storedParent(ids::garden), ids::science);
        QCOMPARE(schema().videoCount(ids::news), news - garden);
        QCOMPARE(schema().videoCount(ids::science), science + garden);
        QCOMPARE(schema().videoCount(root), all);

        // Undo takes back the paste alone, so Garden returns to News, where the drag had put it,
        // and not to the root, where it was cut.
        controller->undoLastChange();
        QCOMPARE(storedParent(ids::garden), ids::news);
        QCOMPARE(schema().parent(ids::garden), std::optional<QString>(ids::news));
        QCOMPARE(schema().videoCount(ids::news), news);
    }

    // Each command takes one record; one whose action fails goes back where it came from.
    void undoRedoDispatch_data()
    {
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("failing");
        QTest::newRow("undo") << true << false;
        QTest::newRow("redo") << false << false;
        QTest::newRow("undo, the database refuses: the record goes back") << true << true;
        QTest::newRow("redo, the database refuses: the record goes back") << false << true;
    }

    void undoRedoDispatch()
    {
        QFETCH(bool, undo);
        QFETCH(bool, failing);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        select(outline, {ids::garden});
        // The marking comes first and the move second, so the move is the last record and the next
        // one to be undone.
        shown.mixed->markAction->markSelected();
        shown.mixed->moveAction->move({NodeMove{ids::cook, root, QString(), NodeType::channel}}, ids::news);
        QCOMPARE(changes().undos.size(), 2);
        const std::shared_ptr<Change> mark = changes().undos.first();
        const std::shared_ptr<Change> move = changes().undos.last();
        if (!undo) {
            // Two undos turn the order round: the redo list holds the move and then the marking,
            // so the next redo is the marking. The undo rows therefore exercise a move and the
            // redo rows a marking.
            shown.mixed->undoLastChange();
            shown.mixed->undoLastChange();
            QCOMPARE(changes().redos, (QList<std::shared_ptr<Change>>{move, mark}));
            QCOMPARE(storedParent(ids::cook), root);
            QCOMPARE(schema().videoCount(ids::garden), 7);
        }
        // References to the live lists, named by direction so that the checks below serve undo and
        // redo alike. The copies that follow keep the state from before the command.
        QList<std::shared_ptr<Change>>& from = undo ? changes().undos : changes().redos;
        QList<std::shared_ptr<Change>>& to = undo ? changes().redos : changes().undos;
        const QList<std::shared_ptr<Change>> fromBefore = from;
        const QList<std::shared_ptr<Change>> toBefore = to;
        // With the database closed the action cannot store its change, which is the failure these
        // rows are about.
        if (failing)
            Data::Database::close();
        if (undo)
            shown.mixed->undoLastChange();
        else
            shown.mixed->redoLastChange();
        if (failing) {
            // Opened again before anything is read, as storedParent() needs it. A failed undo
            // leaves Cooking in News and a failed redo leaves it at the root, in the database as
            // well as in memory, and both lists are as they were.
            Data::Database::open(Common::FileSystem::database());
            QCOMPARE(from, fromBefore);
            QCOMPARE(to, toBefore);
            QCOMPARE(storedParent(ids::cook), undo ? ids::news : root);
            QCOMPARE(schema().parent(ids::cook), std::optional<QString>(undo ? ids::news : root));
            return;
        }
        // Exactly one record went over, the same object, to the end of the other list.
        QCOMPARE(from, fromBefore.mid(0, fromBefore.size() - 1));
        // Pointers are compared, so a copy of the record with the same content would not pass.
        QCOMPARE(to, toBefore + QList<std::shared_ptr<Change>>{fromBefore.last()});
        if (fromBefore.last() == move) {
            QCOMPARE(storedParent(ids::cook), undo ? root : ids::news);
            // News is collapsed, so Cooking has a row only when it is back at the root.
            QCOMPARE(rowIds(outline).contains(ids::cook), undo); // back at the root, which is open
        } else {
            QCOMPARE(schema().videoCount(ids::garden), undo ? 7 : 0);
        }
    }

    // A restore record and a record of the wrong class are dropped.
    void strayRecordsAreDropped_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::newRow("restore record") << true;
        QTest::newRow("class does not match the type") << false;
    }

    void strayRecordsAreDropped()
    {
        QFETCH(bool, restore);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        // The restore record is a proper one for the archived channel, but of a type that undo and
        // redo do not handle. The other has a type they handle and a class they cannot use.
        const std::shared_ptr<Change> stray = restore ? std::shared_ptr<Change>(std::make_shared<RestoreChange>(ids::old))
                                                      : std::make_shared<StrayChange>();
        // Put into the list directly, since no command would record it. After the command both
        // lists are empty: the record was taken off and not passed on, so it cannot block the
        // records below it.
        changes().undos = {stray};
        shown.mixed->undoLastChange();
        QVERIFY(changes().undos.isEmpty());
        QVERIFY(changes().redos.isEmpty());
        changes().redos = {stray};
        shown.mixed->redoLastChange();
        QVERIFY(changes().undos.isEmpty());
        QVERIFY(changes().redos.isEmpty());
    }

    // The channel list undoes a marking itself and leaves any other record to the category
    // outline, by looking at the last record without taking it.
    void channelListDispatch_data()
    {
        // The last column names the record that should go over to the other list. It is empty
        // where the category outline is missing: the list cannot undo a move by itself and must
        // leave the record where it is.
        QTest::addColumn<bool>("undo");
        QTest::addColumn<bool>("markLast");
        QTest::addColumn<bool>("folderOutline");
        QTest::addColumn<QString>("consumed"); // "mark", "move" or empty
        QTest::newRow("undo: a marking, by the list") << true << true << true << "mark";
        QTest::newRow("undo: a move, through the category outline") << true << false << true << "move";
        QTest::newRow("undo: a move without a category outline") << true << false << false << "";
        QTest::newRow("redo: a marking, by the list") << false << true << true << "mark";
        QTest::newRow("redo: a move, through the category outline") << false << false << true << "move";
    }

    void channelListDispatch()
    {
        QFETCH(bool, undo);
        QFETCH(bool, markLast);
        QFETCH(bool, folderOutline);
        QFETCH(QString, consumed);
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        select(shown.channelOutline(), {ids::garden});
        // Kept as two small functions because the rows differ in which comes last, and the last
        // record is the one the list looks at.
        const auto mark = [&] { shown.channels->markAction->markSelected(); };
        const auto move = [&] { shown.folders->moveAction->move({NodeMove{ids::cook, root, QString(), NodeType::channel}}, ids::news); };
        if (markLast) {
            move();
            mark();
        } else {
            mark();
            move();
        }
        QCOMPARE(schema().videoCount(ids::garden), 0);
        if (!undo) {
            // Undone one by one through the list: first the last record, then the other.
            shown.channels->undoLastChange();
            shown.channels->undoLastChange();
            QVERIFY(changes().undos.isEmpty());
            QCOMPARE(changes().redos.size(), 2);
            QCOMPARE(schema().videoCount(ids::garden), 7);
            QCOMPARE(storedParent(ids::cook), root);
            // The redo list has the older record last now.
            std::swap(changes().redos.first(), changes().redos.last());
        }
        if (!folderOutline)
            Common::Views::remove(shown.folders.get());
        QList<std::shared_ptr<Change>>& from = undo ? changes().undos : changes().redos;
        QList<std::shared_ptr<Change>>& to = undo ? changes().redos : changes().undos;
        const QList<std::shared_ptr<Change>> fromBefore = from;
        const qsizetype toBefore = to.size();

        undo ? shown.channels->undoLastChange() : shown.channels->redoLastChange();
        if (consumed.isEmpty()) {
            // Nothing may change at all: the record has to be looked at before it is taken,
            // otherwise it would be lost here or come back in another place.
            QCOMPARE(from, fromBefore);
            QCOMPARE(to.size(), toBefore);
            return;
        }
        QCOMPARE(from, fromBefore.mid(0, fromBefore.size() - 1));
        // The same object has to arrive at the end of the other list, whichever controller did the
        // work; its type then shows that the intended record was used.
        QCOMPARE(to.last(), fromBefore.last());
        QCOMPARE(rawValue(to.last()->type), consumed);
        if (consumed == QLatin1String("mark"))
            QCOMPARE(schema().videoCount(ids::garden), undo ? 7 : 0);
        else
            QCOMPARE(storedParent(ids::cook), undo ? root : ids::news);
    }
};

// Supplies main() with the application object that the widgets need. The class is declared in a
// source file, so its generated meta-object code has to be included at the end, after the class.
QTEST_MAIN(tst_EditingInput)
#include "tst_EditingInput.moc"
