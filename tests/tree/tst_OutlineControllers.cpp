/*
 * Drives the outline controllers of the channel tree in two window layouts: one mixed tree, or a
 * category outline beside a channel list. A test builds a TreeProfile, then a Layout on top of it,
 * and acts by selecting rows, searching, clicking or calling a controller. It then compares the
 * visible rows with the shared lists selectedFolders and selectedChannels, and some tests also
 * count video list reloads and toolbar updates. In the three-column layout a category selection
 * fills the channel list, and the selection in that list fills selectedChannels. Showing a Layout
 * already selects and expands the root, so the tests start from that state.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "edits/RestoreAction.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/SearchView.h"
#include "shared/TreeState.h"

#include <common/Identifier.h>
#include <common/YouTube.h>
#include <data/Data.h>

#include <QDesktopServices>
#include <QLineEdit>
#include <algorithm>
#include <optional>

using namespace quenlark;
using namespace tree_test;

namespace {
const QString root = Common::Identifier::empty;

// Works on its own copy and keeps duplicates, so a channel listed twice still counts twice in a
// comparison.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Collects the rows first and selects them in one call, so the outline gets a single selection
// change that replaces the old one. The ids must have rows, so a collapsed category has to be
// expanded before its channels are selected.
void select(PlainOutlineView* outline, const QStringList& ids)
{
    IndexSet rows;
    for (const QString& id : ids)
        rows.add(rowOf(outline, id));
    outline->selectRowIndexes(rows, false);
}
// Searches the text in the outline's own field, as the field does once the user stops typing.
void searchIn(EditableNodeController* controller, const QString& text)
{
    // The search is called directly, so tests using this helper need not sit out the typing delay.
    controller->searchView->textView->setText(text);
    controller->searchView->search(text);
}

// Stores the channel in both the repository and the schema but touches no outline. Tests then pass
// the returned channel to insertChannels, and a later re-read of the data can find it as well.
Data::Channel newSubscription(const QString& parent = Common::Identifier::empty)
{
    Data::Channel channel;
    channel.id = QStringLiteral("c-new");
    channel.parent = parent;
    channel.title = QStringLiteral("Baking Bread");
    channel.subscribed = QDateTime::currentDateTimeUtc();
    Common::Container::resolve<Data::Repository>().channels.insert({channel});
    Common::Container::resolve<Data::Schema>().insert(QList<Data::Channel>{channel});
    return channel;
}

// QDesktopServices calls its handler by slot name through the meta-object, which is why this is a
// QObject with Q_OBJECT and a public slot. Addresses are kept in the order they were opened,
// repeats included.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls.append(url.toString()); }
};
} // namespace

// The profile is declared before the layout in these tests, so the window and its controllers are
// destroyed while the profile still exists.
class tst_OutlineControllers : public QObject {
    Q_OBJECT

private slots:
    // The first appearance selects the root row; a later one changes nothing.
    void firstAppearance_data()
    {
        // With three columns the first appearance leaves selectedChannels empty, because selecting
        // the root only fills the list and no row of the list is selected yet.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<QStringList>("listRows");
        QTest::newRow("two columns: every channel") << int(WindowLayout::double_) << sorted(allChannelIds()) << QStringList();
        QTest::newRow("three columns: the list shows the root's channels")
            << int(WindowLayout::triple) << QStringList() << QStringList{ids::cook, ids::garden};
    }

    void firstAppearance()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, channels);
        QFETCH(QStringList, listRows);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        // The layout decides which outline exists, so later steps use this flag before they touch
        // the channel list.
        const bool mixed = WindowLayout(layout) == WindowLayout::double_;
        PlainOutlineView* outline = mixed ? shown.mixedOutline() : shown.folderOutline();

        QCOMPARE(selectedRowIds(outline), QStringList{root});
        QCOMPARE(rowIds(outline).first(), root);
        QVERIFY(outline->isItemExpanded(outline->itemAtRow(0)));
        QCOMPARE(selectedFolders, QStringList{root});
        QCOMPARE(sorted(selectedChannels), channels);
        if (!mixed)
            QCOMPARE(rowIds(shown.channelOutline()), listRows);
        // Only the mixed tree asks the video list; the channel list's own selection drives it.
        QCOMPARE(shown.videos.reloads, mixed ? 1 : 0);
        // Only a lower bound, since the number of updates while the window is built does not
        // matter here.
        QVERIFY(shown.toolbar.updates >= 1);

        // Shown again after a layout switch: nothing is selected or expanded anew.
        select(outline, {ids::news});
        // Collapsing the root takes the selected row away, which leaves one row and no selection.
        // If the second showing acted like the first, it would expand and select the root, and the
        // two checks at the end would fail.
        outline->collapseItem(outline->itemAtRow(0));
        shown.window->hide();
        shown.window->show();
        // Waits until the window is really on screen again, so that whatever its appearance
        // triggers has happened before the checks.
        QVERIFY(QTest::qWaitForWindowExposed(shown.window.get()));
        QCoreApplication::processEvents();
        QCOMPARE(rowIds(outline), QStringList{root});
        QCOMPARE(outline->selectedRowIndexes(), IndexSet());
    }

    // What a selection writes into the two lists, layout by layout.
    void selectionWrites_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<bool>("inChannelList");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("channels"); // sorted
        QTest::addColumn<int>("videoReloads");
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        // The category brings in blue, piano and rock, and the selected rock row adds itself once
        // more, so rock is expected twice. Blue comes from the nested jazz category.
        QTest::newRow("mixed: a category and a channel inside it, listed twice")
            << two << false << QStringList{ids::music, ids::rock} << QStringList{ids::music}
            << QStringList{ids::blue, ids::piano, ids::rock, ids::rock} << 1;
        QTest::newRow("mixed: channels only") << two << false << QStringList{ids::cook, ids::garden} << QStringList()
                                              << QStringList{ids::cook, ids::garden} << 1;
        QTest::newRow("mixed: two categories") << two << false << QStringList{ids::news, ids::science}
                                               << QStringList{ids::news, ids::science}
                                               << QStringList{ids::daily, ids::space, ids::world} << 1;
        // The selection is given as news, root, music but expected as root, music, news, so the
        // lists follow the rows and not the order of picking. The video list is not asked.
        QTest::newRow("categories: the root and two categories, in row order")
            << three << false << QStringList{ids::news, root, ids::music} << QStringList{root, ids::music, ids::news}
            << QStringList() << 0;
        // Picking channels in the list must leave the root as the selected category.
        QTest::newRow("channel list: two channels, categories left alone")
            << three << true << QStringList{ids::garden, ids::cook} << QStringList{root}
            << QStringList{ids::cook, ids::garden} << 1;
    }

    void selectionWrites()
    {
        QFETCH(int, layout);
        QFETCH(bool, inChannelList);
        QFETCH(QStringList, selection);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, channels);
        QFETCH(int, videoReloads);
        TreeProfile tree;
        Layout shown{WindowLayout(layout)};
        PlainOutlineView* outline = inChannelList ? shown.channelOutline()
            : shown.mixed                         ? shown.mixedOutline()
                                                  : shown.folderOutline();
        // The rock row exists only while music is open. The expansion comes before the counters
        // are read, so it cannot affect the differences.
        if (!inChannelList)
            expand(outline, {ids::music});
        // The first appearance has already caused updates, and in the mixed tree one reload, so
        // only the growth from here on is compared.
        const int reloadsBefore = shown.videos.reloads;
        const int updatesBefore = shown.toolbar.updates;
        select(outline, selection);
        QCOMPARE(selectedFolders, folders);
        QCOMPARE(sorted(selectedChannels), channels);
        // One reload for the whole selection, however many rows it holds.
        QCOMPARE(shown.videos.reloads - reloadsBefore, videoReloads);
        QVERIFY(shown.toolbar.updates > updatesBefore);
        if (shown.folders && !inChannelList) {
            // The list shows the channels directly in the selected categories.
            QCOMPARE(sorted(rowIds(shown.channelOutline())),
                     sorted({ids::cook, ids::garden, ids::piano, ids::rock, ids::daily, ids::world}));
        }
    }

    // Revealing a channel opens the categories above it, outermost first; a search looks only
    // among the rows it shows.
    void reveal_data()
    {
        // An id the tree does not know leaves the root selected, as the first appearance left it.
        // During a search a channel outside the results leaves nothing selected.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("two levels deep in collapsed categories") << QString() << ids::blue << QStringList{ids::blue};
        QTest::newRow("directly under the root") << QString() << ids::garden << QStringList{ids::garden};
        QTest::newRow("unknown to the tree") << QString() << QStringLiteral("c-nobody") << QStringList{root};
        QTest::newRow("search: among the results") << QStringLiteral("Blue") << ids::blue << QStringList{ids::blue};
        QTest::newRow("search: not among the results") << QStringLiteral("Blue") << ids::rock << QStringList();
    }

    void reveal()
    {
        QFETCH(QString, search);
        QFETCH(QString, id);
        QFETCH(QStringList, selected);
        TreeProfile tree;
        Layout shown{WindowLayout::double_};
        PlainOutlineView* outline = shown.mixedOutline();
        if (!search.isEmpty()) {
            searchIn(shown.mixed.get(), search);
            // Waits for the result rows, since a reveal during a search looks only among those.
            QTRY_COMPARE(rowIds(outline), QStringList{ids::blue});
        }
        shown.mixed->reveal(id);
        QCOMPARE(selectedRowIds(outline), selected);
        if (search.isEmpty() && id == ids::blue) {
            // Both music and jazz were collapsed, and blue gets a row only when the two are opened
            // in that order. The comparison stops after four rows because the rest is not of
            // interest.
            QCOMPARE(rowIds(outline).mid(0, 4), (QStringList{root, ids::music, ids::jazz, ids::blue}));
            QCOMPARE(selectedChannels, QStringList{ids::blue});
        }
        // Reached only by the unknown id. The rows are those of the first appearance, so no
        // category was opened in the attempt.
        if (search.isEmpty() && selected == QStringList{root})
            QCOMPARE(rowIds(outline), (QStringList{root, ids::music, ids::news, ids::science, ids::cook, ids::garden}));
    }

    // The category outline reveals the channel's category and has the list select the channel.
    void selectParent_data()
    {
        // The third column is the selection in the category outline, the fourth the one in the
        // channel list. For an unknown channel the first stays on the root and the second stays
        // empty.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("listSelected");
        QTest::newRow("two levels deep in collapsed categories")
            << QString() << ids::blue << QStringList{ids::jazz} << QStringList{ids::blue};
        QTest::newRow("a channel at the root") << QString() << ids::cook << QStringList{root} << QStringList{ids::cook};
        QTest::newRow("no parent known: nothing selected here")
            << QString() << QStringLiteral("c-nobody") << QStringList{root} << QStringList();
        QTest::newRow("search: the category is among the results")
            << QStringLiteral("Jazz") << ids::blue << QStringList{ids::jazz} << QStringList{ids::blue};
        QTest::newRow("search: the category is not among the results")
            << QStringLiteral("News") << ids::blue << QStringList() << QStringList();
    }

    void selectParent()
    {
        QFETCH(QString, search);
        QFETCH(QString, id);
        QFETCH(QStringList, selected);
        QFETCH(QStringList, listSelected);
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        PlainOutlineView* outline = shown.folderOutline();
        if (!search.isEmpty()) {
            searchIn(shown.folders.get(), search);
            // Starts with no selection, so a category selected afterwards can only come from
            // selectParent. The row that searches for "News" expects it to stay empty.
            outline->selectRowIndexes({}, false);
        }
        shown.folders->selectParent(id);
        QCOMPARE(selectedRowIds(outline), selected);
        QCOMPARE(selectedRowIds(shown.channelOutline()), listSelected);
        // The shared list is compared only when the channel list is expected to have a selection.
        if (!listSelected.isEmpty())
            QCOMPARE(selectedChannels, listSelected);
        if (search.isEmpty() && id == ids::blue) {
            // Music had to be opened to give jazz a row. Selecting jazz then refills the channel
            // list, whose only entry is blue.
            QCOMPARE(rowIds(outline).mid(0, 3), (QStringList{root, ids::music, ids::jazz}));
            QCOMPARE(selectedFolders, QStringList{ids::jazz});
            QCOMPARE(rowIds(shown.channelOutline()), QStringList{ids::blue});
        }
    }

    // A double click opens the pages of the clicked-or-selected channels; categories are passed by.
    void doubleClickOpensChannels_data()
    {
        // A click inside the selection opens all selected channels, while a click outside it opens
        // just the clicked one. Without a clicked row the selection is used, and categories in it
        // open nothing.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<QString>("clicked"); // empty: no clicked row
        QTest::addColumn<QStringList>("opened");
        const int two = int(WindowLayout::double_);
        QTest::newRow("mixed: the selection, its category left out")
            << two << QStringList{ids::news, ids::cook, ids::garden} << QString() << QStringList{ids::cook, ids::garden};
        QTest::newRow("mixed: a click inside the selection")
            << two << QStringList{ids::cook, ids::garden} << ids::garden << QStringList{ids::cook, ids::garden};
        QTest::newRow("mixed: a click outside the selection")
            << two << QStringList{ids::cook} << ids::garden << QStringList{ids::garden};
        QTest::newRow("categories: nothing") << int(WindowLayout::triple) << QStringList{ids::news} << QString()
                                             << QStringList();
    }

    void doubleClickOpensChannels()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, selection);
        QFETCH(QString, clicked);
        QFETCH(QStringList, opened);
        TreeProfile tree;
        UrlCatcher catcher;
        // Sends https addresses to the catcher, so the test neither starts a browser nor needs a
        // network.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
        Layout shown{WindowLayout(layout)};
        EditableNodeController* controller = shown.tree();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        select(outline, selection);
        if (clicked.isEmpty()) {
            // Calling the handler directly leaves the outline without a clicked row, so the
            // selection decides.
            controller->doubleClick();
        } else {
            const QPoint point = outline->rectOfRow(rowOf(outline, clicked)).center();
            QTest::mouseClick(outline->viewport(), Qt::LeftButton, Qt::ControlModifier, point); // leaves the selection
            // Sets the selection again, so that the double click starts from the one named in the
            // data row, whatever the first click did to it.
            select(outline, selection);
            QTest::mouseDClick(outline->viewport(), Qt::LeftButton, {}, point);
        }
        // The handler applies to the whole process. It is removed before the comparison, because a
        // failing QCOMPARE returns at once and would leave it installed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QStringList expected;
        // The expected addresses come from channelURL itself, so the test checks which channels
        // are opened and in what order, not how an address is written.
        for (const QString& id : opened)
            expected.append(Common::YouTube::channelURL(id).toString());
        QCOMPARE(catcher.urls, expected);
    }

    // The list reads its channels again only when the categories changed, or when asked to.
    void channelListReadsOnlyWhenNeeded()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        shown.channels->searchView->textView->setText(QStringLiteral("typed"));
        // Created after the layout, so statements from the first appearance are not counted. The
        // count is cumulative: 0 after showChannels and 1 after reload means that the reload ran
        // exactly one statement.
        StatementCounter counter;
        shown.channels->showChannels();
        QCOMPARE(counter.count(), 0);
        // The typed text is cleared even though the unchanged categories caused no new read.
        QVERIFY(shown.channels->searchView->textView->text().isEmpty());
        shown.channels->reload();
        QCOMPARE(counter.count(), 1);
        QCOMPARE(rowIds(shown.channelOutline()), (QStringList{ids::cook, ids::garden}));
        shown.channels->clear();
        QCOMPARE(shown.channelOutline()->numberOfRows(), 0);
    }

    // New subscriptions get rows where they are shown: under the root of the mixed tree, and in
    // the list while the root category is selected.
    void insertChannels_data()
    {
        // In the last row the new channel belongs to the very category that is selected, and still
        // no row is expected, because the list inserts only while the root is selected.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("selectedCategory");
        QTest::addColumn<bool>("shown");
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        QTest::newRow("mixed: at the root") << two << root << QString() << true;
        QTest::newRow("mixed: inside a category, no row") << two << ids::news << QString() << false;
        QTest::newRow("list: the root selected") << three << root << root << true;
        QTest::newRow("list: another category selected") << three << ids::news << ids::news << false;
    }

    void insertChannels()
    {
        QFETCH(int, layout);
        QFETCH(QString, parent);
        QFETCH(QString, selectedCategory);
        QFETCH(bool, shown);
        TreeProfile tree;
        Layout window{WindowLayout(layout)};
        if (!selectedCategory.isEmpty())
            select(window.folderOutline(), {selectedCategory});
        // Stored after the category was selected, and storing alone adds no row, so the list of
        // rows taken below does not hold the channel yet.
        const Data::Channel channel = newSubscription(parent);
        PlainOutlineView* outline = window.mixed ? window.mixedOutline() : window.channelOutline();
        const QStringList before = rowIds(outline);

        if (window.mixed) {
            // The rows were noted while the root was open. Collapsing it here shows that the
            // insertion opens it again, even for a channel inside a category that gets no row.
            outline->collapseItem(outline->itemAtRow(0));
            window.mixed->insertChannels({channel});
            QVERIFY(outline->isItemExpanded(outline->itemAtRow(0)));
        } else {
            window.channels->insertChannels({channel});
        }
        QCOMPARE(rowIds(outline).contains(channel.id), shown);
        if (shown) {
            QStringList expected = before;
            // In the mixed tree the rows are root, music, news, science, cook and garden. Cook has
            // index 4, so the new channel goes there, after the categories and before the other
            // channels. In the channel list it takes index 0.
            expected.insert(window.mixed ? before.indexOf(ids::cook) : 0, channel.id);
            QCOMPARE(rowIds(outline), expected);
        } else {
            // Nothing may move or vanish when the channel gets no row.
            QCOMPARE(rowIds(outline), before);
        }
    }

    // New subscriptions leave the results of a search alone; they show once it is cleared.
    void insertChannelsDuringSearch_data()
    {
        // The new channel is titled "Baking Bread", which contains neither "Blue" nor "o", so it
        // does not belong in the results of either search.
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("results");
        QTest::newRow("mixed") << int(WindowLayout::double_) << "Blue" << QStringList{ids::blue};
        QTest::newRow("list, the root selected") << int(WindowLayout::triple) << "o" << QStringList{ids::cook};
    }

    void insertChannelsDuringSearch()
    {
        QFETCH(int, layout);
        QFETCH(QString, text);
        QFETCH(QStringList, results);
        TreeProfile tree;
        // Set before the search, so that the expected results do not depend on the setting's
        // earlier value.
        channelMetaSearch = false;
        Layout shown{WindowLayout(layout)};
        // The two branches have different controller types, and the cast gives the conditional
        // expression their common base.
        EditableNodeController* controller = shown.mixed ? static_cast<EditableNodeController*>(shown.mixed.get())
                                                         : shown.channels.get();
        PlainOutlineView* outline = controller->outlineView->outlineView;
        searchIn(controller, text);
        QCOMPARE(rowIds(outline), results);

        const Data::Channel channel = newSubscription();
        if (shown.mixed)
            shown.mixed->insertChannels({channel});
        else
            shown.channels->insertChannels({channel});
        QCOMPARE(rowIds(outline), results);
        // A restore reads the outlines again and keeps what a search shows.
        (shown.mixed ? shown.mixed->restoreAction : shown.folders->restoreAction)->restore(ids::old);
        // With three columns the restore goes through the category outline, yet the results shown
        // in the channel list must survive it too.
        QCOMPARE(rowIds(outline), results);

        // Leaving the search brings back the ordinary rows, and now the stored channel has to be
        // among them.
        controller->searchView->clear();
        QVERIFY(rowIds(outline).contains(channel.id));
    }

    // Only an outline's own field puts it into search mode: a search elsewhere, or in an outline
    // made before it, leaves its tree as it is.
    void searchModeIsPerOutline_data()
    {
        QTest::addColumn<int>("layout"); // searched in the channel list (triple) or the mixed tree
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("rows");
        const int two = int(WindowLayout::double_);
        const int three = int(WindowLayout::triple);
        // The mixed tree as it first appears: the root open, the categories below it still
        // collapsed.
        const QStringList mixedTree{root, ids::music, ids::news, ids::science, ids::cook, ids::garden};
        // Opening music adds only jazz, because this outline lists categories and no channels.
        QTest::newRow("the category outline expands a category")
            << three << "expand" << QStringList{root, ids::music, ids::jazz, ids::news, ids::science};
        QTest::newRow("the category outline reloads")
            << three << "reload" << QStringList{root, ids::music, ids::news, ids::science};
        QTest::newRow("a mixed tree made after the three columns") << three << "new mixed tree" << mixedTree;
        QTest::newRow("a mixed tree made after one that searched") << two << "new mixed tree" << mixedTree;
    }

    void searchModeIsPerOutline()
    {
        QFETCH(int, layout);
        QFETCH(QString, step);
        QFETCH(QStringList, rows);
        TreeProfile tree;
        channelMetaSearch = false;
        // An optional lets the test destroy one layout and build another under the same profile.
        std::optional<Layout> shown;
        shown.emplace(WindowLayout(layout));
        if (shown->mixed) {
            searchIn(shown->mixed.get(), QStringLiteral("Blue"));
            QCOMPARE(rowIds(shown->mixedOutline()), QStringList{ids::blue});
        } else {
            searchIn(shown->channels.get(), QStringLiteral("o"));
            QCOMPARE(rowIds(shown->channelOutline()), QStringList{ids::cook});
        }

        if (step == QLatin1String("expand")) {
            expand(shown->folderOutline(), {ids::music});
        } else if (step == QLatin1String("reload")) {
            shown->folders->reload();
        } else {
            // The outline that searched is destroyed before the new tree is made. Search mode
            // remembered anywhere outside that outline would show up as wrong rows in the new one.
            shown.reset();
            shown.emplace(WindowLayout::double_);
        }
        // After the last step the layout has two columns and no category outline, so the mixed
        // tree is read; the other steps read the category outline.
        QCOMPARE(rowIds(shown->folders ? shown->folderOutline() : shown->mixedOutline()), rows);
    }

    // A category picked while an edit of the list's field waits: the list shows that category's
    // channels, and the edit is not searched afterwards.
    void categoryPickedWhileTyping()
    {
        TreeProfile tree;
        channelMetaSearch = false;
        Layout shown{WindowLayout::triple};
        // Real key presses start the typing delay. The searchIn helper would search at once and
        // leave no edit waiting.
        QTest::keyClicks(shown.channels->searchView->textView, QStringLiteral("zzz"));
        select(shown.folderOutline(), {ids::news});
        QVERIFY(shown.channels->searchView->textView->text().isEmpty());
        // Waits 250 ms longer than the delay, so a search still pending would have run before the
        // rows are compared.
        QTest::qWait(SearchView::debounceMsecs + 250);
        QCOMPARE(rowIds(shown.channelOutline()), (QStringList{ids::daily, ids::world}));
    }

    // A reload of the category outline selects the root again and shows its channels.
    void folderReload()
    {
        TreeProfile tree;
        Layout shown{WindowLayout::triple};
        // Moves away from the root first, so that the return to it after the reload is a visible
        // change in both outlines.
        select(shown.folderOutline(), {ids::news});
        QCOMPARE(rowIds(shown.channelOutline()), (QStringList{ids::daily, ids::world}));
        shown.folders->reload();
        QCOMPARE(selectedRowIds(shown.folderOutline()), QStringList{root});
        QVERIFY(shown.folderOutline()->isItemExpanded(shown.folderOutline()->itemAtRow(0)));
        // The shared list has to follow the new selection, because the channel list checked next
        // is filled for the selected categories.
        QCOMPARE(selectedFolders, QStringList{root});
        QCOMPARE(rowIds(shown.channelOutline()), (QStringList{ids::cook, ids::garden}));
    }
};

// The include below carries the generated code for the test class and for UrlCatcher, both
// declared in this .cpp file.
QTEST_MAIN(tst_OutlineControllers)
#include "tst_OutlineControllers.moc"
