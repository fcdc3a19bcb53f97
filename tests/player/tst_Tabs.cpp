// The player's tabs without an engine: the bar's order, widths, selection and closing with what it
// reports, the tab menu's validation, the open-tabs file, the records of open and closed tabs,
// the pane's shown player, and the two ways of opening a video.

#include "shared/Settings.h"
#include "player/ActiveTabs.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/YouTubeController.h"
#include "support/FakePlayerView.h"
#include "support/TempProfile.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"
#include "toolkit/Menu.h"
#include "toolkit/NSLabel.h"

#include <common/FileSystem.h>
#include <common/Report.h>
#include <common/Views.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QToolButton>
#include <QtTest>
#include <optional>

using namespace quenlark;

namespace {

// Eleven-letter ids, as the open-tabs file admits.
QString vid(char letter)
{
    return QString(11, QLatin1Char(letter));
}

TabObj obj(char letter)
{
    return TabObj{vid(letter), QStringLiteral("UC") + QLatin1Char(letter), QStringLiteral("Video ") + QLatin1Char(letter)};
}

Data::Video video(char letter)
{
    const TabObj tab = obj(letter);
    return Data::Video{tab.videoId, tab.channelId, tab.title, {}, {}, false};
}

QStringList reportLines()
{
    QFile log(Common::reportLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Records the bar's reports as "add a", "select b", "close c" (the video id's letter).
class RecordingDelegate : public TabBarDelegate {
public:
    QStringList reports;
    void didAddTab(TabItem* tab) override { record("add", tab); }
    void didSelectTab(TabItem* tab) override { record("select", tab); }
    void didCloseTab(TabItem* tab) override { record("close", tab); }

private:
    void record(const char* what, const TabItem* tab)
    {
        reports.append(QLatin1String(what) + QLatin1Char(' ') + tab->videoId.left(1));
    }
};

// A fresh profile, engine-less players, and a bar 1000 wide, so that its strip is 960 wide.
struct Bar {
    TempProfile profile;
    FakePlayerView::Installed fakes;
    RecordingDelegate delegate;
    TabBar bar;

    Bar()
    {
        registerDefaultSettings();
        bar.delegate = &delegate;
        bar.resize(1000, TabView::barHeight);
        layoutIfNeeded(&bar);
    }

    // Tabs of the letters, none selected but the one at `selected`; the reports start afresh.
    void add(const QString& letters, int selected = -1)
    {
        for (int i = 0; i < letters.size(); ++i)
            bar.addTab(new TabItem(obj(letters[i].toLatin1())), i == selected);
        delegate.reports.clear();
    }

    QString letters() const
    {
        QString result;
        for (const TabItem* tab : bar.tabs())
            result += tab->videoId.left(1);
        return result;
    }

    TabItem* at(int i) const { return bar.tabs().at(i); }
    QString selected() const { return bar.selectedTab ? bar.selectedTab->videoId.left(1) : QString(); }
};

// The pane: a tab view in a fresh profile of its own user, players without an engine.
struct Pane {
    TempProfile profile;
    FakePlayerView::Installed fakes;
    std::unique_ptr<YouTubeController> controller;
    TabView* tabView;

    Pane()
    {
        registerDefaultSettings();
        Common::FileSystem::setUser(QStringLiteral("tester"));
        controller = std::make_unique<YouTubeController>();
        controller->view()->resize(1000, 700);
        tabView = controller->tabView;
    }

    TabBar* bar() const { return tabView->tabBar; }
    int tabCount() const { return int(bar()->tabs().size()); }
    bool barShown() const { return constraint(bar(), ConstraintKind::top)->constant() == 0; }
    QString shownVideo() const
    {
        auto* player = static_cast<FakePlayerView*>(tabView->currentPlayerView());
        return player ? player->videoId : QString();
    }

    void writeTabs(const QByteArray& content) const
    {
        QDir().mkpath(Common::FileSystem::userFolder());
        QFile file(Common::FileSystem::tabs());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
};

} // namespace

class tst_Tabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first selected tab is reported selected before it is reported added.
    void addReports_data()
    {
        QTest::addColumn<bool>("select");
        QTest::addColumn<QStringList>("reports");
        QTest::addColumn<QString>("selected");
        QTest::newRow("selected") << true << QStringList{"select b", "add b"} << "b";
        QTest::newRow("in the background") << false << QStringList{"add b"} << "a";
    }

    void addReports()
    {
        QFETCH(bool, select);
        Bar bar;
        bar.add(QStringLiteral("a"), 0);
        bar.bar.addTab(new TabItem(obj('b')), select);
        QTEST(bar.delegate.reports, "reports");
        QTEST(bar.selected(), "selected");
        QCOMPARE(bar.letters(), QStringLiteral("ab"));
    }

    // Each tab takes an equal share of the 960-wide strip, but never less than 200.
    void tabWidths_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("width");
        QTest::newRow("one") << "a" << 960;
        QTest::newRow("two") << "ab" << 480;
        QTest::newRow("three") << "abc" << 320;
        QTest::newRow("five: 192 is below the least") << "abcde" << 200;
    }

    void tabWidths()
    {
        QFETCH(QString, letters);
        QFETCH(int, width);
        Bar bar;
        bar.add(letters);
        for (const TabItem* tab : bar.bar.tabs())
            QCOMPARE(tab->minimumWidth(), width);
        // Closing one gives the others the room back.
        bar.bar.closeTab(bar.at(0));
        if (letters.size() == 2)
            QCOMPARE(bar.at(0)->minimumWidth(), 960);
    }

    // Closing the selected tab selects its right neighbour, else its left one, else none.
    void closeOne_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("closed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("the selected first") << "abc" << 0 << 0 << "b" << QStringList{"select b", "close a"};
        QTest::newRow("the selected middle") << "abc" << 1 << 1 << "c" << QStringList{"select c", "close b"};
        QTest::newRow("the selected last") << "abc" << 2 << 2 << "b" << QStringList{"select b", "close c"};
        QTest::newRow("one not selected") << "abc" << 2 << 0 << "c" << QStringList{"close a"};
        QTest::newRow("the only tab") << "a" << 0 << 0 << "" << QStringList{"close a"};
    }

    void closeOne()
    {
        QFETCH(QString, letters);
        QFETCH(int, selected);
        QFETCH(int, closed);
        Bar bar;
        bar.add(letters, selected);
        QPointer<TabItem> tab = bar.at(closed);
        bar.bar.closeTab(tab);
        QTEST(bar.selected(), "after");
        QTEST(bar.delegate.reports, "reports");
        QVERIFY(!bar.letters().contains(letters[closed]));
        // Its player was emptied, made for the purpose when the tab never had one.
        QVERIFY(FakePlayerView::log.contains(QStringLiteral("close ") + vid(letters[closed].toLatin1())));
        QVERIFY(!tab->select);
        QTRY_VERIFY(!tab);
    }

    // The flags mark the ends as the last addition or selection left them; the arrows follow
    // the selected tab's flags and move the selection.
    void edgeFlagsAndArrows()
    {
        Bar bar;
        bar.add(QStringLiteral("a"), 0);
        QVERIFY(!bar.at(0)->isLeftMost && !bar.at(0)->isRightMost);
        QVERIFY(bar.bar.leftButton->isEnabled() && bar.bar.rightButton->isEnabled());
        bar.bar.rightButton->click();
        QCOMPARE(bar.selected(), QStringLiteral("a"));

        bar.add(QStringLiteral("bc"));
        QVERIFY(bar.at(0)->isLeftMost && !bar.at(1)->isLeftMost && bar.at(2)->isRightMost);
        QVERIFY(!bar.bar.leftButton->isEnabled() && bar.bar.rightButton->isEnabled());
        bar.bar.rightButton->click();
        bar.bar.rightButton->click();
        QCOMPARE(bar.selected(), QStringLiteral("c"));
        QVERIFY(bar.bar.leftButton->isEnabled() && !bar.bar.rightButton->isEnabled());
        QCOMPARE(bar.delegate.reports, (QStringList{"select b", "select c"}));

        // The closed last tab leaves its neighbour marked as it was.
        bar.bar.closeTab(bar.at(2));
        QCOMPARE(bar.selected(), QStringLiteral("b"));
        QVERIFY(!bar.at(1)->isRightMost && bar.bar.rightButton->isEnabled());
        bar.delegate.reports.clear();
        bar.bar.rightButton->click();
        QVERIFY(bar.delegate.reports.isEmpty());
        bar.bar.leftButton->click();
        QCOMPARE(bar.selected(), QStringLiteral("a"));
    }

    // The several-tab closings work on the strip as it was, left to right.
    void closeMany_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("letters");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("given");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("all") << "all" << "abc" << 1 << 0 << "" << "" << QStringList{"close a", "close b", "close c"};
        QTest::newRow("others") << "other" << "abcd" << 0 << 2 << "c" << "c"
                                << QStringList{"close a", "close b", "select c", "close d"};
        QTest::newRow("others, a second tab of the video") << "other" << "abca" << 1 << 0 << "aa" << "a"
                                                           << QStringList{"select a", "close b", "close c", "select a"};
        QTest::newRow("left, the selected among them") << "left" << "abcd" << 0 << 2 << "cd" << "c"
                                                       << QStringList{"select c", "close a", "close b"};
        QTest::newRow("left, the selected kept") << "left" << "abcd" << 3 << 2 << "cd" << "d"
                                                 << QStringList{"close a", "close b"};
        QTest::newRow("left of the first") << "left" << "abc" << 0 << 0 << "abc" << "a" << QStringList();
        QTest::newRow("right, the selected among them") << "right" << "abcd" << 3 << 1 << "ab" << "b"
                                                        << QStringList{"select b", "close c", "close d"};
        QTest::newRow("right, the given selected") << "right" << "abc" << 0 << 0 << "a" << "a"
                                                   << QStringList{"close b", "close c"};
    }

    void closeMany()
    {
        QFETCH(QString, how);
        QFETCH(QString, letters);
        QFETCH(int, selected);
        QFETCH(int, given);
        Bar bar;
        bar.add(letters, selected);
        TabItem* tab = bar.at(given);
        if (how == "all")
            bar.bar.closeAllTabs();
        else if (how == "other")
            bar.bar.closeOtherTabs(tab);
        else if (how == "left")
            bar.bar.closeTabsLeft(tab);
        else
            bar.bar.closeTabsRight(tab);
        QTEST(bar.letters(), "left");
        QTEST(bar.selected(), "after");
        QTEST(bar.delegate.reports, "reports");
    }

    // Only the first tab of the video takes the page's title.
    void retitle()
    {
        Bar bar;
        bar.add(QStringLiteral("aba"));
        bar.bar.setTabTitle(vid('a'), QStringLiteral("New"));
        bar.bar.setTabTitle(vid('z'), QStringLiteral("Nobody's"));
        QCOMPARE(bar.at(0)->title, QStringLiteral("New"));
        QCOMPARE(bar.at(0)->label->text(), QStringLiteral("New"));
        QCOMPARE(bar.at(2)->title, QStringLiteral("Video a"));
        QVERIFY(bar.delegate.reports.isEmpty());
    }

    // The ends cannot close tabs beyond them; back and forward follow the tab's player.
    void tabMenuValidation_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("disabled");
        QTest::newRow("left-most") << 0 << false << false << QStringList{"closeTabsLeft", "back", "forward"};
        QTest::newRow("middle, with history") << 1 << true << true << QStringList();
        QTest::newRow("right-most, back only") << 2 << true << false << QStringList{"closeTabsRight", "forward"};
    }

    void tabMenuValidation()
    {
        QFETCH(int, tab);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        Bar bar;
        bar.add(QStringLiteral("abc"), 0);
        TabItem* item = bar.at(tab);
        auto* player = static_cast<FakePlayerView*>(item->playerView());
        player->back = back;
        player->forward = forward;
        emit item->menu->aboutToShow();
        QStringList disabled;
        for (const QAction* action : item->menu->findChildren<QAction*>())
            if (!Menu::action(action).isEmpty() && !action->isEnabled())
                disabled.append(action->objectName());
        QTEST(disabled, "disabled");
    }

    // The menu's items reach the tab's commands; the back command asks the player first.
    void tabMenuCommands()
    {
        Pane pane;
        for (char letter : {'a', 'b', 'c'})
            pane.controller->openInNewTab(video(letter));
        TabItem* middle = pane.bar()->tabs().at(1);
        auto* player = static_cast<FakePlayerView*>(middle->playerView());
        const auto trigger = [middle](const char* identifier) {
            middle->menu->findChild<QAction*>(QLatin1String(identifier))->trigger();
        };
        FakePlayerView::log.clear();
        trigger("back");
        player->back = true;
        trigger("back");
        QCOMPARE(FakePlayerView::log, QStringList{"back " + vid('b')});
        trigger("closeTabsRight");
        QCOMPARE(pane.tabCount(), 2);
        trigger("closeTab");
        QCOMPARE(pane.tabCount(), 1);
        QCOMPARE(pane.tabView->removedTabs.objs, (QList<TabObj>{obj('c'), obj('b')}));
    }

    // The open-tabs file is taken whole or not at all; only a missing file is no error.
    void sessionFile_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("content");
        QTest::addColumn<int>("restored");
        QTest::addColumn<bool>("reported");
        const QByteArray a = R"({"videoId":"aaaaaaaaaaa","channelId":"UCa","title":"Video a"})";
        const QByteArray b = R"({"videoId":"bbbbbbbbbbb","channelId":"UCb","title":"Video b"})";
        QTest::newRow("no file") << std::optional<QByteArray>() << 0 << false;
        QTest::newRow("two records") << std::optional("[" + a + "," + b + "]") << 2 << false;
        QTest::newRow("[]") << std::optional<QByteArray>("[]") << 0 << false;
        QTest::newRow("an extra member") << std::optional<QByteArray>(R"([{"videoId":"aaaaaaaaaaa","channelId":"UCa","title":"x","at":3}])")
                                         << 1 << false;
        QTest::newRow("no JSON") << std::optional<QByteArray>("[{") << 0 << true;
        QTest::newRow("not an array") << std::optional<QByteArray>(a) << 0 << true;
        QTest::newRow("a member missing")
            << std::optional("[" + a + R"(,{"videoId":"bbbbbbbbbbb","channelId":"UCb"}])") << 0 << true;
        QTest::newRow("a member not a text")
            << std::optional<QByteArray>(R"([{"videoId":12,"channelId":"UCa","title":"x"}])") << 0 << true;
        QTest::newRow("an element not an object") << std::optional("[" + a + R"(,"bbbbbbbbbbb"])") << 0 << true;
        QTest::newRow("a video id that is no id")
            << std::optional<QByteArray>(R"([{"videoId":"a/../../x?y","channelId":"UCa","title":"x"}])") << 0 << true;
        QTest::newRow("a channel id that is no id")
            << std::optional<QByteArray>(R"([{"videoId":"aaaaaaaaaaa","channelId":"UC/../a","title":"x"}])") << 0 << true;
    }

    void sessionFile()
    {
        QFETCH(std::optional<QByteArray>, content);
        QFETCH(int, restored);
        QFETCH(bool, reported);
        Pane pane;
        pane.controller->openInNewTab(video('z'));
        if (content)
            pane.writeTabs(*content);
        pane.tabView->restoreSession();
        QCOMPARE(pane.tabCount(), 1 + restored);
        QCOMPARE(pane.tabView->activeTabs.objs().size(), 1 + restored);
        QCOMPARE(pane.tabView->activeTabs.objs().first(), obj('z'));
        const QStringList lines = reportLines();
        QCOMPARE(lines.size(), reported ? 1 : 0);
        if (reported)
            QVERIFY2(lines[0].contains(QStringLiteral(" Quenlark/ActiveTabs load(): ")), qPrintable(lines[0]));
    }

    // The file keeps the compact array of the records, in the tabs' order.
    void sessionFileRoundTrip()
    {
        Pane pane;
        for (char letter : {'a', 'b', 'a'})
            pane.controller->openInNewTab(video(letter));
        pane.tabView->activeTabs.save();
        QFile file(Common::FileSystem::tabs());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        QCOMPARE(QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact), json);
        QCOMPARE(ActiveTabs::load(), (QList<TabObj>{obj('a'), obj('b'), obj('a')}));
    }

    // Each open tab has its one record, whatever other tabs show, and keeps it in step with its
    // video; closed tabs come back last closed first.
    void recordsFollowTheTabs()
    {
        Pane pane;
        for (char letter : {'a', 'b', 'a'})
            pane.controller->openInNewTab(video(letter));
        QCOMPARE(pane.tabView->activeTabs.objs(), (QList<TabObj>{obj('a'), obj('b'), obj('a')}));

        // Closing one of two tabs of a video leaves the other's record.
        pane.bar()->closeTab(pane.bar()->tabs().at(2));
        QCOMPARE(pane.tabView->activeTabs.objs(), (QList<TabObj>{obj('a'), obj('b')}));

        // The selected tab shows another video: its record follows.
        pane.controller->openInCurrentTab(video('c'));
        QCOMPARE(pane.tabView->activeTabs.objs(), (QList<TabObj>{obj('c'), obj('b')}));
        QCOMPARE(pane.shownVideo(), vid('c'));

        pane.bar()->closeTab(pane.bar()->tabs().at(1));
        pane.bar()->closeTab(pane.bar()->tabs().at(0));
        QCOMPARE(pane.tabView->removedTabs.objs, (QList<TabObj>{obj('a'), obj('b'), obj('c')}));
        pane.tabView->reopenClosedTab();
        pane.tabView->reopenClosedTab();
        QCOMPARE(pane.tabView->activeTabs.objs(), (QList<TabObj>{obj('c'), obj('b')}));
        QCOMPARE(pane.tabView->removedTabs.objs, (QList<TabObj>{obj('a')}));
    }

    // Restoring adds the saved tabs after the open ones, whose records stay; twice adds them twice.
    void restoreAppends()
    {
        Pane pane;
        pane.writeTabs(R"([{"videoId":"aaaaaaaaaaa","channelId":"UCa","title":"Video a"},)"
                       R"({"videoId":"bbbbbbbbbbb","channelId":"UCb","title":"Video b"}])");
        pane.controller->openInNewTab(video('z'));
        pane.tabView->restoreSession();
        pane.tabView->restoreSession();
        QCOMPARE(pane.tabView->activeTabs.objs(),
                 (QList<TabObj>{obj('z'), obj('a'), obj('b'), obj('a'), obj('b')}));
        QCOMPARE(pane.bar()->selectedTab->videoId, vid('z'));
        // Only the shown tab has a player.
        int players = 0;
        for (TabItem* tab : pane.bar()->tabs())
            players += tab->hasPlayerView();
        QCOMPARE(players, 1);
    }

    // With no tab selected, whatever adds a tab selects it, so that it can be reached.
    void aLoneTabIsSelected_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("reopen") << "reopen";
        QTest::newRow("new tab") << "new";
        QTest::newRow("current tab") << "current";
        QTest::newRow("restore") << "restore";
    }

    void aLoneTabIsSelected()
    {
        QFETCH(QString, how);
        Pane pane;
        pane.controller->openInNewTab(video('a'));
        pane.tabView->activeTabs.save();
        pane.bar()->closeAllTabs();
        QVERIFY(!pane.bar()->selectedTab);
        if (how == "reopen")
            pane.tabView->reopenClosedTab();
        else if (how == "new")
            pane.controller->openInNewTab(video('a'));
        else if (how == "current")
            pane.controller->openInCurrentTab(video('a'));
        else
            pane.tabView->restoreSession();
        QCOMPARE(pane.tabCount(), 1);
        QVERIFY(pane.bar()->selectedTab);
        QCOMPARE(pane.shownVideo(), vid('a'));
        QVERIFY(!pane.barShown());
    }

    // The bar shows from two tabs on; the last tab's close pauses its player and empties the pane.
    void barAndContent()
    {
        Pane pane;
        QVERIFY(!pane.barShown());
        pane.controller->openInNewTab(video('a'));
        QVERIFY(!pane.barShown());
        QCOMPARE(pane.shownVideo(), vid('a'));
        pane.controller->openInNewTab(video('b'));
        QVERIFY(pane.barShown());
        QCOMPARE(pane.shownVideo(), vid('a'));
        pane.bar()->closeTab(pane.bar()->tabs().at(1));
        QVERIFY(!pane.barShown());
        FakePlayerView::log.clear();
        pane.bar()->closeTab(pane.bar()->tabs().at(0));
        QCOMPARE(FakePlayerView::log, (QStringList{"stop " + vid('a'), "close " + vid('a')}));
        QVERIFY(!pane.tabView->currentPlayerView());
    }

    // Selecting pauses the shown player and loads the new one the first time, plays it after.
    void selectPausesAndPlaysOrLoads()
    {
        Pane pane;
        pane.controller->openInNewTab(video('a'));
        pane.controller->openInNewTab(video('b'));
        QCOMPARE(FakePlayerView::log, (QStringList{"make " + vid('a'), "load " + vid('a')}));
        FakePlayerView::log.clear();
        pane.bar()->selectNextTab();
        pane.bar()->selectPreviousTab();
        QCOMPARE(FakePlayerView::log, (QStringList{"stop " + vid('a'), "make " + vid('b'), "load " + vid('b'),
                                                   "stop " + vid('b'), "play " + vid('a')}));
        QCOMPARE(pane.shownVideo(), vid('a'));
        QCOMPARE(pane.tabView->contentView->children().size(), 2); // its layout and one player
    }

    // No video id is treated apart: a "test" id gets its player like any other.
    void noVideoIdIsSpecial()
    {
        Pane pane;
        const Data::Video test{QStringLiteral("testAAAAAAA"), QStringLiteral("UCt"), QStringLiteral("T"), {}, {}, false};
        pane.controller->openInNewTab(video('a'));
        pane.controller->openInNewTab(test);
        pane.bar()->selectNextTab();
        QCOMPARE(pane.shownVideo(), test.id);
        pane.bar()->closeTab(pane.bar()->selectedTab);
        QCOMPARE(pane.shownVideo(), vid('a'));
        QVERIFY(FakePlayerView::log.contains("close " + test.id));
    }

    // New tabs open in the background after the first, each with the sound when it is on; the
    // current tab takes the video without a sound.
    void openingVideos_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::newRow("silent") << false;
        QTest::newRow("with the sound") << true;
    }

    void openingVideos()
    {
        QFETCH(bool, sound);
        Pane pane;
        playSound = sound;
        int sounds = 0;
        const auto saved = YouTubeController::playTabOpenSound();
        YouTubeController::playTabOpenSound() = [&sounds] { ++sounds; };
        for (char letter : {'a', 'b', 'c'})
            pane.controller->openInNewTab(video(letter));
        pane.controller->openInCurrentTab(video('d'));
        YouTubeController::playTabOpenSound() = saved;
        QCOMPARE(sounds, sound ? 3 : 0);
        QCOMPARE(pane.bar()->selectedTab, pane.bar()->tabs().at(0));
        QCOMPARE(pane.bar()->selectedTab->title, QStringLiteral("Video d"));
        auto* shown = static_cast<FakePlayerView*>(pane.tabView->currentPlayerView());
        QCOMPARE(shown->videoUrl, QStringLiteral("https://www.youtube.com/watch?v=") + vid('d'));
        QCOMPARE(FakePlayerView::log.last(), "load " + vid('d'));
    }

    // The pane's background, 1 point of it left of the tabs, follows the appearance.
    void paneBackground()
    {
        Pane pane;
        layoutIfNeeded(pane.controller->view());
        QCOMPARE(pane.tabView->x(), 1);
        QCOMPARE(pane.tabView->width(), pane.controller->view()->width() - 1);
        QCOMPARE(pane.controller->view()->palette().color(QPalette::Window), Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
    }
};

QTEST_MAIN(tst_Tabs)
#include "tst_Tabs.moc"
