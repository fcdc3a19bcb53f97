/*
 * Drives a video list through its own widgets and checks what it holds and shows after reloads,
 * searches, newly found videos, banner presses and a change of colours. The list under test counts
 * reloads and searches on their way to the real code, so a test can tell which of the two ran.
 * Tests write the shared selectedChannels first and reload afterwards, because a reload takes its
 * videos from the selection of that moment. The banner slides in and out, so its place and title
 * are compared after settle, while isShown may be compared at once.
 */
#include "EditingFixture.h"
#include "VideoFixture.h"

#include "player/UpdateBanner.h"
#include "player/VideoItem.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/ImageButton.h"
#include "toolkit/Layout.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableView.h"
#include "tree/SearchView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace quenlark;
using namespace player_test;
namespace ids = tree_test::ids;

namespace {
// The list, counting what reaches it.
struct RecordingList : VideoController {
    // Also goes up when a search for the empty text turns into a reload, since that call arrives
    // here through the virtual method. Tests that reload while preparing have to allow for that
    // one or set the count back to 0.
    int reloads = 0;
    int searches = 0;
    void reloadVideos() override
    {
        // The base call after the count must stay: the tests compare the rows it loads as well as
        // the number of calls.
        ++reloads;
        VideoController::reloadVideos();
    }
    void search(const QString& text) override
    {
        ++searches;
        VideoController::search(text);
    }
};

using Shown = ShownList<RecordingList>;

// The constraint that holds the banner's top edge. Its constant is 0 with the banner shown and
// minus the banner's height with it hidden, and its animation is the slide.
Constraint* bannerTop(VideoController& list)
{
    return constraint(list.updateBanner, ConstraintKind::top);
}

// Until the banner has finished sliding.
void settle(VideoController& list)
{
    // Runs the event loop until the slide ends, for at most 2 seconds, and returns at once if
    // nothing moves. QVERIFY leaves just this helper when it fails: the test is marked as failed,
    // but its next lines still run.
    QVERIFY(QTest::qWaitFor([&] { return !bannerTop(list)->isAnimating(); }, 2000));
}

QString bannerTitle(VideoController& list)
{
    return list.updateBanner->updateButton->text();
}

// The ids in the order of the shown rows. A row without a video adds an empty string, so it shows
// up in a comparison instead of silently shortening the list.
QStringList shownIds(VideoController& list)
{
    QStringList shown;
    for (VideoItem* item : shownItems(list))
        shown.append(item->video ? item->video->id : QString());
    return shown;
}

// The text in the list's field and its search, as the field runs it after the user's pause.
void searchFor(VideoController& list, const QString& text)
{
    // The field is filled along with the search because later checks ask whether its text outlived
    // a banner or was emptied by a reload.
    list.searchView->textView->setText(text);
    list.search(text);
}

QScrollBar* scrollBar(VideoController& list)
{
    return list.tableView->tableView->verticalScrollBar();
}

// Clicks the middle of the channel label with a real mouse event, so the press takes the same way
// through the row as a user's. The video has to be among the rows shown; scrolling to it is up to
// the caller.
void pressChannelOf(VideoController& list, const QString& videoId)
{
    for (VideoItem* item : shownItems(list))
        if (item->video && item->video->id == videoId) {
            QTest::mouseClick(item->channelLabel, Qt::LeftButton, {}, item->channelLabel->rect().center());
            // Leaves the loop right after the click: it can change the selection and reload the
            // list, after which the items being walked may show other videos.
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no row shows %1").arg(videoId)));
}
} // namespace

// Qt Test runs the private slots as tests, and a slot with a partner ending in _data once for each
// row that partner adds.
class tst_VideoController : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and every data row, failed ones included. The appearance service is
    // shared by the whole process, so the dark mode set by one test would otherwise reach the
    // next.
    void cleanup()
    {
        AppearanceService::shared().setMode(AppearanceMode::system);
    }

    // The rows are the cache: one per video, in its order, with the channel's title.
    void rowsShowTheCache()
    {
        VideoProfile profile;
        Shown shown;
        VideoController& list = shown.list;
        selectedChannels = {ids::cook, ids::garden};
        // With its channel gone from the cache, a garden video still gets a row, but its channel
        // label stays empty. The loop below expects "Cooking at Home" for cook and an empty text
        // for the rest.
        list.channelCache.remove({ids::garden});
        list.reloadVideos();
        // Lets the table lay itself out before its rows are read.
        QCoreApplication::processEvents();
        QCOMPARE(list.tableView->tableView->numberOfRows(), int(list.videoCache.videos.size()));
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::cook, ids::garden}));
        const QStringList visible = shownIds(list);
        // Guards the next comparison: with no rows shown, an empty list would equal an empty
        // beginning of the cache and prove nothing.
        QVERIFY(visible.size() >= 3);
        // The window holds just the top of the list, so the shown ids are compared with as many
        // ids from the start of the cache: three rows against the first three videos.
        QCOMPARE(visible, idsOf(list.videoCache.videos).mid(0, visible.size()));
        for (VideoItem* item : shownItems(list))
            QCOMPARE(item->channelLabel->text(), item->video->channelId == ids::cook ? QStringLiteral("Cooking at Home") : QString());
        QCOMPARE(list.tableView->tableView->rectOfRow(1).height(), VideoControllerBase::rowHeight);
    }

    // Banner hidden, field emptied without a search, the selection's videos, the first row.
    void reloadOrder()
    {
        VideoProfile profile;
        Shown shown;
        RecordingList& list = shown.list;
        selectedChannels = {ids::cook, ids::garden, ids::blue};
        list.reloadVideos();
        // Builds up what the reload has to undo: a banner that has fully slid in, a list scrolled
        // to its end, and typed text whose search has not run yet.
        list.updateBanner->show(4);
        settle(list);
        scrollBar(list)->setValue(scrollBar(list)->maximum());
        // A search the user typed, still waiting for the pause.
        QTest::keyClicks(list.searchView->textView, QStringLiteral("pasta"));

        selectedChannels = {ids::blue};
        list.reloadVideos();
        // No settle before this check: isShown has to drop within the reload itself, while the
        // banner is still sliding out.
        QVERIFY(!list.updateBanner->isShown);
        QCOMPARE(list.searchView->textView->text(), QString());
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::blue}));
        QCOMPARE(scrollBar(list)->value(), 0);
        QCOMPARE(shownIds(list).value(0), fixtureIds({ids::blue}).value(0));

        // Waits 200 ms past the field's pause. A search for "pasta" that the reload had failed to
        // cancel would run in this time and raise the count from 0.
        QTest::qWait(SearchView::debounceMsecs + 200);
        settle(list);
        QCOMPARE(list.searches, 0);
        QCOMPARE(bannerTop(list)->constant(), -UpdateBanner::bannerHeight);
        QCOMPARE(bannerTitle(list), QString());
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::blue}));
    }

    void searchLeavesTheBannerAndTheField()
    {
        VideoProfile profile;
        Shown shown;
        RecordingList& list = shown.list;
        selectedChannels = {ids::cook, ids::garden};
        list.reloadVideos();
        list.updateBanner->show(2);
        searchFor(list, QStringLiteral("soup"));
        QCOMPARE(idsOf(list.videoCache.videos), QStringList{"cookSoup003"});
        QCOMPARE(shownIds(list), QStringList{"cookSoup003"});
        QVERIFY(list.updateBanner->isShown);
        QCOMPARE(list.searchView->textView->text(), QStringLiteral("soup"));
        // The one reload is the test's own; a search that finds something must not pass through
        // reloadVideos.
        QCOMPARE(list.reloads, 1);
    }

    // The empty text is exactly a reload.
    void emptySearchReloads()
    {
        VideoProfile profile;
        Shown shown;
        RecordingList& list = shown.list;
        selectedChannels = {ids::cook, ids::garden};
        list.reloadVideos();
        searchFor(list, QStringLiteral("soup"));
        list.updateBanner->show(2);
        settle(list);

        list.search(QString());
        // One reload from the preparation and one from the empty search.
        QCOMPARE(list.reloads, 2);
        QVERIFY(!list.updateBanner->isShown);
        QCOMPARE(list.searchView->textView->text(), QString());
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::cook, ids::garden}));
        // Blanks are a text.
        list.search(QStringLiteral("  "));
        QCOMPARE(list.reloads, 2);
    }

    // Found counts matter just for selected channels. If their sum is 0 nothing changes; otherwise
    // an empty list reloads, a hidden banner appears with the sum, and a shown one adds the sum to
    // its count.
    void newVideosFound_data()
    {
        QTest::addColumn<QStringList>("selection");
        QTest::addColumn<bool>("loaded");    // the list shows rows
        QTest::addColumn<int>("shownBefore"); // the banner's count when shown, 0: hidden
        QTest::addColumn<QVariantMap>("found");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<int>("count"); // 0: hidden
        QTest::newRow("unselected channels") << QStringList{ids::cook} << true << 0 << QVariantMap{{ids::blue, 2}} << 0 << 0;
        QTest::newRow("unselected channels, banner shown") << QStringList{ids::cook} << true << 3 << QVariantMap{{ids::blue, 2}} << 0 << 3;
        // The list is empty here too, yet a sum of 0 must not reload it.
        QTest::newRow("nothing new") << QStringList{ids::cook} << false << 0 << QVariantMap{{ids::cook, 0}} << 0 << 0;
        QTest::newRow("empty list reloads") << QStringList{ids::cook} << false << 0 << QVariantMap{{ids::cook, 2}} << 1 << 0;
        // 2 for cook and 3 for garden make 5; the 4 of blue are left out because blue is not
        // selected.
        QTest::newRow("hidden banner shows the sum")
            << QStringList{ids::cook, ids::garden} << true << 0 << QVariantMap{{ids::cook, 2}, {ids::garden, 3}, {ids::blue, 4}} << 0 << 5;
        // The banner already says 4, and 2 + 3 come on top: 9.
        QTest::newRow("shown banner adds") << QStringList{ids::cook, ids::garden} << true << 4
                                           << QVariantMap{{ids::cook, 2}, {ids::garden, 3}} << 0 << 9;
        // Walking the selection and adding up would count cook twice and give 4 instead of 2.
        QTest::newRow("an id twice in the selection counts once")
            << QStringList{ids::cook, ids::cook} << true << 0 << QVariantMap{{ids::cook, 2}} << 0 << 2;
    }

    void newVideosFound()
    {
        QFETCH(QStringList, selection);
        QFETCH(bool, loaded);
        QFETCH(int, shownBefore);
        QFETCH(QVariantMap, found);
        QFETCH(int, reloads);
        QFETCH(int, count);
        VideoProfile profile;
        Shown shown;
        RecordingList& list = shown.list;
        selectedChannels = selection;
        // A loaded list is also searched, so that its rows differ from what a reload would bring
        // and an unwanted reload shows in the comparison with the saved videos.
        if (loaded) {
            list.reloadVideos();
            searchFor(list, QStringLiteral("pasta"));
        } else {
            list.searchView->textView->setText(QStringLiteral("nothing"));
        }
        if (shownBefore)
            list.updateBanner->show(shownBefore);
        const QList<Data::Video> before = list.videoCache.videos;
        // Drops the reload made while preparing, so that the count covers newVideosFound alone.
        list.reloads = 0;

        QHash<QString, int> idCount;
        for (auto entry = found.cbegin(); entry != found.cend(); ++entry)
            idCount.insert(entry.key(), entry.value().toInt());
        list.newVideosFound(idCount);
        settle(list);
        QCOMPARE(list.reloads, reloads);
        QCOMPARE(list.updateBanner->isShown, count > 0);
        // The count is compared just for a shown banner, since a closed one keeps its old number.
        if (count > 0) {
            QCOMPARE(list.updateBanner->videoCount, count);
            QCOMPARE(bannerTitle(list), UpdateBanner::title(count));
        }
        if (reloads) {
            QCOMPARE(idsOf(list.videoCache.videos), fixtureIds(selection));
            QCOMPARE(list.searchView->textView->text(), QString());
        } else {
            // A search shown stays shown.
            QCOMPARE(list.videoCache.videos, before);
        }
    }

    // A step is a word and a number, carried out in order. The word "now" after a step means that
    // the next one follows without waiting for the slide.
    void banner_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("isShown");
        QTest::addColumn<int>("count");
        QTest::newRow("before any") << QStringList{} << "Load new videos..." << false << 0;
        QTest::newRow("one") << QStringList{"show 1"} << "Load new video: 1" << true << 1;
        // Zero takes the plural, as five does; 1 alone has the singular title.
        QTest::newRow("none") << QStringList{"show 0"} << "Load new videos: 0" << true << 0;
        QTest::newRow("five") << QStringList{"show 5"} << "Load new videos: 5" << true << 5;
        QTest::newRow("one and two more") << QStringList{"show 1", "add 2"} << "Load new videos: 3" << true << 3;
        // Closing empties the title but leaves the count at 3; the next show replaces it, as the
        // row below expects 2 and not 5.
        QTest::newRow("closed") << QStringList{"show 3", "close"} << "" << false << 3;
        QTest::newRow("closed, shown anew") << QStringList{"show 3", "close", "show 2"} << "Load new videos: 2" << true << 2;
        // The second show arrives during the slide out. The end of that first slide must then
        // neither clear the new title nor leave the banner hidden.
        QTest::newRow("shown again while sliding out") << QStringList{"show 3", "close now", "show 2"} << "Load new videos: 2" << true << 2;
        QTest::newRow("pressed") << QStringList{"show 3", "press"} << "" << false << 3;
    }

    void banner()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, title);
        QFETCH(bool, isShown);
        QFETCH(int, count);
        VideoProfile profile;
        Shown shown;
        RecordingList& list = shown.list;
        UpdateBanner* banner = list.updateBanner;
        for (const QString& step : steps) {
            // Takes what follows the first blank: "show 3" gives 3. "close now" and "press" give
            // 0, which their branches do not use.
            const int number = step.section(' ', 1).toInt();
            if (step.startsWith(QLatin1String("show")))
                banner->show(number);
            else if (step.startsWith(QLatin1String("add")))
                banner->add(number);
            else if (step.startsWith(QLatin1String("close")))
                QTest::mouseClick(banner->closeButton, Qt::LeftButton);
            else
                QTest::mouseClick(banner->updateButton, Qt::LeftButton);
            if (!step.endsWith(QLatin1String("now")))
                settle(list);
        }
        settle(list);
        QCOMPARE(bannerTitle(list), title);
        QCOMPARE(banner->isShown, isShown);
        QCOMPARE(banner->videoCount, count);
        QCOMPARE(bannerTop(list)->constant(), isShown ? 0.0 : -UpdateBanner::bannerHeight);
        // The bool becomes the expected number: 1 reload if the steps contain a press, 0 if the
        // banner was merely shown, added to or closed.
        QCOMPARE(list.reloads, int(steps.contains(QStringLiteral("press"))));
        // Shown, the banner pushes the rows down by its height.
        QCOMPARE(list.tableView->y(), list.searchView->height() + (isShown ? UpdateBanner::bannerHeight : 0));
    }

    // A banner that belongs to no list keeps the count it is given, but it does not become shown,
    // and neither show nor hideBanner touches its first title.
    void bannerWithoutAPlace()
    {
        UpdateBanner banner;
        banner.show(3);
        QCOMPARE(banner.videoCount, 3);
        QVERIFY(!banner.isShown);
        QCOMPARE(banner.updateButton->text(), QStringLiteral("Load new videos..."));
        banner.hideBanner();
        QCOMPARE(banner.updateButton->text(), QStringLiteral("Load new videos..."));
    }

    // A row's channel is selected in the tree of the layout, and the list then shows its videos.
    void revealChannel_data()
    {
        QTest::addColumn<int>("layout");
        QTest::newRow("two columns") << int(WindowLayout::double_);
        QTest::newRow("three columns") << int(WindowLayout::triple);
    }

    // Starts with two channels selected, so that the press visibly narrows the selection to the
    // pressed row's channel. The list sits in a whole window layout because the press has to
    // travel to the tree and come back as a new selection.
    void revealChannel()
    {
        QFETCH(int, layout);
        VideoProfile profile;
        RecordingList list;
        tree_test::Layout shown(WindowLayout(layout), {900, 900}, &list);
        selectedChannels = {ids::blue, ids::cook};
        list.reloadVideos();
        pressChannelOf(list, QStringLiteral("blueLive002"));
        QCOMPARE(selectedChannels, QStringList{ids::blue});
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::blue}));
        // With two columns one tree holds folders and channels together. With three, the press has
        // to select in two trees: the folder jazz in the first and the channel blue in the second.
        if (shown.mixed) {
            QCOMPARE(tree_test::selectedRowIds(shown.mixed->outlineView->outlineView), QStringList{ids::blue});
        } else {
            QCOMPARE(tree_test::selectedRowIds(shown.folders->outlineView->outlineView), QStringList{ids::jazz});
            QCOMPARE(tree_test::selectedRowIds(shown.channels->outlineView->outlineView), QStringList{ids::blue});
        }
    }

    // The list's own field puts no outline into search mode: the tree still reveals in full.
    void searchInTheListLeavesTheTreeAlone()
    {
        VideoProfile profile;
        RecordingList list;
        tree_test::Layout shown(WindowLayout::double_, {640, 900}, &list);
        selectedChannels = {ids::blue, ids::cook};
        list.reloadVideos();
        list.searchView->textView->setText(QStringLiteral("a"));
        // Goes through the search view and not straight to the list, so that the view's own
        // searching flag is set as well. The list still receives the text once.
        list.searchView->search(QStringLiteral("a"));
        QVERIFY(list.searchView->searching);
        QVERIFY(!shown.mixed->isSearching());
        QCOMPARE(list.searches, 1);

        pressChannelOf(list, QStringLiteral("blueLive002"));
        QCOMPARE(tree_test::selectedRowIds(shown.mixed->outlineView->outlineView), QStringList{ids::blue});
        QCOMPARE(idsOf(list.videoCache.videos), fixtureIds({ids::blue}));
    }

    // The rows on screen take the new colours at once, and rows reused later wear them too.
    void appearanceChange()
    {
        VideoProfile profile;
        // Starts from light explicitly, so that the switch to dark is a real change whatever the
        // system uses.
        AppearanceService::shared().setMode(AppearanceMode::light);
        Shown shown({320, 600});
        VideoController& list = shown.list;
        selectedChannels = {ids::cook, ids::garden, ids::blue, ids::piano};
        list.reloadVideos();
        QCoreApplication::processEvents();

        AppearanceService::shared().setMode(AppearanceMode::dark);
        // The mode is set before the notice goes out, so that widgets choosing their colours on
        // the notice find the new one.
        AppearanceChangeable::notifyAll();
        QCOMPARE(list.tableView->tableView->backgroundColor(), Colors::backgroundDark());
        QCOMPARE(list.searchView->palette().color(QPalette::Window), Colors::backgroundDark());
        QCOMPARE(list.updateBanner->palette().color(QPalette::Window), Colors::backgroundDark());
        // The first pass checks the rows that were on screen during the change, the next two the
        // rows filled after scrolling on by a page. At the end of the list the scroll bar stops at
        // its maximum.
        for (int page = 0; page < 3; ++page) {
            for (VideoItem* item : shownItems(list)) {
                QCOMPARE(item->titleLabel->palette().color(QPalette::WindowText), Colors::videoTitleDark());
                QCOMPARE(item->channelLabel->palette().color(QPalette::WindowText), Colors::videoDetailDark());
                QCOMPARE(item->publishedLabel->palette().color(QPalette::WindowText), Colors::videoDetailDark());
            }
            scrollBar(list)->setValue(scrollBar(list)->value() + scrollBar(list)->pageStep());
            QCoreApplication::processEvents();
        }
    }
};

QTEST_MAIN(tst_VideoController)
#include "tst_VideoController.moc"
