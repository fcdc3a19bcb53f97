/*
 * Works the controls of the settings panes and checks what reaches the store, the main window, the
 * timer, the badge, the disk and the clipboard. init() sets up a new profile, the defaults and a
 * channel activity that only counts its scans. load() then builds one pane in a new column; panes
 * read their settings at that moment, so starting values, fakes and files are put in place before
 * it. Helpers find boxes by their text and read stored values back in the type the test wrote.
 * cleanup() drops the column first, then resets the shared services, and lets the profile go last.
 */
#include <QtTest>

#include "CountingControllers.h"
#include "EditingFixture.h"
#include "TreeFixture.h"

#include "core/ChannelActivity.h"
#include "core/NotificationManager.h"
#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "settings/AppearanceSettings.h"
#include "settings/CacheSettings.h"
#include "settings/ChannelSettings.h"
#include "settings/DataSettings.h"
#include "settings/DownloadSettings.h"
#include "settings/InterfaceSettings.h"
#include "settings/NotificationSettings.h"
#include "settings/SettingsPaneController.h"
#include "settings/VideoSettings.h"
#include "shared/Settings.h"
#include "toolkit/Appearance.h"
#include "toolkit/Layout.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"
#include "tree/NodeItemBase.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Store.h>
#include <common/Views.h>
#include <data/Schema.h>

#include <QClipboard>
#include <QPushButton>

using namespace quenlark;
using namespace tree_test;

namespace {

// An activity whose scans read nothing and are counted.
class CountingActivity : public ChannelActivity {
public:
    // Static, so that tests can read it without holding the instance made by the container's
    // factory, and atomic, so that a scan on another thread may raise it while a test reads.
    // init() sets it back to 0.
    static inline std::atomic<int> scans = 0;
protected:
    QHash<QString, QDateTime> readNewest() override
    {
        ++scans;
        return {};
    }
};

// Answers the permission request as the test chose and records the badge.
class FakeCenter : public UserNotificationCenter {
public:
    explicit FakeCenter(bool granted) : granted(granted) {}
    // Reports notifications as enabled whatever "granted" says, so that the rows differ only in
    // the answer to requestAuthorization().
    void getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler) override
    {
        completionHandler(NotificationSettings{NotificationSetting::enabled});
    }
    // Appends instead of overwriting: a list holding one 0 means the badge was set to 0, an empty
    // list means it was never touched.
    void setBadgeCount(qint64 count) override { badge.append(count); }
    // The answer is given before this call returns, which is why
    // notificationsBoxRecordsPermission() can compare the setting right after a click.
    void requestAuthorization(std::function<void(bool)> completionHandler) override
    {
        ++requests;
        completionHandler(granted);
    }
    // Left writable so that a test can change the answer between two clicks on the same pane.
    bool granted;
    int requests = 0;
    QList<qint64> badge;
};

// Has to run before load(), since a pane does not pick up values stored behind its back later.
void store(const QVariantMap& values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        Common::Store::setValue(it.key(), it.value());
}

// The stored values of the keys, compared as the test wrote them.
QVariantMap stored(const QVariantMap& expected)
{
    QVariantMap values;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QVariant value = Common::Store::value(it.key());
        // Brings the value to the type the test expects, so that a store handing back the text
        // "true" still compares equal to the bool true.
        value.convert(it.value().metaType());
        values.insert(it.key(), value);
    }
    return values;
}

// Qt reads a single "&" in a button's text as a shortcut mark, so a visible one is written "&&".
// Undoing that lets a row name "Show all videos (watched & unwatched)" as the user sees it. Gives
// null when no box has the text.
NSCheckBox* box(SettingsPaneBase* pane, const QString& text)
{
    for (auto* box : pane->view()->findChildren<NSCheckBox*>())
        if (box->text().replace(QLatin1String("&&"), QLatin1String("&")) == text)
            return box;
    return nullptr;
}

// The texts come in the order findChildren() meets the boxes, and the lists are compared in order.
// The expected lists of the rows therefore have to name the boxes in that same order, not in the
// order they were clicked.
QStringList ticked(SettingsPaneBase* pane)
{
    QStringList texts;
    for (auto* box : pane->view()->findChildren<NSCheckBox*>())
        if (box->isChecked())
            texts.append(box->text().replace(QLatin1String("&&"), QLatin1String("&")));
    return texts;
}

// Creates the folder and its parents when needed and fills the file with exactly the given number
// of bytes. The returned path lets a test check later whether the file survived.
QString cacheFile(const QString& folder, const QString& name, int bytes)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(bytes, 'x'));
    return file.fileName();
}

// The switch, caption and slider of the duration or the activity pane.
struct SliderBlock {
    NSCheckBox* toggle;
    NSLabel* caption;
    QSlider* slider;
};

// A pane that is not a DownloadSettings is taken for a ChannelSettings without a check, so only
// the download and subscription panes may be passed.
SliderBlock sliderBlock(SettingsPaneBase* pane)
{
    if (auto* download = qobject_cast<DownloadSettings*>(pane))
        return {download->filterToggle, download->filterLabel, download->filterSlider};
    auto* channels = static_cast<ChannelSettings*>(pane);
    return {channels->ativityToggle, channels->activityLabel, channels->activitySlider};
}

// Decimal units with two places: 8000 bytes become "8.00 kB" in an English locale. The locale is
// the default one, so the separator varies with the machine.
QString sizeText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 2, QLocale::DataSizeSIFormat);
}

} // namespace

// Lets the enum be a column type in the data tables. The macro has to stand at global scope,
// outside any namespace.
Q_DECLARE_METATYPE(quenlark::Settings)

class tst_SettingsPanes : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProfile> _profile;
    // Replaced by every load(). A test that loads a second pane stops using the pointer from the
    // first, or fetches it anew.
    std::unique_ptr<SettingsPaneController> _column;

    SettingsPaneBase* load(Settings id)
    {
        _column = std::make_unique<SettingsPaneController>();
        SettingsPaneBase* pane = _column->pane(id);
        // Called for its effect only: it makes the pane build its controls, so that tests can
        // click the members directly.
        pane->view();
        return pane;
    }

private slots:
    void init()
    {
        _profile = std::make_unique<TempProfile>();
        registerDefaultSettings();
        Common::Container::registerType<ServiceTimer>();
        CountingActivity::scans = 0;
        // The factory puts the counting type behind the ChannelActivity interface, so a refresh
        // started by a pane ends up in CountingActivity::scans.
        Common::Container::registerType<ChannelActivity>([] { return std::make_shared<CountingActivity>(); });
    }

    void cleanup()
    {
        // The column goes before the registry, the notification center and the profile are taken
        // away, so no pane is left over them.
        _column.reset();
        QTest::qWait(50); // lets a started activity refresh end
        Common::Views::clear();
        NotificationManager::setCenter(nullptr);
        // This flag and the appearance mode below are shared by the whole process and would carry
        // over into the next test; appearanceApplies() ends in the dark look, for instance.
        quenlark::Services::downloadInProgress = false;
        AppearanceService::shared().setMode(AppearanceMode::light);
        _profile.reset();
    }

    void clickStoresSettings_data()
    {
        QTest::addColumn<Settings>("pane");
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<QVariantMap>("after");
        QTest::addColumn<QStringList>("tickedAfter");

        const auto s = [](const char* text) { return QString::fromLatin1(text); };
        // A row gives the values stored before loading, the box to click, the values expected in
        // the store and all boxes ticked afterwards. In the appearance rows 0 is system, 1 is dark
        // and 2 is light.
        QTest::newRow("dark while light") << Settings::appearance << QVariantMap{{"appearance", 2}} << s("Dark appearance")
                                          << QVariantMap{{"appearance", 1}} << QStringList{s("Dark appearance")};
        QTest::newRow("dark again") << Settings::appearance << QVariantMap{{"appearance", 1}} << s("Dark appearance")
                                    << QVariantMap{{"appearance", 1}} << QStringList{s("Dark appearance")};
        QTest::newRow("system while dark") << Settings::appearance << QVariantMap{{"appearance", 1}} << s("System appearance")
                                           << QVariantMap{{"appearance", 0}} << QStringList{s("System appearance")};
        QTest::newRow("light again keeps it")
            << Settings::appearance << QVariantMap{{"appearance", 2}} << s("Light appearance") << QVariantMap{{"appearance", 2}}
            << QStringList{s("Light appearance")};
        // An empty "before" map starts from the registered defaults, so the expected ticks pin
        // those as well: with the toolbar off, the other three boxes must still be on.
        QTest::newRow("toolbar off") << Settings::interface << QVariantMap{} << s("Show main window toolbar")
                                     << QVariantMap{{"showToolbar", false}}
                                     << QStringList{s("Double window layout"), s("Show main window footer"), s("Show service progress bar")};
        QTest::newRow("progress off") << Settings::interface << QVariantMap{} << s("Show service progress bar")
                                      << QVariantMap{{"showProgress", false}}
                                      << QStringList{s("Double window layout"), s("Show main window toolbar"), s("Show main window footer")};
        QTest::newRow("zoomed") << Settings::startup << QVariantMap{} << s("Show window in zoomed state")
                                << QVariantMap{{"startupPosition", 1}}
                                << QStringList{s("Show window in zoomed state"), s("Automatically start downloading new videos")};
        QTest::newRow("zoomed again") << Settings::startup << QVariantMap{{"startupPosition", 1}} << s("Show window in zoomed state")
                                      << QVariantMap{{"startupPosition", 1}}
                                      << QStringList{s("Show window in zoomed state"), s("Automatically start downloading new videos")};
        QTest::newRow("center again") << Settings::startup << QVariantMap{} << s("Show window in the center of the screen")
                                      << QVariantMap{{"startupPosition", 0}}
                                      << QStringList{s("Show window in the center of the screen"), s("Automatically start downloading new videos")};
        // Asking and marking automatically exclude each other: ticking the second has to store
        // false for the first as well, and both keys are checked.
        QTest::newRow("auto mark unticks ask")
            << Settings::startup << QVariantMap{{"askMarkWatchedStartup", true}} << s("Automatically mark all videos as watched")
            << QVariantMap{{"askMarkWatchedStartup", false}, {"autoMarkWatchedStartup", true}}
            << QStringList{s("Show window in the center of the screen"), s("Automatically mark all videos as watched"),
                           s("Automatically start downloading new videos")};
        // The exclusion does not work in reverse. Unticking "ask" leaves both keys false and must
        // not switch on automatic marking.
        QTest::newRow("ask off only stores false")
            << Settings::startup << QVariantMap{{"askMarkWatchedStartup", true}} << s("Ask to mark all videos as watched")
            << QVariantMap{{"askMarkWatchedStartup", false}, {"autoMarkWatchedStartup", false}}
            << QStringList{s("Show window in the center of the screen"), s("Automatically start downloading new videos")};
        QTest::newRow("auto start off") << Settings::startup << QVariantMap{} << s("Automatically start downloading new videos")
                                        << QVariantMap{{"autoStartupDownload", false}}
                                        << QStringList{s("Show window in the center of the screen")};
        // The periodic download box is on by default and so belongs in the list. Its 15 minutes
        // are the interval of 900 seconds that periodicDownloadSwitchesTimer() checks.
        QTest::newRow("filter on") << Settings::download << QVariantMap{} << s("Filter video download by duration")
                                   << QVariantMap{{"durationFilter", true}}
                                   << QStringList{s("Download new videos every 15 minutes"), s("Filter video download by duration")};
        // The two keys that were not clicked are listed too, to show that switching one player
        // option off leaves the others on.
        QTest::newRow("forbid autoplay off") << Settings::player << QVariantMap{} << s("Forbid autoplay")
                                             << QVariantMap{{"forbidAutoplay", false}, {"forceCinema", true}, {"autoStop", true}}
                                             << QStringList{s("Force cinema mode"), s("Auto start/stop")};
        QTest::newRow("cinema off") << Settings::player << QVariantMap{} << s("Force cinema mode")
                                    << QVariantMap{{"forceCinema", false}} << QStringList{s("Forbid autoplay"), s("Auto start/stop")};
        QTest::newRow("auto stop off") << Settings::player << QVariantMap{} << s("Auto start/stop") << QVariantMap{{"autoStop", false}}
                                       << QStringList{s("Force cinema mode"), s("Forbid autoplay")};
        QTest::newRow("sound on") << Settings::player << QVariantMap{} << s("Play tab opening sound") << QVariantMap{{"playSound", true}}
                                  << QStringList{s("Force cinema mode"), s("Forbid autoplay"), s("Auto start/stop"), s("Play tab opening sound")};
        QTest::newRow("categories below") << Settings::folders << QVariantMap{} << s("Show category below subscriptions")
                                          << QVariantMap{{"folderPosition", 1}} << QStringList{s("Show category below subscriptions")};
        QTest::newRow("categories above again")
            << Settings::folders << QVariantMap{} << s("Show category above subscriptions") << QVariantMap{{"folderPosition", 0}}
            << QStringList{s("Show category above subscriptions")};
        QTest::newRow("unwatched videos") << Settings::videos << QVariantMap{} << s("Show only unwatched videos")
                                          << QVariantMap{{"videoListMode", 1}} << QStringList{s("Show only unwatched videos")};
        QTest::newRow("all videos again") << Settings::videos << QVariantMap{} << s("Show all videos (watched & unwatched)")
                                          << QVariantMap{{"videoListMode", 0}} << QStringList{s("Show all videos (watched & unwatched)")};
        QTest::newRow("sort by date") << Settings::subscription << QVariantMap{} << s("Sort subscriptions by date")
                                      << QVariantMap{{"channelSort", 1}} << QStringList{s("Sort subscriptions by date")};
        QTest::newRow("sort by title again")
            << Settings::subscription << QVariantMap{} << s("Sort subscriptions by title") << QVariantMap{{"channelSort", 0}}
            << QStringList{s("Sort subscriptions by title")};
        QTest::newRow("activity on") << Settings::subscription << QVariantMap{} << s("Show subscriptions activity indicator")
                                     << QVariantMap{{"showChannelActivity", true}}
                                     << QStringList{s("Sort subscriptions by title"), s("Show subscriptions activity indicator")};
        // The two meta searches are independent: each of these rows switches one off and expects
        // the other to stay true.
        QTest::newRow("channel meta off") << Settings::search << QVariantMap{} << s("Enable subscriptions meta search")
                                          << QVariantMap{{"channelMetaSearch", false}, {"videoMetaSearch", true}}
                                          << QStringList{s("Enable video meta search")};
        QTest::newRow("video meta off") << Settings::search << QVariantMap{} << s("Enable video meta search")
                                        << QVariantMap{{"channelMetaSearch", true}, {"videoMetaSearch", false}}
                                        << QStringList{s("Enable subscriptions meta search")};
    }

    // Each pane reads its settings at load; a click writes at once. A pair box clicked while
    // ticked stays ticked and writes nothing.
    void clickStoresSettings()
    {
        QFETCH(Settings, pane);
        QFETCH(QVariantMap, before);
        QFETCH(QString, clicked);
        QFETCH(QVariantMap, after);
        QFETCH(QStringList, tickedAfter);
        store(before);
        SettingsPaneBase* loaded = load(pane);
        NSCheckBox* target = box(loaded, clicked);
        // A text in a row that matches no box fails here instead of crashing at the click on a
        // null pointer.
        QVERIFY(target);

        target->click();
        // Compared with no wait, so the write has to happen inside the click itself.
        QCOMPARE(stored(after), after);
        QCOMPARE(ticked(loaded), tickedAfter);
    }

    void appearanceApplies()
    {
        // load() hands back the base type and this cast is not checked, so the identifier passed
        // and the class named must belong together. The same holds for the other tests that cast.
        auto* pane = static_cast<AppearanceSettings*>(load(Settings::appearance));
        AppearanceService& look = AppearanceService::shared();
        pane->darkButton->click();
        QVERIFY(look.isDark());
        pane->lightButton->click();
        QVERIFY(!look.isDark());
        // "System" fixes the desktop's look of the moment; a later switch is not followed.
        look.setSystemDark(true);
        pane->systemButton->click();
        QVERIFY(look.isDark());
        look.setSystemDark(false);
        QVERIFY(look.isDark());
    }

    void interfaceReachesMainWindow()
    {
        CountingMain main;
        // The pane holds no pointer to the main window; it is reached through the registry, so it
        // is registered before the first click.
        Common::Views::registerObject(&main);
        auto* pane = static_cast<InterfaceSettings*>(load(Settings::interface));

        // The double layout is the default. A click on the ticked box must neither switch the
        // window nor untick the box.
        pane->doubleLayout->click(); // already ticked
        QCOMPARE(main.switches, 0);
        QVERIFY(pane->doubleLayout->isChecked());
        // The two layout boxes form a pair: ticking this one unticks the other, stores the triple
        // layout and switches the window exactly once.
        pane->tripleLayout->click();
        QCOMPARE(main.switches, 1);
        QCOMPARE(windowLayout, WindowLayout::triple);
        QVERIFY(!pane->doubleLayout->isChecked());

        pane->showToolbar->click();
        QCOMPARE(main.toolbars, 1);
        // The progress box depends on the footer box: with the footer off it cannot be used, and
        // the next click on the footer box gives it back.
        pane->showFooter->click();
        QCOMPARE(main.footers, 1);
        QVERIFY(!pane->showProgress->isEnabled());
        pane->showFooter->click();
        QVERIFY(pane->showProgress->isEnabled());
    }

    void progressStripOnlyDuringManualDownload()
    {
        ProgressController progress;
        QWidget holder;
        progress.view()->setParent(&holder);
        pinHeight(progress.view(), 4);
        auto* pane = static_cast<InterfaceSettings*>(load(Settings::interface));

        // The setting goes off here but the strip stays as it was, since no download runs that
        // would make the pane touch it.
        pane->showProgress->click(); // off, no download
        QVERIFY(progress.isShown());
        quenlark::Services::downloadInProgress = true;
        // The setting is off after the click above, so this one only turns it on again. The next
        // is the off click during a download that has to hide the strip, and the last brings it
        // back.
        pane->showProgress->click(); // on
        pane->showProgress->click(); // off
        QVERIFY(!progress.isShown());
        pane->showProgress->click();
        QVERIFY(progress.isShown());
    }

    void periodicDownloadSwitchesTimer()
    {
        auto* pane = static_cast<DownloadSettings*>(load(Settings::download));
        auto& timer = Common::Container::resolve<ServiceTimer>();
        timer.restart();
        // A QPointer turns null when its timer is deleted. The test can therefore look at the old
        // timer later, whether it has been deleted or only stopped.
        QPointer<QTimer> first = timer.timer;
        QVERIFY(first);

        pane->downloadPeriodically->click(); // off
        QVERIFY(!timer.timer);
        // Accepts both outcomes, a deleted timer and one that is stopped but not yet deleted; what
        // matters is that it no longer fires.
        QVERIFY(!first || !first->isActive());
        QCOMPARE(downloadPeriodically, false);
        pane->downloadPeriodically->click(); // on: a new timer from now
        QVERIFY(timer.timer);
        QVERIFY(timer.timer != first);
        QVERIFY(timer.timer->isActive());
        // QTimer counts in milliseconds: 900 seconds times 1000 is 900000, a quarter of an hour.
        QCOMPARE(timer.timer->interval(), 900 * 1000);
        // Ends the timer that the last click started, so that it does not run on past this test.
        timer.invalidate();
    }

    void slidersSnapAndLabel_data()
    {
        QTest::addColumn<Settings>("pane");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("labelAtLoad");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("snapped");
        QTest::addColumn<QString>("label");
        // The filter rows fit stops 30 seconds apart: 100 lies 10 from 90 and 20 from 120 and goes
        // to 90, while 110 goes to 120. A move to 400 ends at the right end, 300.
        QTest::newRow("filter default") << Settings::download << 90 << "Do not download videos shorter than 90 seconds" << 100
                                        << 90 << "Do not download videos shorter than 90 seconds";
        QTest::newRow("filter right end") << Settings::download << 90 << "Do not download videos shorter than 90 seconds" << 400
                                          << 300 << "Do not download videos shorter than 300 seconds";
        QTest::newRow("filter between ticks") << Settings::download << 60 << "Do not download videos shorter than 60 seconds"
                                              << 110 << 120 << "Do not download videos shorter than 120 seconds";
        // The activity rows fit stops 3 months apart: 10 is 1 from 9 and 2 from 12, so it goes to
        // 9, and 23 goes to 24 in the same way.
        QTest::newRow("activity default") << Settings::subscription << 3
                                          << "Mark subscriptions that have been inactive for more than 3 months" << 10 << 9
                                          << "Mark subscriptions that have been inactive for more than 9 months";
        QTest::newRow("activity top") << Settings::subscription << 3
                                      << "Mark subscriptions that have been inactive for more than 3 months" << 23 << 24
                                      << "Mark subscriptions that have been inactive for more than 24 months";
    }

    void slidersSnapAndLabel()
    {
        QFETCH(Settings, pane);
        QFETCH(int, stored);
        QFETCH(QString, labelAtLoad);
        QFETCH(int, moved);
        QFETCH(int, snapped);
        QFETCH(QString, label);
        const bool filter = pane == Settings::download;
        // Both settings have the same type, so this binds to the setting itself and not to a copy.
        // The assignment below then writes to the store, and it has to come before load() for the
        // label to show it.
        const Common::StoreValue<int>& setting = filter ? durationFilterSeconds : channelActivityValue;
        setting = stored;
        const auto [toggle, text, slider] = sliderBlock(load(pane));
        QCOMPARE(text->text(), labelAtLoad);
        // Off: the label at half strength and the slider unusable.
        QCOMPARE(alphaValue(text), 0.5);
        QVERIFY(!slider->isEnabled());

        // A disabled slider refuses the mouse and keys but still takes setValue(). The test moves
        // it while the switch is off, and position, stored value and label must all follow.
        slider->setValue(moved);
        // The slider has to be on its stop by the time setValue() returns, as nothing here waits
        // for it.
        QCOMPARE(slider->value(), snapped);
        QCOMPARE(int(setting), snapped);
        QCOMPARE(text->text(), label);
        // One scan or more is enough here; activityToggleShowsDots() is the test that fixes the
        // exact number.
        if (!filter)
            QTRY_VERIFY(CountingActivity::scans > 0); // the threshold change starts a refresh
    }

    void sliderCaptionsReadLikeTheBoxes_data()
    {
        QTest::addColumn<Settings>("pane");
        QTest::newRow("duration") << Settings::download;
        QTest::newRow("activity") << Settings::subscription;
    }

    // The caption is in the desktop's standard label font, as large as the boxes' text.
    void sliderCaptionsReadLikeTheBoxes()
    {
        QFETCH(Settings, pane);
        SettingsPaneBase* loaded = load(pane);
        const auto [toggle, caption, slider] = sliderBlock(loaded);
        // QFontInfo gives the size really used on screen, so the two compare even if one font was
        // set in points and the other in pixels.
        QCOMPARE(QFontInfo(caption->font()).pixelSize(), QFontInfo(toggle->font()).pixelSize());
        QCOMPARE(caption->font().weight(), QFont::Normal);
        // Both lines fit the room the layout gives them.
        layoutIfNeeded(loaded->view());
        // heightForWidth() tells how tall the wrapped text is at the width the label got. That
        // width is only meaningful once the layout has run, hence the call before it.
        QVERIFY(caption->height() >= caption->heightForWidth(caption->width()));
    }

    // Label and slider change together in both directions: full strength and usable when ticked,
    // half strength and unusable when not.
    void filterToggleEnablesSlider()
    {
        auto* pane = static_cast<DownloadSettings*>(load(Settings::download));
        pane->filterToggle->click();
        QCOMPARE(alphaValue(pane->filterLabel), 1.0);
        QVERIFY(pane->filterSlider->isEnabled());
        pane->filterToggle->click();
        QCOMPARE(alphaValue(pane->filterLabel), 0.5);
        QVERIFY(!pane->filterSlider->isEnabled());
    }

    void sortAndModeReloadAndRefreshFooter()
    {
        CountingMixed mixed;
        CountingChannels channels;
        CountingVideos videos;
        CountingFooter footer;
        for (QObject* object : std::initializer_list<QObject*>{&mixed, &channels, &videos, &footer})
            Common::Views::registerObject(object);
        auto* subscriptions = static_cast<ChannelSettings*>(load(Settings::subscription));
        subscriptions->sortTitle->click(); // already on
        // The counters only go up, so a sum of 0 proves that each of the three is 0.
        QCOMPARE(mixed.reloads + channels.reloads + footer.updates, 0);
        subscriptions->sortDate->click();
        QCOMPARE(mixed.reloads, 1);
        QCOMPARE(channels.reloads, 1);
        QCOMPARE(footer.updates, 1); // the option would name the wrong order otherwise

        auto* list = static_cast<VideoSettings*>(load(Settings::videos));
        list->showAll->click(); // already on
        QCOMPARE(videos.reloads, 0);
        list->showUnwatched->click();
        QCOMPARE(videos.reloads, 1);
        // The footer's count carries over from the sort click above: 1 from there and 1 from the
        // change of the list mode make 2.
        QCOMPARE(footer.updates, 2);
    }

    void activityToggleShowsDots()
    {
        TreeProfile tree;
        // Set up once more after TreeProfile and before the layout and the pane exist, so that
        // both work with the defaults and the counting activity.
        registerDefaultSettings();
        Common::Container::registerType<ChannelActivity>([] { return std::make_shared<CountingActivity>(); });
        Layout layout(WindowLayout::double_);
        // Opens the folder so that rows inside it count as visible; visibleItems() is all the
        // loops below look at.
        expand(layout.mixedOutline(), {ids::music});
        auto* pane = static_cast<ChannelSettings*>(load(Settings::subscription));
        // Asks the helper again on each call, so that the checks after a toggle never run over a
        // list fetched before it.
        const auto items = [&] { return layout.mixed->helper()->visibleItems(); };
        QVERIFY(!items().isEmpty());

        pane->ativityToggle->click();
        QVERIFY(pane->activitySlider->isEnabled());
        QTRY_VERIFY(CountingActivity::scans == 1);
        int channelRows = 0;
        for (NodeItem* item : items()) {
            const bool channel = item->type == NodeType::channel;
            // Adds 1 for a channel and 0 for other rows. The total is checked after the loop,
            // because without any channel row the distances below would pass untested.
            channelRows += channel;
            // isVisibleTo() asks whether the dot would show if its row did, so no window has to be
            // open. Rows of other types must not have a dot.
            QCOMPARE(item->indicator->isVisibleTo(item), channel);
            if (channel) {
                // The dot takes room at the left: the thumbnail moves from 0 to 14 and the title
                // from 30 to 46. Switching off below has to bring both back.
                QCOMPARE(constraint(item->thumbnailView, ConstraintKind::left)->constant(), 14.0);
                QCOMPARE(constraint(item->titleLabel, ConstraintKind::left)->constant(), 46.0);
            }
        }
        QVERIFY(channelRows > 0);

        pane->ativityToggle->click();
        QVERIFY(!pane->activitySlider->isEnabled());
        for (NodeItem* item : items()) {
            QVERIFY(!item->indicator->isVisibleTo(item));
            if (item->type == NodeType::channel) {
                QCOMPARE(constraint(item->thumbnailView, ConstraintKind::left)->constant(), 0.0);
                QCOMPARE(constraint(item->titleLabel, ConstraintKind::left)->constant(), 30.0);
            }
        }
        QCOMPARE(CountingActivity::scans.load(), 1); // switching off starts nothing
        // Dropped here while the layout and the tree profile still live; cleanup() would do it
        // only after these locals are gone.
        _column.reset();
    }

    void badgeBoxAsksAndStores_data()
    {
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<bool>("after");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QList<qint64>>("badge");
        // The schema holds no videos, so a shown badge is 0 too; the calls tell them apart.
        QTest::newRow("tick, granted") << false << true << true << 1 << QList<qint64>{0};
        // A refusal still sets the badge once, to 0, and the setting stays false. Unticking, in
        // the next row, does the same without asking for permission.
        QTest::newRow("tick, refused") << false << false << false << 1 << QList<qint64>{0};
        QTest::newRow("untick clears the badge") << true << true << false << 0 << QList<qint64>{0};
    }

    void badgeBoxAsksAndStores()
    {
        QFETCH(bool, before);
        QFETCH(bool, granted);
        QFETCH(bool, after);
        QFETCH(int, requests);
        QFETCH(QList<qint64>, badge);
        Common::Container::registerType<Data::Schema>();
        showDockBadge = before;
        auto center = std::make_unique<FakeCenter>(granted);
        // The manager takes over the center, so only this plain pointer is left to read the
        // records. It is good until cleanup() sets the center to null.
        FakeCenter* fake = center.get();
        NotificationManager::setCenter(std::move(center));
        auto* pane = static_cast<NotificationSettingsPane*>(load(Settings::notifications));

        pane->showDockBadge->click();
        QTRY_COMPARE(fake->badge, badge);
        QCOMPARE(bool(showDockBadge), after);
        QCOMPARE(fake->requests, requests);
        // The box shows what was clicked, not what was granted: after a refusal it stays ticked
        // while the setting is false.
        QCOMPARE(pane->showDockBadge->isChecked(), !before); // the answer leaves the box alone
    }

    void notificationsBoxRecordsPermission()
    {
        auto center = std::make_unique<FakeCenter>(false);
        FakeCenter* fake = center.get();
        NotificationManager::setCenter(std::move(center));
        auto* pane = static_cast<NotificationSettingsPane*>(load(Settings::notifications));
        pane->showNotifications->click();
        QCOMPARE(bool(showNotifications), false);
        QVERIFY(pane->showNotifications->isChecked());
        fake->granted = true;
        pane->showNotifications->click(); // off: nothing asked
        pane->showNotifications->click();
        QCOMPARE(bool(showNotifications), true);
        // Of the three clicks the first asks and is refused, the second unticks without asking and
        // the third asks again and is granted, which makes two requests.
        QCOMPARE(fake->requests, 2);
        // This box deals with permission only; the badge belongs to the other one.
        QVERIFY(fake->badge.isEmpty());
    }

    void settingsButtonOnlyWithProgram()
    {
        const QByteArray path = qgetenv("PATH");
        QTemporaryDir bin;
        // An empty folder as the whole search path means that no settings program can be found,
        // whatever the machine has installed. The old path is put back at the end.
        qputenv("PATH", bin.path().toLocal8Bit());
        auto* pane = static_cast<NotificationSettingsPane*>(load(Settings::notifications));
        // isHidden() tells whether the button itself was hidden. isVisible() would be false in
        // both halves of the test, because the pane is never shown in a window.
        QVERIFY(pane->notificationButton->isHidden());

        // A stand-in settings program that writes down its arguments.
        const QString record = bin.path() + QStringLiteral("/opened");
        QFile program(bin.path() + QStringLiteral("/gnome-control-center"));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(QStringLiteral("#!/bin/sh\necho \"$@\" > '%1'\n").arg(record).toUtf8());
        // Closed before it is run: that writes out the buffer, and Linux refuses to execute a file
        // that is still open for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // A new load is needed because the pane looks for the program when it is built; the first
        // one keeps its hidden button.
        pane = static_cast<NotificationSettingsPane*>(load(Settings::notifications));
        QVERIFY(!pane->notificationButton->isHidden());
        pane->notificationButton->click();
        // Gives an empty array as long as the record does not exist, so it can be polled while the
        // program starts. Trimming removes the newline that echo adds.
        const auto arguments = [&] {
            QFile opened(record);
            return opened.open(QIODevice::ReadOnly) ? opened.readAll().trimmed() : QByteArray();
        };
        QTRY_COMPARE(arguments(), QByteArray("notifications"));
        qputenv("PATH", path);
    }

    void cacheSizesAndClearing()
    {
        // The user is set before the folders are asked for and before the pane is loaded, which
        // reads the sizes at once.
        Common::FileSystem::setUser(QStringLiteral("u1"));
        const QString videos = Common::FileSystem::videoThumbnails();
        const QString channels = Common::FileSystem::channelThumbnails();
        cacheFile(videos, QStringLiteral("a.jpg"), 5000);
        cacheFile(videos, QStringLiteral(".hidden"), 3000);
        cacheFile(videos + QStringLiteral("/sub"), QStringLiteral("deep.jpg"), 9000); // not counted
        cacheFile(channels, QStringLiteral("c.png"), 100);
        auto* pane = static_cast<CacheSettings*>(load(Settings::cache));
        const qint64 videoBytes = qint64(CacheSettings::directorySize(videos));
        // The two files directly in the folder, one of them hidden, make 5000 + 3000 = 8000 bytes.
        // Counting the 9000 of the nested file would reach 17000, the upper limit; the room
        // between is for what the subfolder's own entry may add.
        QVERIFY(videoBytes >= 8000 && videoBytes < 9000 + 8000);
        QCOMPARE(pane->videoLabel->text(), QStringLiteral("Video thumbnail cache: ") + sizeText(videoBytes));
        QVERIFY(pane->channelLabel->text().startsWith(QStringLiteral("Channel thumbnail cache: ")));
        QVERIFY(CacheSettings::directorySize(channels) > 0);

        pane->clearButton->click();
        // The hidden and system flags are needed because isEmpty() skips such entries by default,
        // and ".hidden" would go unnoticed. The subfolder has to be gone as well.
        QVERIFY(QDir(videos).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        QVERIFY(QDir(channels).isEmpty());
        QCOMPARE(pane->videoLabel->text(), QStringLiteral("Video thumbnail cache: ") + sizeText(0));
        QCOMPARE(pane->channelLabel->text(), QStringLiteral("Channel thumbnail cache: ") + sizeText(0));
        // A folder that does not exist counts as 0 bytes and is not treated as an error.
        QCOMPARE(CacheSettings::directorySize(videos + QStringLiteral("/missing")), 0.0);
    }

    void failedRemovalStopsItsFolderOnly()
    {
        Common::FileSystem::setUser(QStringLiteral("u1"));
        const QString videos = Common::FileSystem::videoThumbnails();
        const QString channels = Common::FileSystem::channelThumbnails();
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
            cacheFile(videos, QString::fromLatin1(name), 10);
        cacheFile(channels, QStringLiteral("c.png"), 10);
        auto* pane = static_cast<CacheSettings*>(load(Settings::cache));
        // Fails for "2.jpg" without touching it and passes the other entries to the real removal.
        pane->removeEntry = [](const QFileInfo& entry) {
            return entry.fileName() != QLatin1String("2.jpg") && CacheSettings::remove(entry);
        };
        pane->clearButtonClick();
        // The entries go in name order: 1.jpg is removed, 2.jpg fails and 3.jpg is no longer
        // tried. The channel folder is cleared all the same. The parentheses keep the macro from
        // splitting the list at its comma.
        QCOMPARE(QDir(videos).entryList(QDir::Files), (QStringList{"2.jpg", "3.jpg"}));
        QVERIFY(QDir(channels).isEmpty());
    }

    void clearingStaysInsideOwnFolders()
    {
        Common::FileSystem::setUser(QStringLiteral("u1"));
        QTemporaryDir outside;
        const QString kept = cacheFile(outside.path(), QStringLiteral("keep.txt"), 10);
        const QString videos = Common::FileSystem::videoThumbnails();
        cacheFile(videos, QStringLiteral("a.jpg"), 10);
        // A link inside the cache to a folder elsewhere: the link goes, the folder stays.
        QVERIFY(QFile::link(outside.path(), videos + QStringLiteral("/link")));
        // Made directly and without its view, since the test calls clearDirectory() itself and
        // needs no controls.
        CacheSettings pane(Settings::cache);

        pane.clearDirectory(outside.path()); // not the application's
        QVERIFY(QFile::exists(kept));
        pane.clearDirectory(QStringLiteral("relative/videos"));
        // The thumbnail folder itself as a link out of the application's folders.
        const QString channels = Common::FileSystem::channelThumbnails();
        // Creates only the parent folder, because a link cannot be made at a path that is already
        // taken.
        QDir().mkpath(QFileInfo(channels).path());
        QVERIFY(QFile::link(outside.path(), channels));
        // The path as written lies inside the application's folders and only its target lies
        // outside, so a look at the text alone would let it through.
        pane.clearDirectory(channels);
        QVERIFY(QFile::exists(kept));

        // After the refusals the case that must work: the thumbnail and the link are removed,
        // while the file behind the link stays.
        pane.clearDirectory(videos);
        QVERIFY(QFile::exists(kept));
        QVERIFY(!QFileInfo::exists(videos + QStringLiteral("/a.jpg")));
        // exists() follows a link and says nothing about the link itself; isSymLink() does, even
        // if the target were missing.
        QVERIFY(!QFileInfo(videos + QStringLiteral("/link")).isSymLink());
    }

    void copiesPlainFolderPaths()
    {
        Common::FileSystem::setUser(QStringLiteral("u1"));
        // A known text beforehand shows that the click really replaced the clipboard's content.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        auto* pane = static_cast<DataSettings*>(load(Settings::data));
        pane->copyUserFolderButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), Common::FileSystem::userFolder());
        // The path has to be plain text, ready to paste into a terminal or a file dialog, and not
        // a file URL.
        QVERIFY(!QGuiApplication::clipboard()->text().startsWith(QLatin1String("file:")));
        pane->copyAppFolderButton->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), Common::FileSystem::applicationFolder());
    }
};

// Supplies main() with an application object for the tests. The .moc file has to be included after
// the class, because a class with Q_OBJECT in a .cpp file gets its meta-object code there.
QTEST_MAIN(tst_SettingsPanes)
#include "tst_SettingsPanes.moc"
