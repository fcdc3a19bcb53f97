/*
 * Checks where the palette's commands go and what they change. Routing and the can-predicates are
 * compared with tables alone; the mode, layout, sort and position commands run against a Targets
 * object, whose counting controllers sit in the view registry where the commands look them up.
 * Each of those tests sets the global settings, runs one command, then compares the stored setting
 * and the counters. init and cleanup give every data row its own profile and tree state, so rows
 * do not depend on each other.
 */
#include <QtTest>

#include "EditingFixture.h"
#include "TreeFixture.h"

#include "mainwindow/CommandPalette.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MainControllerBase.h"
#include "shared/MoveCache.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "tree/ChannelNodeController.h"
#include "tree/MixedNodeController.h"

#include <common/Identifier.h>
#include <common/Views.h>

using namespace quenlark;
using namespace tree_test;

using Command = CommandPalette::Command;
using Outline = CommandPalette::Outline;

namespace {

// The controllers the layout and mode commands refresh, counting instead of refreshing. They
// are registered without views: the commands only look them up.
class CountingFooter : public FooterController {
public:
    int updates = 0;
    void updateOptions() override { ++updates; }
};

// switchLayout copies windowLayout at the moment of the call, which lets layoutSwitch show that
// the command stores the new layout before it asks for the switch. A later read of the setting
// could not tell the two orders apart.
class CountingMain : public MainControllerBase {
public:
    int switches = 0;
    WindowLayout switchedTo = WindowLayout::double_;
    void switchLayout() override
    {
        ++switches;
        switchedTo = windowLayout;
    }
};

class CountingMixed : public MixedNodeController {
public:
    int reloads = 0;
    void reload() override { ++reloads; }
};

class CountingChannels : public ChannelNodeController {
public:
    int reloads = 0;
    void reload() override { ++reloads; }
};

// Puts six counting objects in the view registry for the length of one test. The members are
// constructed before the constructor body registers them, although they are declared below it.
struct Targets {
    Targets()
    {
        // The element type is spelled out because the six pointers have different types, from
        // which a plain braced list could not deduce one.
        for (QObject* object : std::initializer_list<QObject*>{&footer, &main, &toolbar, &videos, &mixed, &channels})
            Common::Views::registerObject(object);
    }
    // The body runs before the members are destroyed, so the registry is emptied while the six
    // objects still exist.
    ~Targets() { Common::Views::clear(); }

    CountingFooter footer;
    CountingMain main;
    CountingToolbar toolbar;
    CountingVideos videos;
    CountingMixed mixed;
    CountingChannels channels;
};

} // namespace

class tst_CommandPalette : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each data row, not just once per test function, so selections and
    // settings left by one row are reset for the next.
    void init()
    {
        _profile = std::make_unique<TreeProfile>(QString(), false);
        resetTreeState();
    }
    // Without this, the assignment in init would build the next profile while the old one was
    // still alive and destroy the old one afterwards.
    void cleanup() { _profile.reset(); }

    // Crosses nine commands with three focus states and two layouts, giving 54 rows. The expected
    // outline is worked out here and not read from the palette, so a change of routing has to be
    // made in both places.
    void routing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<FocusedView>("focused");
        QTest::addColumn<Outline>("expected");
        const QList<std::pair<const char*, Command>> commands = {
            {"markAll", Command::markAll}, {"markSelected", Command::markSelected},
            {"createFolder", Command::createFolder}, {"renameFolder", Command::renameFolder},
            {"remove", Command::remove}, {"cut", Command::cut}, {"paste", Command::paste},
            {"undo", Command::undo}, {"redo", Command::redo},
        };
        // Three columns: which commands follow the outline clicked last, and where paste goes
        // when that is not the category outline.
        const auto triple = [](Command command, FocusedView focused) {
            // Example: cut with the channel list focused expects channel, while markAll with the
            // same focus expects folder.
            const bool followsFocus = command == Command::markSelected || command == Command::remove || command == Command::cut;
            // Tested first, so paste with the category outline focused expects folder and does not
            // reach the paste case below.
            if (focused == FocusedView::folder)
                return Outline::folder;
            if (command == Command::paste)
                return Outline::none;
            // With nothing focused, the three commands that follow the focus expect the channel
            // outline too, not the category outline.
            return followsFocus ? Outline::channel : Outline::folder;
        };
        const QList<std::pair<const char*, FocusedView>> focuses = {
            {"none", FocusedView::none}, {"folder", FocusedView::folder}, {"channel", FocusedView::channel}};
        for (const auto& [name, command] : commands)
            for (const auto& [focusName, focused] : focuses) {
                // In two columns the one mixed outline is expected whatever has the focus.
                QTest::addRow("double %s, %s focused", name, focusName)
                    << command << WindowLayout::double_ << focused << Outline::mixed;
                QTest::addRow("triple %s, %s focused", name, focusName)
                    << command << WindowLayout::triple << focused << triple(command, focused);
            }
    }

    void routing()
    {
        QFETCH(Command, command);
        QFETCH(WindowLayout, layout);
        QFETCH(FocusedView, focused);
        QFETCH(Outline, expected);
        QCOMPARE(CommandPalette::target(command, layout, focused), expected);
    }

    // The commands reach the live outline the routing names.
    void commandsReachTheRoutedOutline()
    {
        Layout shown{WindowLayout::triple};
        // Read after the layout is built, so that updates made while building it do not count.
        const int before = shown.toolbar.updates;
        focusedOutline = FocusedView::channel;
        // Nothing to paste into from the channel list: the cut list is left as it is.
        MoveCache::moves = {NodeMove{}};
        // Three columns with the channel list focused route paste to no outline, so the single
        // move must still be there.
        CommandPalette::shared().paste();
        QCOMPARE(MoveCache::moves.size(), 1);
        MoveCache::moves.clear();
        // Undo does not follow the focus: it goes to the category outline even now, and one
        // toolbar update shows that it arrived.
        CommandPalette::shared().undo();
        QCOMPARE(shown.toolbar.updates, before + 1);
    }

    void predicates_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<bool>("canRename");
        QTest::addColumn<bool>("canRemove");
        // The root counts as a selected folder but can be neither renamed nor removed, so rows
        // with it expect what the rest of the selection allows: root alone gives false and false,
        // root with "f" gives true and true.
        const QString root = Common::Identifier::empty;
        QTest::newRow("nothing") << QStringList{} << QStringList{} << false << false;
        QTest::newRow("only the root") << QStringList{root} << QStringList{} << false << false;
        QTest::newRow("a channel") << QStringList{} << QStringList{QStringLiteral("c")} << false << true;
        QTest::newRow("root and a channel") << QStringList{root} << QStringList{QStringLiteral("c")} << false << true;
        QTest::newRow("a category") << QStringList{QStringLiteral("f")} << QStringList{} << true << true;
        QTest::newRow("root and a category") << QStringList{root, QStringLiteral("f")} << QStringList{} << true << true;
    }

    void predicates()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, channels);
        QFETCH(bool, canRename);
        QFETCH(bool, canRemove);
        selectedFolders = folders;
        selectedChannels = channels;
        const CommandPalette& palette = CommandPalette::shared();
        QCOMPARE(palette.canRename(), canRename);
        QCOMPARE(palette.canRemove(), canRemove);
        // Cutting has no column of its own because it is expected to be allowed exactly when
        // removing is.
        QCOMPARE(palette.canCut(), canRemove);
    }

    // The mode and layout commands act only on a change.
    void modeAndLayoutActOnlyOnChange_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("changes");
        QTest::newRow("all videos while all") << 0 << false;
        QTest::newRow("all videos while unwatched") << 0 << true;
        QTest::newRow("unwatched while unwatched") << 1 << false;
        QTest::newRow("unwatched while all") << 1 << true;
    }

    void modeAndLayoutActOnlyOnChange()
    {
        QFETCH(int, command);
        QFETCH(bool, changes);
        Targets targets;
        const VideoListMode wanted = command == 0 ? VideoListMode::all : VideoListMode::unwached;
        // Starts from the other mode when the row expects a change, otherwise from the wanted one.
        // For "all videos while unwatched" the mode goes from unwached to all with one reload and
        // one footer update; for "all videos while all" both counters stay 0.
        videoListMode = changes ? (command == 0 ? VideoListMode::unwached : VideoListMode::all) : wanted;
        if (command == 0)
            CommandPalette::shared().showAllVideos();
        else
            CommandPalette::shared().showUnwatchedVideos();
        QCOMPARE(videoListMode.wrappedValue(), wanted);
        QCOMPARE(targets.videos.reloads, changes ? 1 : 0);
        QCOMPARE(targets.footer.updates, changes ? 1 : 0);
    }

    void layoutSwitch_data()
    {
        QTest::addColumn<WindowLayout>("from");
        QTest::addColumn<WindowLayout>("to");
        QTest::newRow("double to triple") << WindowLayout::double_ << WindowLayout::triple;
        QTest::newRow("triple to double") << WindowLayout::triple << WindowLayout::double_;
        QTest::newRow("triple while triple") << WindowLayout::triple << WindowLayout::triple;
        QTest::newRow("double while double") << WindowLayout::double_ << WindowLayout::double_;
    }

    void layoutSwitch()
    {
        QFETCH(WindowLayout, from);
        QFETCH(WindowLayout, to);
        Targets targets;
        windowLayout = from;
        // Both selections start filled, so the test can tell a switch, which must empty them, from
        // a command without effect, which must keep them.
        selectedFolders = {QStringLiteral("f")};
        selectedChannels = {QStringLiteral("c")};
        if (to == WindowLayout::triple)
            CommandPalette::shared().tripleWindowLayout();
        else
            CommandPalette::shared().doubleWindowLayout();
        const int acted = from != to ? 1 : 0;
        QCOMPARE(windowLayout.wrappedValue(), to);
        QCOMPARE(selectedFolders.isEmpty(), bool(acted));
        QCOMPARE(selectedChannels.isEmpty(), bool(acted));
        QCOMPARE(targets.main.switches, acted);
        // Without a switch, switchedTo keeps its initial double_, which would not match in the
        // "triple while triple" row.
        if (acted)
            QCOMPARE(targets.main.switchedTo, to);
        QCOMPARE(targets.toolbar.updates, acted);
        QCOMPARE(targets.footer.updates, acted);
    }

    // Sorting always stores, reloads the layout's channel outline and refreshes the footer.
    void sortAlwaysActs_data()
    {
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<ChannelSortMode>("before");
        QTest::addColumn<ChannelSortMode>("sort");
        // Eight rows, including those where the sort mode is already the chosen one; these too
        // expect one reload and one footer update.
        for (WindowLayout layout : {WindowLayout::double_, WindowLayout::triple})
            for (ChannelSortMode before : {ChannelSortMode::title, ChannelSortMode::subscribed})
                for (ChannelSortMode sort : {ChannelSortMode::title, ChannelSortMode::subscribed})
                    QTest::addRow("%s: %d to %d", layout == WindowLayout::triple ? "triple" : "double", int(before), int(sort))
                        << layout << before << sort;
    }

    void sortAlwaysActs()
    {
        QFETCH(WindowLayout, layout);
        QFETCH(ChannelSortMode, before);
        QFETCH(ChannelSortMode, sort);
        Targets targets;
        windowLayout = layout;
        channelSort = before;
        if (sort == ChannelSortMode::title)
            CommandPalette::shared().sortChannelsByTitle();
        else
            CommandPalette::shared().sortChannelsByDate();
        QCOMPARE(channelSort.wrappedValue(), sort);
        // Exactly one of the two channel outlines reloads: in two columns mixed expects 1 and
        // channels 0, in three columns the reverse.
        QCOMPARE(targets.mixed.reloads, layout == WindowLayout::double_ ? 1 : 0);
        QCOMPARE(targets.channels.reloads, layout == WindowLayout::triple ? 1 : 0);
        QCOMPARE(targets.footer.updates, 1);
    }

    // The category position reloads only the two-column tree, and never the footer.
    void folderPosition_data()
    {
        QTest::addColumn<WindowLayout>("layout");
        QTest::addColumn<FolderPosition>("position");
        for (WindowLayout layout : {WindowLayout::double_, WindowLayout::triple})
            for (FolderPosition position : {FolderPosition::folderAbove, FolderPosition::folderBelow})
                QTest::addRow("%s, %d", layout == WindowLayout::triple ? "triple" : "double", int(position))
                    << layout << position;
    }

    void folderPosition()
    {
        QFETCH(WindowLayout, layout);
        QFETCH(FolderPosition, position);
        Targets targets;
        windowLayout = layout;
        // Starts from the opposite position, so the comparison below can only hold if the command
        // stored the new one. The setting is qualified because this test function has the same
        // name and would hide it.
        quenlark::folderPosition = position == FolderPosition::folderAbove ? FolderPosition::folderBelow : FolderPosition::folderAbove;
        if (position == FolderPosition::folderAbove)
            CommandPalette::shared().displayFoldersAbove();
        else
            CommandPalette::shared().displayFoldersBelow();
        QCOMPARE(quenlark::folderPosition.wrappedValue(), position);
        QCOMPARE(targets.mixed.reloads, layout == WindowLayout::double_ ? 1 : 0);
        QCOMPARE(targets.channels.reloads, 0);
        QCOMPARE(targets.footer.updates, 0);
    }

    // Without a window nothing is registered: the commands store what they store and stop.
    void withoutTargets()
    {
        // Starts from the other layout, so that the stored triple shows the command ran although
        // there was no controller to switch.
        windowLayout = WindowLayout::double_;
        CommandPalette::shared().tripleWindowLayout();
        QCOMPARE(windowLayout.wrappedValue(), WindowLayout::triple);
        // Nothing is compared after these calls; the test passes when each returns without finding
        // a controller.
        CommandPalette::shared().markAll();
        CommandPalette::shared().undo();
        CommandPalette::shared().back();
        CommandPalette::shared().openInBrowser();
    }

private:
    std::unique_ptr<TreeProfile> _profile;
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included below
// it.
QTEST_MAIN(tst_CommandPalette)
#include "tst_CommandPalette.moc"
