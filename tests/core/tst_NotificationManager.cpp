/*
 * Drives the static NotificationManager badge calls and checks two results separately: the
 * counter, which moves at the call, and the numbers that reach the notification center once the
 * event loop has run. Most cases install a FakeCenter that records what it is sent, while the last
 * two use the manager's own center, one with a session bus and one without. The counter and the
 * installed center are static and outlive a test, so cleanup() resets both. Each test sets up a
 * TempProfile, then the default settings, then a schema with a chosen number of unwatched videos,
 * and only then calls the manager.
 */
#include "core/NotificationManager.h"
#include "shared/Settings.h"
#include "support/BadgeListener.h"
#include "support/TempProfile.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Schema.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QtTest>

using namespace quenlark;

namespace {

// Records every badge change and answers with the settings the test chose.
class FakeCenter : public UserNotificationCenter {
public:
    explicit FakeCenter(NotificationSetting badges) : badges(badges) {}
    // Answers before returning, so any delay a test sees comes from the manager's own queuing and
    // not from this fake.
    void getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler) override
    {
        // Counted apart from the badge list, so a test can tell "never asked" from "asked and
        // refused"; both leave the list empty.
        ++requests;
        completionHandler(NotificationSettings{badges});
    }
    // Appends instead of overwriting, so order and repeats count: an expected {7, 0} fails on {0,
    // 7} as well as on {7, 7, 0}.
    void setBadgeCount(qint64 count) override { badge.append(count); }

    NotificationSetting badges;
    int requests = 0;
    QList<qint64> badge;
};

// The manager owns the fake. The returned pointer is only for reading its records while it stays
// installed, which cleanup() ends after the test.
FakeCenter* installFake(NotificationSetting badges)
{
    auto fake = std::make_unique<FakeCenter>(badges);
    // Taken before the move, which leaves the unique_ptr empty.
    auto* raw = fake.get();
    NotificationManager::setCenter(std::move(fake));
    return raw;
}

void settle()
{
    // Two passes, so that work queued while the first one runs gets its turn in the second.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

enum class Operation { decrease, increase, refresh };

void run(Operation operation)
{
    switch (operation) {
    case Operation::decrease: NotificationManager::decreaseBadge(); break;
    case Operation::increase: NotificationManager::increaseBadge(); break;
    case Operation::refresh: NotificationManager::refreshBadge(); break;
    }
}

} // namespace

// Lets the enum travel through a test data column. The macro has to stand at global scope, hence
// its place after the anonymous namespace.
Q_DECLARE_METATYPE(Operation)

class tst_NotificationManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this after every data row too, so a counter of 10 or a fake center from one
    // row cannot reach the next.
    void cleanup()
    {
        NotificationManager::setCenter(nullptr);
        NotificationManager::badgeCount = 0;
    }

    void operationsFollowSettingAndPermission_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("dockBadge");
        QTest::addColumn<int>("badges");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QList<qint64>>("badge");

        // Passed as plain int, which a column can hold without another metatype declaration; the
        // test casts it back.
        const int on = int(NotificationSetting::enabled);
        const int off = int(NotificationSetting::disabled);
        const int none = int(NotificationSetting::notSupported);
        // Counter starts at 10; the schema holds 7 unwatched videos.
        QTest::newRow("decrease, setting off") << Operation::decrease << false << on << 10 << QList<qint64>{};
        // With the setting off nothing moves: the counter stays at 10 and the center is not even
        // asked.
        QTest::newRow("increase, setting off") << Operation::increase << false << on << 10 << QList<qint64>{};
        QTest::newRow("refresh, setting off") << Operation::refresh << false << on << 10 << QList<qint64>{};
        QTest::newRow("decrease") << Operation::decrease << true << on << 9 << QList<qint64>{9};
        QTest::newRow("increase") << Operation::increase << true << on << 11 << QList<qint64>{11};
        // Refresh takes the count from the schema, so 10 becomes 7 instead of moving by one.
        QTest::newRow("refresh") << Operation::refresh << true << on << 7 << QList<qint64>{7};
        // A refusal holds back only the badge; the counter still goes from 10 to 9.
        QTest::newRow("decrease, badges disabled") << Operation::decrease << true << off << 9 << QList<qint64>{};
        QTest::newRow("increase, badges unsupported") << Operation::increase << true << none << 11 << QList<qint64>{};
        QTest::newRow("refresh, badges disabled") << Operation::refresh << true << off << 7 << QList<qint64>{};
    }

    void operationsFollowSettingAndPermission()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, dockBadge);
        QFETCH(int, badges);
        QFETCH(int, counter);
        QFETCH(QList<qint64>, badge);
        TempProfile profile;
        registerDefaultSettings();
        showDockBadge = dockBadge;
        registerBadgeSchema(7);
        auto* center = installFake(NotificationSetting(badges));
        // Differs from the 7 in the schema, so a refresh cannot be mistaken for an untouched
        // counter.
        NotificationManager::badgeCount = 10;

        run(operation);
        QCOMPARE(NotificationManager::badgeCount, counter); // moves at the call, before any badge
        settle();
        QCOMPARE(center->badge, badge);
        // Permission is asked once per operation when the setting is on, whatever the answer turns
        // out to be.
        QCOMPARE(center->requests, dockBadge ? 1 : 0);
    }

    void showAndClearNeedPermission_data()
    {
        QTest::addColumn<int>("badges");
        QTest::addColumn<int>("counter");
        QTest::addColumn<QList<qint64>>("badge");
        // Showing loads 7 from the schema and sends it, then clearing sends 0. In the refused rows
        // the counter keeps its starting 10.
        QTest::newRow("enabled") << int(NotificationSetting::enabled) << 7 << QList<qint64>{7, 0};
        QTest::newRow("disabled") << int(NotificationSetting::disabled) << 10 << QList<qint64>{};
        QTest::newRow("unsupported") << int(NotificationSetting::notSupported) << 10 << QList<qint64>{};
    }

    void showAndClearNeedPermission()
    {
        QFETCH(int, badges);
        QFETCH(int, counter);
        QFETCH(QList<qint64>, badge);
        TempProfile profile;
        registerDefaultSettings();
        registerBadgeSchema(7);
        // This center would grant badges in every row, so a refusal can come only from the
        // settings passed as the argument.
        auto* center = installFake(NotificationSetting::enabled);
        NotificationManager::badgeCount = 10;

        // Both ignore "showDockBadge", which stays off here.
        NotificationManager::showBadge(NotificationSettings{NotificationSetting(badges)});
        settle();
        NotificationManager::clearBadge(NotificationSettings{NotificationSetting(badges)});
        settle();
        QCOMPARE(NotificationManager::badgeCount, counter); // clearing leaves the counter
        QCOMPARE(center->badge, badge);
    }

    void clearThenIncreaseShowsOldCounterPlusOne()
    {
        TempProfile profile;
        registerDefaultSettings();
        showDockBadge = true;
        registerBadgeSchema(5);
        auto* center = installFake(NotificationSetting::enabled);

        NotificationManager::showBadge(NotificationSettings{NotificationSetting::enabled});
        settle();
        NotificationManager::clearBadge(NotificationSettings{NotificationSetting::enabled});
        settle();
        // Clearing sent 0 but left the counter at 5, so this gives 6 and not 1.
        NotificationManager::increaseBadge();
        settle();
        QCOMPARE(center->badge, (QList<qint64>{5, 0, 6}));
    }

    void quickCallsEndAtTheLatestCounter()
    {
        TempProfile profile;
        registerDefaultSettings();
        showDockBadge = true;
        registerBadgeSchema(0);
        auto* center = installFake(NotificationSetting::enabled);
        // The seven calls below move it 3, 2, 1, 2, 1, 0, -1, -2, and all of them are made before
        // the event loop runs.
        NotificationManager::badgeCount = 3;

        NotificationManager::decreaseBadge();
        NotificationManager::decreaseBadge();
        NotificationManager::increaseBadge();
        NotificationManager::decreaseBadge();
        NotificationManager::decreaseBadge();
        NotificationManager::decreaseBadge();
        NotificationManager::decreaseBadge(); // no lower bound
        settle();
        QCOMPARE(NotificationManager::badgeCount, -2);
        // Every block reads the counter when it runs, not when it was queued.
        QCOMPARE(center->badge, QList<qint64>(7, -2));

        center->badge.clear();
        NotificationManager::refreshBadge(); // an empty tree counts 0
        settle();
        QCOMPARE(center->badge, QList<qint64>{0});
    }

    void launcherEntrySignal()
    {
        TempProfile profile;
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (the test runs again under dbus-run-session)");
        registerDefaultSettings();
        registerBadgeSchema(42);
        BadgeListener listener;
        QVERIFY(listener.listen());

        NotificationSettings granted;
        // The handler writes to a local and the next line reads it without an event loop turn, so
        // the center has to answer synchronously.
        NotificationManager::center().getNotificationSettings([&](const NotificationSettings& s) { granted = s; });
        QCOMPARE(granted.badgeSetting, NotificationSetting::enabled);

        NotificationManager::showBadge(granted);
        // Waits for the first signal to arrive over the bus before clearing, so the two updates
        // stay apart and in order.
        QTRY_COMPARE(listener.updates.size(), 1);
        NotificationManager::clearBadge(granted);
        QTRY_COMPARE(listener.updates.size(), 2);

        const auto& shown = listener.updates.at(0);
        QCOMPARE(shown.uri, QStringLiteral("application://quenlark.desktop"));
        QCOMPARE(shown.properties.value(QStringLiteral("count")).toLongLong(), 42);
        // toLongLong() above converts from other number types too; this pins the type sent over
        // the bus to 64 bits.
        QCOMPARE(shown.properties.value(QStringLiteral("count")).metaType(), QMetaType::fromType<qint64>());
        QCOMPARE(shown.properties.value(QStringLiteral("count-visible")), QVariant(true));
        const auto& cleared = listener.updates.at(1);
        QCOMPARE(cleared.properties.value(QStringLiteral("count")).toLongLong(), 0);
        QCOMPARE(cleared.properties.value(QStringLiteral("count-visible")), QVariant(false));
    }

    void silentWithoutSessionBus()
    {
        TempProfile profile;
        if (QDBusConnection::sessionBus().isConnected())
            QSKIP("a session bus is present");
        // Turns every warning from here on into a failure, which is how the silence is checked.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        registerDefaultSettings();
        showDockBadge = true;
        registerBadgeSchema(3);

        // Starts as enabled, so the notSupported below can only have been written by the handler.
        NotificationSettings granted{NotificationSetting::enabled};
        NotificationManager::center().getNotificationSettings([&](const NotificationSettings& s) { granted = s; });
        QCOMPARE(granted.badgeSetting, NotificationSetting::notSupported);
        NotificationManager::refreshBadge();
        NotificationManager::center().setBadgeCount(3);
        settle();
        QCOMPARE(NotificationManager::badgeCount, 3); // the counter still follows the tree
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(tst_NotificationManager)
#include "tst_NotificationManager.moc"
