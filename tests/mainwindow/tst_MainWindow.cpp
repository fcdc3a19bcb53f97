/*
 * Drives the main window's controllers through real widgets and compares geometry, label texts,
 * colours and stored settings with fixed values. Most tests build a Shell, which stores the
 * settings, builds a root controller inside a plain widget, shows it and waits until the delayed
 * sizing is over; a few build just a header or footer controller, or let the window factory make
 * the whole window. Settings such as windowLayout, showToolbar and selectedFolders are shared
 * between the tests and the controllers: a test stores a value first and then calls the method
 * that acts on it. Sizes and trees settle through timers and the event loop, so such comparisons
 * follow Shell::settle() or use a QTRY macro.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabObj.h"
#include "player/TabView.h"
#include "player/VideoController.h"
#include "player/YouTubeController.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeCache.h"
#include "tree/MixedNodeController.h"

#include <common/Identifier.h>

#include <QElapsedTimer>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

#include <memory>
#include <optional>

using namespace quenlark;
using namespace tree_test;

namespace {

constexpr int waitMs = 3000;

// The signed-in user's root controller in a window of the start size, shown; the settings are
// stored before it is built.
struct Shell {
    // Declared before the window because members are destroyed in reverse order: the widgets and
    // controllers go first, while the profile still exists.
    TreeProfile profile;
    // Owns the root view and the controller as its children, so resetting or destroying it ends
    // both.
    std::unique_ptr<QWidget> window;
    // A plain pointer, not an owner: the constructor gives the controller the window as parent,
    // and the window deletes it.
    MainControllerBase* main = nullptr;

    explicit Shell(WindowLayout layout = WindowLayout::double_, bool toolbar = true, bool footer = true)
    {
        windowLayout = layout;
        showToolbar = toolbar;
        showFooter = footer;
        window = std::make_unique<QWidget>();
        main = new MainControllerBase;
        main->setParent(window.get());
        QWidget* root = main->view();
        root->setParent(window.get());
        auto* box = new QVBoxLayout(window.get());
        // With no margins the root view fills the window, so 1300 by 800 is the size of the root
        // view too.
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(root);
        window->resize(1300, 800);
        window->show();
        // A missing exposure is logged and does not stop the constructor; the test's own
        // comparisons then decide.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        // Without this wait a test would read column sizes that the delayed sizing has yet to set.
        settle();
    }

    // Past the delayed sizing and any slide.
    static void settle() { QTest::qWait(MainControllerBase::slideMsecs + 100); }

    // Reads the splitter itself, left to right, so a test sees which views are mounted now: three
    // in the two-column layout, four in the three-column one. A layout switch changes the result,
    // so fetch it again after one.
    QList<QWidget*> panes() const
    {
        QList<QWidget*> views;
        for (int i = 0; i < main->splitView->count(); ++i)
            views.append(main->splitView->widget(i));
        return views;
    }
    QWidget* root() const { return main->view(); }
    // The controller's outlineView wraps another outlineView, and the number of rows comes from
    // the inner one.
    int outlineRows(NodeControllerBase* outline) const { return outline->outlineView->outlineView->numberOfRows(); }
};

// Counts the recolourings it is told about.
struct Recolouring : ViewController {
    // Goes up by one per call and is never reset, so an exact comparison also catches a change
    // that is delivered twice.
    int count = 0;
    void appearanceChanged() override { ++count; }
};

// Asks for the colour by the role the view itself uses for its background, so it works whichever
// role a view has chosen.
QColor background(QWidget* view) { return view->palette().color(view->backgroundRole()); }

// Builds the footer's expected text: rowTitle("Subscription: 1", "Video: 1") gives "Subscription:
// 1 | Video: 1".
QString rowTitle(const QString& channels, const QString& videos) { return channels + QStringLiteral(" | ") + videos; }

} // namespace

class tst_MainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and before each of its data rows, so tree state
    // left by one row does not reach the next.
    void init() { resetTreeState(); }

    void columns_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("two columns") << int(WindowLayout::double_);
        QTest::newRow("three columns") << int(WindowLayout::triple);
    }

    // The panes of each layout left to right, the first divider at 300, the video list 300 wide
    // however the window is sized, and the player taking the change.
    void columns()
    {
        QFETCH(int, layout);
        // The braces matter: with round brackets this line would declare a function named shell
        // that takes a parameter named layout, and no window would be built.
        Shell shell{WindowLayout(layout)};
        MainControllerBase& m = *shell.main;
        // The panes are compared by pointer, which checks both their identity and their order.
        // Three columns have folder tree, channel tree, videos and player; two columns have one
        // mixed tree in place of the first two.
        const QList<QWidget*> expected = layout == int(WindowLayout::triple)
            ? QList<QWidget*>{m.nodeFolderController->view(), m.nodeChannelController->view(), m.videoController->view(),
                              m.youTubeController->view()}
            : QList<QWidget*>{m.nodeMixedController->view(), m.videoController->view(), m.youTubeController->view()};
        QCOMPARE(shell.panes(), expected);
        QCOMPARE(m.splitView->sizes().first(), 300);
        QCOMPARE(m.videoController->view()->width(), 300);
        QCOMPARE(m.splitView->geometry().left(), MainControllerBase::toolbarWidth);
        QCOMPARE(m.splitView->geometry().top(), MainControllerBase::barHeight);

        // The window grows from 1300 to 1500, and the last pane has to gain all 200 pixels. The
        // last entry is then dropped from both lists, so that the remaining panes can be compared
        // for no change at all.
        QList<int> before = m.splitView->sizes();
        shell.window->resize(1500, 800);
        QTRY_COMPARE(m.splitView->sizes().last(), before.last() + 200);
        before.removeLast();
        QList<int> after = m.splitView->sizes();
        after.removeLast();
        QCOMPARE(after, before);
        QCOMPARE(m.videoController->view()->width(), 300);
    }

    // Selecting the root lists every video of the tree, which takes long on a large database: the
    // window paints first, and the tree's first row and its videos follow.
    void firstPaintBeforeVideos_data() { columns_data(); }

    void firstPaintBeforeVideos()
    {
        QFETCH(int, layout);
        // Set up by hand and not with Shell, whose constructor returns only after the window has
        // settled; by then the first paint is over and a filter could no longer record it.
        TreeProfile profile;
        windowLayout = WindowLayout(layout);
        QWidget window;
        auto* main = new MainControllerBase;
        main->setParent(&window);
        struct FirstPaint : QObject {
            MainControllerBase* main;
            // Stays at -1 until a paint is seen, which keeps "nothing painted yet" apart from a
            // paint that found 0 videos.
            int videos = -1;
            QStringList folders;
            bool eventFilter(QObject*, QEvent* event) override
            {
                // Only the first paint is recorded: once videos is 0 or more, later paints leave
                // both fields as they are.
                if (event->type() == QEvent::Paint && videos < 0) {
                    videos = int(main->videoController->videoCache.videos.size());
                    folders = selectedFolders;
                }
                // Returning false passes the event on, so the root view still paints itself.
                return false;
            }
        } paint;
        paint.main = main;
        // Installed before show(), or the first paint could go by unseen.
        main->view()->installEventFilter(&paint);
        auto* box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(main->view());
        window.resize(1300, 800);
        window.show();
        // Waits for some paint to be recorded. The 0 videos and the empty selection compared next
        // then prove that the window painted before the tree selected its root.
        QTRY_VERIFY(paint.videos >= 0);
        QCOMPARE(paint.videos, 0);
        QVERIFY(paint.folders.isEmpty());
        QTRY_COMPARE(selectedFolders, QStringList{Common::Identifier::empty});
        // Selecting the root fills a different place in each layout: the video list in two
        // columns, the channel tree in three. Neither has a fixed moment, so both are awaited.
        if (layout == int(WindowLayout::double_))
            QTRY_VERIFY(!main->videoController->videoCache.videos.isEmpty());
        else
            QTRY_VERIFY(main->nodeChannelController->outlineView->outlineView->numberOfRows() > 0);
    }

    void hiddenBarsAtStart()
    {
        Shell shell(WindowLayout::double_, false, false);
        MainControllerBase& m = *shell.main;
        // A hidden bar is parked just outside the root view and keeps its size: the toolbar ends
        // where x is 0, and the footer starts at the root's full height. QRect::right() and
        // bottom() name the last pixel inside, hence the + 1.
        QCOMPARE(m.toolbarController->view()->geometry().right() + 1, 0);
        QCOMPARE(m.splitView->geometry().left(), 0);
        QCOMPARE(m.footerController->view()->geometry().top(), shell.root()->height());
        // With the footer out of sight the progress strip rests on the bottom edge of the root
        // view.
        QCOMPARE(m.progressController->view()->geometry().bottom() + 1, shell.root()->height());
    }

    // The other layout's trees and the video list are emptied, the new layout's tree filled;
    // the player keeps its tabs. The same stored value still rebuilds.
    void switchLayout()
    {
        Shell shell;
        MainControllerBase& m = *shell.main;
        // This tab has to survive the three switchLayout() calls below; the number of tabs is
        // compared after the first and after the last.
        m.youTubeController->tabView->tabBar->addTab(new TabItem(TabObj{"test1", "c-rock", "A"}), true);
        // Both lists are filled before the switch, so finding them empty afterwards is the work of
        // the switch and not of a slow start.
        QTRY_VERIFY(shell.outlineRows(m.nodeMixedController) > 1);
        selectedChannels = {ids::rock, ids::piano};
        m.videoController->reloadVideos();
        QTRY_VERIFY(!m.videoController->videoCache.videos.isEmpty());

        // switchLayout() takes no argument and builds the layout that is stored, so the value has
        // to be stored before the call.
        windowLayout = WindowLayout::triple;
        m.switchLayout();
        QCOMPARE(shell.panes().size(), 4);
        // The old tree must be empty as soon as switchLayout() returns, so nothing waits here. The
        // new tree fills later, which is why its rows are awaited with QTRY_VERIFY.
        QVERIFY(m.nodeMixedController->nodeCache->nodes.isEmpty());
        QVERIFY(m.nodeMixedController->nodeCache->ids.isEmpty());
        QCOMPARE(shell.outlineRows(m.nodeMixedController), 0);
        QVERIFY(m.videoController->videoCache.videos.isEmpty());
        QTRY_VERIFY(shell.outlineRows(m.nodeFolderController) > 1);
        QCOMPARE(m.youTubeController->tabView->tabBar->tabs().size(), 1);
        // The tree may have its rows before the delayed sizing has run, so the divider is read
        // only after this wait.
        Shell::settle();
        QCOMPARE(m.splitView->sizes().first(), 300);

        windowLayout = WindowLayout::double_;
        m.switchLayout();
        QCOMPARE(shell.panes().size(), 3);
        QCOMPARE(shell.outlineRows(m.nodeFolderController), 0);
        QCOMPARE(shell.outlineRows(m.nodeChannelController), 0);
        QTRY_VERIFY(shell.outlineRows(m.nodeMixedController) > 1);
        // The row count of a finished tree is the reference for the rebuild that follows with the
        // layout unchanged.
        const int rows = shell.outlineRows(m.nodeMixedController);

        m.switchLayout(); // no change of layout, still a rebuild
        QCOMPARE(shell.panes().size(), 3);
        QTRY_COMPARE(shell.outlineRows(m.nodeMixedController), rows);
        QCOMPARE(m.youTubeController->tabView->tabBar->tabs().size(), 1);
    }

    void quickChanges_data()
    {
        QTest::addColumn<QStringList>("steps");
        // The pause in milliseconds after each step; 0 means no wait between the steps at all.
        QTest::addColumn<int>("gap");
        // "double" and "triple" store the layout and switch; "toolbar" and "footer" with "+" or
        // "-" store the bar's setting and slide it.
        QTest::newRow("switch and back at once") << QStringList{"triple", "double"} << 0;
        QTest::newRow("switch and back within 50 ms") << QStringList{"triple", "double"} << 50;
        QTest::newRow("back and forth twice") << QStringList{"triple", "double", "triple"} << 30;
        QTest::newRow("the same layout twice") << QStringList{"triple", "triple"} << 50;
        QTest::newRow("toolbar, then footer") << QStringList{"toolbar-", "footer-"} << 50;
        QTest::newRow("footer hidden and shown, toolbar hidden") << QStringList{"footer-", "footer+", "toolbar-"} << 50;
        QTest::newRow("a switch while the toolbar slides") << QStringList{"toolbar-", "triple"} << 50;
        QTest::newRow("the toolbar slides after a switch") << QStringList{"triple", "toolbar-", "toolbar+"} << 40;
        QTest::newRow("the footer slides after a switch") << QStringList{"triple", "footer-"} << 80;
    }

    // Changes that follow each other faster than the delayed sizing and the slides: once every
    // timer has run, the columns have exactly the last layout's sizes and the bars the last
    // settings' places, and the player is the pane that takes a change of the window's width.
    void quickChanges()
    {
        QFETCH(QStringList, steps);
        QFETCH(int, gap);
        Shell shell;
        MainControllerBase& m = *shell.main;
        // Puts the pane sizes and then the stretch factors into one list, so a single comparison
        // covers both: six numbers for two columns, eight for three.
        auto columnState = [&] {
            QList<int> state = m.splitView->sizes();
            for (QWidget* pane : shell.panes())
                state.append(pane->sizePolicy().horizontalStretch());
            return state;
        };
        QElapsedTimer clock;
        clock.start();
        // Empty until a step switches the layout, which keeps rows without a switch apart from a
        // switch at 0 ms.
        std::optional<qint64> firstSwitch;
        qint64 lastSwitch = 0;
        QList<int> afterLastSwitch;
        for (const QString& step : steps) {
            if (step == QLatin1String("triple") || step == QLatin1String("double")) {
                windowLayout = step == QLatin1String("triple") ? WindowLayout::triple : WindowLayout::double_;
                m.switchLayout();
                lastSwitch = clock.elapsed();
                // value_or() keeps the first time once it is set, while lastSwitch moves on with
                // each switch.
                firstSwitch = firstSwitch.value_or(lastSwitch);
                // Lets the events waiting now be handled first, so the recorded state is what the
                // switch itself leads to and not a half-finished one.
                QCoreApplication::processEvents();
                afterLastSwitch = columnState();
            } else if (step.startsWith(QLatin1String("toolbar"))) {
                showToolbar = step.endsWith(QLatin1Char('+'));
                m.updateToolbar();
            } else {
                showFooter = step.endsWith(QLatin1Char('+'));
                m.updateFooter();
            }
            if (gap > 0)
                QTest::qWait(gap);
        }
        // Once the sizing an earlier switch asked for would have run, and before the last one's
        // may: the columns are still as the last switch left them.
        if (firstSwitch && lastSwitch - *firstSwitch >= 30) {
            // With switches at 0 and 50 ms and a delay of D, this waits until D + 10, while the
            // sizing of the last switch is due at 50 + D. If the clock is already past that point,
            // max() turns the negative rest into no wait.
            QTest::qWait(int(std::max<qint64>(0, *firstSwitch + MainControllerBase::sizingDelayMsecs + 10 - clock.elapsed())));
            const QList<int> now = columnState();
            // A slow machine can overrun the wait. The columns are read before the clock, so when
            // the clock is still 5 ms short of the last sizing, the reading was in time; otherwise
            // the comparison is left out.
            if (clock.elapsed() < lastSwitch + MainControllerBase::sizingDelayMsecs - 5)
                QCOMPARE(now, afterLastSwitch);
        }
        Shell::settle();

        // The expected values come from the settings as the last steps left them, so the data rows
        // need no columns for results.
        const bool triple = windowLayout == WindowLayout::triple;
        const QList<QWidget*> panes = shell.panes();
        QCOMPARE(panes.size(), triple ? 4 : 3);
        QCOMPARE(panes.last(), m.youTubeController->view());
        const int handle = m.splitView->handleWidth();
        const int lastDivider = triple ? 600 : 300;
        QCOMPARE(panes.first()->width(), 300);
        // Dividers are measured from the splitter's left edge. The second column starts at 300
        // plus the handle and ends at 600, so it is narrower than 300 by one handle.
        if (triple)
            QCOMPARE(panes[1]->geometry().right() + 1, 600);
        QWidget* videos = m.videoController->view();
        QCOMPARE(videos->x(), lastDivider + handle);
        QCOMPARE(videos->width(), 300);
        // In two columns with a handle of 1, the videos take pixels 301 to 600, the handle 601,
        // and the player starts at 602.
        QCOMPARE(panes.last()->x(), videos->geometry().right() + 1 + handle);
        QCOMPARE(panes.last()->geometry().right() + 1, m.splitView->width());
        // QSplitter shares out extra width by these factors, so 1 for the player and 0 for the
        // others sends a change of width to the player alone.
        for (QWidget* pane : panes)
            QCOMPARE(pane->sizePolicy().horizontalStretch(), pane == panes.last() ? 1 : 0);

        QWidget* toolbar = m.toolbarController->view();
        // Shown, the toolbar starts at 0; hidden, it lies one full width to the left. The splitter
        // begins at its right edge in both cases, so it starts at toolbarWidth or at 0.
        QCOMPARE(toolbar->x(), showToolbar ? 0 : -MainControllerBase::toolbarWidth);
        QCOMPARE(m.splitView->x(), toolbar->geometry().right() + 1);
        QCOMPARE(m.splitView->geometry().right() + 1, shell.root()->width());
        QCOMPARE(m.footerController->view()->y(), shell.root()->height() - (showFooter ? MainControllerBase::barHeight : 0));

        // The factors say who should take the new width; this resize shows who does.
        QList<int> before = m.splitView->sizes();
        shell.window->resize(1500, 800);
        QTRY_COMPARE(m.splitView->sizes().last(), before.last() + 200);
        before.removeLast();
        QList<int> after = m.splitView->sizes();
        after.removeLast();
        QCOMPARE(after, before);
    }

    void slideBars_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("toolbar") << true;
        QTest::newRow("footer") << false;
    }

    // Hide, then show again during the slide: the bar ends where the last toggle puts it.
    void slideBars()
    {
        QFETCH(bool, toolbar);
        Shell shell;
        MainControllerBase& m = *shell.main;
        // The setting is stored before the update call, which has no argument to tell it the
        // wanted state.
        auto toggle = [&](bool shown) {
            if (toolbar) {
                showToolbar = shown;
                m.updateToolbar();
            } else {
                showFooter = shown;
                m.updateFooter();
            }
        };
        QWidget* bar = toolbar ? m.toolbarController->view() : m.footerController->view();
        // The toolbar slides by its left constraint and the footer by its bottom one, so that
        // constraint's constant tells where the bar is.
        Constraint* edge = constraint(bar, toolbar ? ConstraintKind::left : ConstraintKind::bottom);
        QVERIFY(edge);
        toggle(false);
        // Half of the slide's time puts the second toggle while the bar is on its way, between its
        // two resting places.
        QTest::qWait(MainControllerBase::slideMsecs / 2);
        toggle(true);
        Shell::settle();
        QCOMPARE(edge->constant(), 0.0);
        if (toolbar)
            QCOMPARE(bar->geometry().left(), 0);
        else
            QCOMPARE(bar->geometry().bottom() + 1, shell.root()->height());

        toggle(false);
        Shell::settle();
        // A constant of 0 is the shown place. Hidden, the toolbar is 46 to the left of its edge,
        // hence the minus, and the footer is 29 below the bottom, hence the positive value.
        QCOMPARE(edge->constant(), toolbar ? -46.0 : 29.0);
    }

    // The plural starts at 2, so 0 is written like 1, and each count picks its own form: two
    // channels without videos give "Subscriptions: 2 | Video: 0".
    void footerCounts_data()
    {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("videos");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << 0 << 0 << rowTitle("Subscription: 0", "Video: 0");
        QTest::newRow("one each") << 1 << 1 << rowTitle("Subscription: 1", "Video: 1");
        QTest::newRow("two and none") << 2 << 0 << rowTitle("Subscriptions: 2", "Video: 0");
        QTest::newRow("two and three") << 2 << 3 << rowTitle("Subscriptions: 2", "Videos: 3");
    }

    void footerCounts()
    {
        QFETCH(int, channels);
        QFETCH(int, videos);
        QFETCH(QString, text);
        // No shell is needed: the test sets the two counts itself and calls updateCounts(), which
        // writes the label.
        FooterController footer;
        footer.channelCount = channels;
        footer.videoCount = videos;
        footer.updateCounts();
        QCOMPARE(footer.countLabel->text(), text);
    }

    // Each option names the value a press sets, and the press alone runs the command.
    void footerOptions()
    {
        Shell shell;
        MainControllerBase& m = *shell.main;
        FooterController& footer = *m.footerController;
        QCOMPARE(footer.videoDisplayLabel->text(), QStringLiteral("Videos: UNWATCHED"));
        QCOMPARE(footer.channelSortLabel->text(), QStringLiteral("Sort Channels: SUBSCRIBED"));
        // The shell starts with two columns, so the option offers the other layout; once pressed,
        // it offers DOUBLE.
        QCOMPARE(footer.layoutLabel->text(), QStringLiteral("Layout: TRIPLE"));
        QVERIFY(!footer.channelDisplayLabel->isVisible());

        // Sends a press without a release, so a command that waited for the release would not run
        // and the comparison would fail.
        auto press = [](NSLabel* label) {
            QTest::mousePress(label, Qt::LeftButton, {}, label->rect().center());
        };
        press(footer.videoDisplayLabel);
        QCOMPARE(videoListMode.wrappedValue(), VideoListMode::unwached);
        QCOMPARE(footer.videoDisplayLabel->text(), QStringLiteral("Videos: ALL"));
        // Ends the first press. If a release toggled the mode as well, the next press would end at
        // unwached and the comparison with all would fail.
        QTest::mouseRelease(footer.videoDisplayLabel, Qt::LeftButton, {}, footer.videoDisplayLabel->rect().center());
        press(footer.videoDisplayLabel);
        QCOMPARE(videoListMode.wrappedValue(), VideoListMode::all);

        press(footer.channelSortLabel);
        QCOMPARE(channelSort.wrappedValue(), ChannelSortMode::subscribed);
        QCOMPARE(footer.channelSortLabel->text(), QStringLiteral("Sort Channels: TITLE"));

        // Gives the layout switch a selection to clear, which the last check looks for.
        selectedChannels = {ids::rock};
        press(footer.layoutLabel);
        QCOMPARE(windowLayout.wrappedValue(), WindowLayout::triple);
        QCOMPARE(footer.layoutLabel->text(), QStringLiteral("Layout: DOUBLE"));
        QCOMPARE(shell.panes().size(), 4);
        QVERIFY(selectedChannels.isEmpty());
    }

    // The three lists hold the main and progress texts after showProgress(), after
    // resetProgress(false) and after resetProgress(true). With the footer shown the header keeps
    // its title all through. With it hidden the header shows the progress, goes blank, and gets
    // its title back only with true.
    void headerProgress_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<QStringList>("during");
        QTest::addColumn<QStringList>("between");
        QTest::addColumn<QStringList>("after");
        const QString title = QStringLiteral("Quenlark (Beta)");
        QTest::newRow("footer shown") << true << QStringList{title, ""} << QStringList{title, ""} << QStringList{title, ""};
        // A value of 140 appears as 140%: it is not capped at 100.
        QTest::newRow("footer hidden") << false << QStringList{"Downloading New Videos", " - 140%"}
                                       << QStringList{"", ""} << QStringList{title, ""};
    }

    void headerProgress()
    {
        QFETCH(bool, footer);
        QFETCH(QStringList, during);
        QFETCH(QStringList, between);
        QFETCH(QStringList, after);
        TreeProfile profile;
        showFooter = footer;
        HeaderController header;
        auto texts = [&] { return QStringList{header.mainLabel->text(), header.progressLabel->text()}; };
        header.showProgress(QStringLiteral("Downloading New Videos"), 140);
        QCOMPARE(texts(), during);
        header.resetProgress(false);
        QCOMPARE(texts(), between);
        header.resetProgress(true);
        QCOMPARE(texts(), after);
    }

    // The strip is 4 high only if progress and footer are both on and the type is 0. Each of the
    // other rows changes just one of these and expects 0.
    void progressHeight_data()
    {
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("height");
        QTest::newRow("subscriptions, both on") << true << true << 0 << 4;
        QTest::newRow("videos, both on") << true << true << 1 << 0;
        QTest::newRow("progress off") << false << true << 0 << 0;
        QTest::newRow("footer off") << true << false << 0 << 0;
    }

    void progressHeight()
    {
        QFETCH(bool, progress);
        QFETCH(bool, footer);
        QFETCH(int, type);
        QFETCH(int, height);
        Shell shell(WindowLayout::double_, true, footer);
        showProgress = progress;
        ProgressController& strip = *shell.main->progressController;
        // Something other than 0, so the 0 compared below has to come from reset().
        strip.progressBar->progressValue = 50;
        strip.reset(::Services::ServiceType(type));
        QCOMPARE(strip.progressBar->progressValue, 0.0);
        QCOMPARE(constraint(strip.view(), ConstraintKind::height)->constant(), qreal(height));
    }

    // The option under the pointer takes the hover colour, dims while pressed, and the count
    // label never reacts.
    void footerPointerColours()
    {
        Shell shell;
        FooterController& footer = *shell.main->footerController;
        NSLabel* option = footer.layoutLabel;
        auto colour = [](NSLabel* label) { return label->palette().color(QPalette::WindowText); };
        QCOMPARE(colour(option), FooterConrollerBase::restColor());
        // The events are sent by hand, so the test does not depend on where the real pointer is.
        // This one is used again for the count label at the end.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(option, &enter);
        QCOMPARE(colour(option), FooterConrollerBase::hoverColor());
        QCOMPARE(option->cursor().shape(), Qt::PointingHandCursor);
        // The press also runs the option's command, as footerOptions() shows, so the layout
        // changes here as well; just the colours are compared.
        QTest::mousePress(option, Qt::LeftButton, {}, option->rect().center());
        QCOMPARE(colour(option), FooterConrollerBase::restColor());
        QTest::mouseRelease(option, Qt::LeftButton, {}, option->rect().center());
        QCOMPARE(colour(option), FooterConrollerBase::hoverColor());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(option, &leave);
        QCOMPARE(colour(option), FooterConrollerBase::restColor());

        QApplication::sendEvent(footer.countLabel, &enter);
        QCOMPARE(colour(footer.countLabel), FooterConrollerBase::restColor());
    }

    // A failure text too long for a narrow window stops short of the options and is cut off
    // with an ellipsis instead of running into them.
    void footerLongProgress()
    {
        Shell shell;
        shell.window->resize(900, 800);
        FooterController& footer = *shell.main->footerController;
        // Large counts widen the label on the other side too and leave the progress text less
        // room.
        footer.channelCount = 2000;
        footer.videoCount = 500000;
        footer.updateCounts();
        footer.progressLabel->setText(
            QStringLiteral("Download failed. YouTube did not send the whole list of your subscriptions."));
        // Applies the layout now; the geometry read below would otherwise still belong to the
        // earlier text and width.
        layoutIfNeeded(footer.view());
        QVERIFY(footer.progressLabel->geometry().right() + 24 <= footer.channelSortLabel->geometry().left());
        // Being narrower than its size hint proves that the text does not fit. With a text that
        // did fit, the distance to the options would prove little.
        QVERIFY(footer.progressLabel->width() < footer.progressLabel->sizeHint().width());
        QCOMPARE(footer.progressLabel->lineBreakMode(), NSLabel::LineBreak::truncatingTail);
    }

    // A double click zooms the window and a second one restores it; a single click does nothing.
    void headerDoubleClick()
    {
        Shell shell;
        QWidget* header = shell.main->headerController->view();
        QTest::mouseClick(header, Qt::LeftButton);
        QVERIFY(!shell.window->isMaximized());
        QTest::mouseDClick(header, Qt::LeftButton);
        // The window system reports a change of window state with a delay, so the result is
        // awaited; the single click above is compared at once.
        QTRY_VERIFY(shell.window->isMaximized());
        QTest::mouseClick(header, Qt::LeftButton);
        QTest::mouseDClick(header, Qt::LeftButton);
        QTRY_VERIFY(!shell.window->isMaximized());
    }

    void startGeometry_data();
    void startGeometry();
    void appearanceFanOut();
};

void tst_MainWindow::startGeometry_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("centred") << int(StartupPosition::center);
    QTest::newRow("zoomed") << int(StartupPosition::zoomed);
}

void tst_MainWindow::startGeometry()
{
    QFETCH(int, position);
    TreeProfile profile;
    startupPosition = StartupPosition(position);
    // Has to come before instantiate(), which gets nothing but the two names to find the window
    // by.
    MainWindow::registerStoryboard();
    const auto controller = WindowFactory::instantiate(QStringLiteral("MainWindow"), QStringLiteral("MainWindow"));
    QVERIFY(controller);
    Window* window = controller->window();
    QCOMPARE(window->minimumSize(), QSize(1150, 750));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // expandedTo() takes the larger value for width and height separately: a screen of 800 by 600
    // gives 1150 by 750, one of 1920 by 1080 gives the screen's own size.
    if (position == int(StartupPosition::zoomed)) {
        // No smaller than the minimum size, on a screen as small as the test's.
        QCOMPARE(window->size(), screen.size().expandedTo(QSize(1150, 750)));
        QCOMPARE(window->pos(), screen.topLeft());
    } else {
        QCOMPARE(window->size(), QSize(1300, 800));
    }
    QVERIFY(qobject_cast<MainController*>(window->contentViewController()));
    // Empties the factory again, so the next data row starts by registering anew.
    WindowFactory::unregisterAll();
}

// Each change of appearance reaches every registered view and controller once, and the bars
// take the new colours.
void tst_MainWindow::appearanceFanOut()
{
    TreeProfile profile;
    // A known start, set before anything is built: the switch to dark is then a real change, and
    // the window's first colours are the light ones.
    AppearanceService::shared().setMode(AppearanceMode::light);
    MainWindow::registerStoryboard();
    const auto controller = WindowFactory::instantiate(QStringLiteral("MainWindow"), QStringLiteral("MainWindow"));
    auto* main = qobject_cast<MainControllerBase*>(controller->window()->contentViewController());
    QVERIFY(main);
    // Created after light was set, so its count is still 0 when dark is set and each later switch
    // adds exactly one.
    Recolouring other;
    other.view();
    QCOMPARE(background(main->footerController->view()), Colors::barLight());

    AppearanceService::shared().setMode(AppearanceMode::dark);
    QCOMPARE(other.count, 1);
    QCOMPARE(background(main->footerController->view()), Colors::barDark());
    QCOMPARE(background(main->headerController->view()), Colors::headerDark());
    QCOMPARE(main->progressController->progressBar->barColor, Colors::progressBarDark());
    AppearanceService::shared().setMode(AppearanceMode::light);
    QCOMPARE(other.count, 2);
    QCOMPARE(background(main->headerController->view()), Colors::headerLight());
    controller->close();
    WindowFactory::unregisterAll();
}

QTEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
