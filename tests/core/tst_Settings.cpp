/*
 * Pins down the settings layer from its table of defaults to the file on disk: key order, value
 * types, the typed setting objects, the enum numbers and the fallback for bad values. The setting
 * objects are globals that read and write through Common::Store, so a test that uses them first
 * creates a TempProfile and then registers the defaults. Resetting the store on the same path
 * stands for the next launch.
 */
#include "shared/Settings.h"
#include "support/TempProfile.h"

#include <common/Store.h>

#include <QFile>
#include <QSettings>
#include <QtTest>

using namespace quenlark;

class tst_Settings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The keys in registration order with the type and default every reader relies on.
    void defaultsTable_data()
    {
        // Rows carry the position as well as the key, because the order of registration is checked
        // too.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // The C++ type of each literal matters here: 0 makes an int variant and 0.0 a double one,
        // and the test compares types.
        const QList<QPair<QString, QVariant>> table = {
            {"isFirstRun", true},
            {"isUserLoggedIn", false},
            {"user", QStringLiteral("default")},
            {"appearance", 0},
            {"startupPosition", 0},
            {"windowLayout", 0},
            {"showToolbar", true},
            {"showFooter", true},
            {"showProgress", true},
            {"videoListMode", 0},
            {"channelListMode", 0},
            {"channelSort", 0},
            {"showChannelActivity", false},
            {"channelActivityValue", 3},
            {"downloadPeriodically", true},
            {"durationFilter", false},
            {"durationFilterSeconds", 90},
            {"folderPosition", 0},
            {"channelMetaSearch", true},
            {"videoMetaSearch", true},
            {"askMarkWatchedStartup", false},
            {"autoMarkWatchedStartup", false},
            {"autoStartupDownload", true},
            {"showNotifications", false},
            {"showDockBadge", false},
            {"playSound", false},
            {"forceCinema", true},
            {"forbidAutoplay", true},
            {"autoStop", true},
            {"updateSkip", QString()},
            {"updateLastCheck", 0.0},
        };
        // The row name counts from one and the index column from zero, so "01 isFirstRun" looks up
        // index 0.
        for (int i = 0; i < table.size(); ++i)
            QTest::addRow("%02d %s", i + 1, qPrintable(table[i].first)) << i << table[i].first << table[i].second;
    }

    void defaultsTable()
    {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        TempProfile profile;
        const auto defaults = defaultSettings();
        // Each row looks only at its own index, so a key appended to the defaults without a row
        // here would slip through but for this count.
        QCOMPARE(defaults.size(), 31);
        QCOMPARE(defaults.at(index).first, key);
        // QVariant equality converts between number types, so an int 0 would equal a double 0.0;
        // the type therefore gets its own check.
        QCOMPARE(defaults.at(index).second.metaType(), expected.metaType());
        QCOMPARE(defaults.at(index).second, expected);

        registerDefaultSettings();
        QCOMPARE(Common::Store::value(key), expected);
        // Shows that the value just read came from the registered default and not from a copy
        // written to the store.
        QVERIFY(!Common::Store::isStored(key));
    }

    // Every setting value reads its default through its own type on an empty store.
    void valuesReadDefaults()
    {
        TempProfile profile;
        registerDefaultSettings();
        QCOMPARE(isUserLoggedIn.wrappedValue(), false);
        QCOMPARE(user.wrappedValue(), QStringLiteral("default"));
        // The enum settings have the number 0 as their registered default, so these lines also
        // check which case 0 turns into for each type.
        QCOMPARE(appearance.wrappedValue(), Appearance::system);
        QCOMPARE(startupPosition.wrappedValue(), StartupPosition::center);
        QCOMPARE(windowLayout.wrappedValue(), WindowLayout::double_);
        QCOMPARE(showToolbar.wrappedValue(), true);
        QCOMPARE(showFooter.wrappedValue(), true);
        QCOMPARE(showProgress.wrappedValue(), true);
        QCOMPARE(videoListMode.wrappedValue(), VideoListMode::all);
        QCOMPARE(channelListMode.wrappedValue(), ChannelListMode::all);
        QCOMPARE(channelSort.wrappedValue(), ChannelSortMode::title);
        QCOMPARE(showChannelActivity.wrappedValue(), false);
        QCOMPARE(channelActivityValue.wrappedValue(), 3);
        QCOMPARE(downloadPeriodically.wrappedValue(), true);
        QCOMPARE(durationFilter.wrappedValue(), false);
        QCOMPARE(durationFilterSeconds.wrappedValue(), 90);
        QCOMPARE(folderPosition.wrappedValue(), FolderPosition::folderAbove);
        QCOMPARE(channelMetaSearch.wrappedValue(), true);
        QCOMPARE(videoMetaSearch.wrappedValue(), true);
        QCOMPARE(askMarkWatchedStartup.wrappedValue(), false);
        QCOMPARE(autoMarkWatchedStartup.wrappedValue(), false);
        QCOMPARE(autoStartupDownload.wrappedValue(), true);
        QCOMPARE(showNotifications.wrappedValue(), false);
        QCOMPARE(showDockBadge.wrappedValue(), false);
        QCOMPARE(playSound.wrappedValue(), false);
        QCOMPARE(forceCinema.wrappedValue(), true);
        QCOMPARE(forbidAutoplay.wrappedValue(), true);
        QCOMPARE(autoStop.wrappedValue(), true);
        QCOMPARE(updateSkip.wrappedValue(), QString());
        QCOMPARE(updateLastCheck.wrappedValue(), 0.0);
        // Registering wrote nothing: the file holds no key at all.
        QSettings file(Common::Store::path(), QSettings::IniFormat);
        QVERIFY(file.allKeys().isEmpty());
    }

    // A write lands in the file at once and survives a fresh store (the next launch), where the
    // defaults are registered anew.
    void writesPersistAcrossLaunches()
    {
        TempProfile profile;
        registerDefaultSettings();
        // Every value written here differs from its default, so a lost write shows up after the
        // reset. For example, windowLayout would read double_ instead of triple.
        user = QStringLiteral("UCabc");
        isUserLoggedIn = true;
        windowLayout = WindowLayout::triple;
        videoListMode = VideoListMode::unwached;
        channelActivityValue = 12;
        // The half second is kept on purpose: a conversion to a whole number on the way to the
        // file or back would lose it.
        updateLastCheck = 1700000000.5;
        updateSkip = QStringLiteral("2.1");

        // Fetched before the reset, so that the new store opens the same file.
        const QString path = Common::Store::path();
        Common::Store::reset(path);
        // Needed for the keys that were not written: showToolbar has no entry in the file and gets
        // its true from here.
        registerDefaultSettings();
        QCOMPARE(user.wrappedValue(), QStringLiteral("UCabc"));
        QCOMPARE(isUserLoggedIn.wrappedValue(), true);
        QCOMPARE(windowLayout.wrappedValue(), WindowLayout::triple);
        QCOMPARE(videoListMode.wrappedValue(), VideoListMode::unwached);
        QCOMPARE(channelActivityValue.wrappedValue(), 12);
        QCOMPARE(updateLastCheck.wrappedValue(), 1700000000.5);
        QCOMPARE(updateSkip.wrappedValue(), QStringLiteral("2.1"));
        QCOMPARE(showToolbar.wrappedValue(), true); // untouched keys still read their default
        // A separate QSettings reads the file itself, so the check does not depend on the store's
        // own reading.
        QSettings file(path, QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("windowLayout")).toInt(), 1); // stored as the raw value
    }

    // These numbers are what the settings file holds. Reordering the cases of an enum would change
    // the meaning of files already written, and this test would then fail.
    void enumerationRawValues()
    {
        QCOMPARE(rawValue(Appearance::system), 0);
        QCOMPARE(rawValue(Appearance::dark), 1);
        QCOMPARE(rawValue(Appearance::light), 2);
        QCOMPARE(rawValue(StartupPosition::zoomed), 1);
        QCOMPARE(rawValue(WindowLayout::triple), 1);
        QCOMPARE(rawValue(VideoListMode::unwached), 1);
        QCOMPARE(rawValue(ChannelListMode::active), 1);
        QCOMPARE(rawValue(ChannelSortMode::subscribed), 1);
        QCOMPARE(rawValue(FolderPosition::folderBelow), 1);
        // Appearance runs from 0 to 2, so 2 is the last number that converts and 3 the first that
        // does not.
        QCOMPARE(fromRawValue<Appearance>(2), std::optional(Appearance::light));
        QCOMPARE(fromRawValue<Appearance>(3), std::nullopt);
        // Negative numbers have to be turned down as well, not only those past the last case.
        QCOMPARE(fromRawValue<WindowLayout>(-1), std::nullopt);
        // With two cases, 0 and 1, the number 2 is already one too far.
        QCOMPARE(fromRawValue<FolderPosition>(2), std::nullopt);
        QCOMPARE(fromRawValue<ChannelSortMode>(1), std::optional(ChannelSortMode::subscribed));
    }

    // An outside edit of the file with a number that is no case reads as the default case.
    void outOfRangeStoredCaseReadsDefault()
    {
        TempProfile profile;
        registerDefaultSettings();
        // Writes through the store by key, since the typed setting accepts only real cases. 7 lies
        // outside 0 to 2, so the read falls back to system.
        Common::Store::setValue(QStringLiteral("appearance"), 7);
        // Text that is no number at all must end at the default too, here double_.
        Common::Store::setValue(QStringLiteral("windowLayout"), QStringLiteral("junk"));
        QCOMPARE(appearance.wrappedValue(), Appearance::system);
        QCOMPARE(windowLayout.wrappedValue(), WindowLayout::double_);
    }
};

// The settings need no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_Settings.moc"
