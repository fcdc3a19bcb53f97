/*
 * Clicks the two boxes of the notification pane and checks what is stored and what goes out on the
 * session bus. Each test starts from a new profile with default settings and a schema built for a
 * badge count of 12. The badge rows tick or untick the box with or without a notification server
 * and wait for the recorded badge signal. The permission test clicks first with no server on the
 * bus, then starts one and asks again.
 */
#include <QtTest>

#include "core/NotificationManager.h"
#include "settings/NotificationSettings.h"
#include "shared/Settings.h"
#include "support/BadgeListener.h"
#include "support/TempProfile.h"
#include "toolkit/NSCheckBox.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/Store.h>
#include <common/Views.h>
#include <data/Schema.h>

#include <QDBusConnection>

using namespace quenlark;

// The badge box over the real launcher badge: permission comes from a notification server on
// the session bus, and the badge signal is recorded there. Runs on a private bus of its own.
class tst_NotificationSettings : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProfile> _profile;

private slots:
    void init()
    {
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (the test runs under dbus-run-session)");
        _profile = std::make_unique<TempProfile>();
        registerDefaultSettings();
        registerBadgeSchema(12);
    }

    void cleanup()
    {
        Common::Views::clear();
        _profile.reset();
    }

    void badge_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("before");
        QTest::addColumn<bool>("after");
        QTest::addColumn<qint64>("count");
        QTest::newRow("granted shows the unwatched count") << true << false << true << qint64(12);
        QTest::newRow("refused clears it") << false << false << false << qint64(0);
        QTest::newRow("unticking clears it") << true << true << false << qint64(0);
    }

    void badge()
    {
        QFETCH(bool, server);
        QFETCH(bool, before);
        QFETCH(bool, after);
        QFETCH(qint64, count);
        FakeNotificationServer notifications;
        // The refused row comes from a server that is never started, so the request meets no
        // answer on the bus instead of a denial.
        if (server)
            QVERIFY(notifications.start());
        BadgeListener listener;
        // Listening has to begin before the click, because D-Bus does not keep signals for later
        // subscribers.
        QVERIFY(listener.listen());
        showDockBadge = before;
        NotificationSettingsPane pane(Settings::notifications);
        pane.view();

        pane.showDockBadge->click();
        QTRY_COMPARE(listener.updates.size(), 1);
        QCOMPARE(listener.updates.first().properties.value(QStringLiteral("count")).toLongLong(), count);
        QCOMPARE(bool(showDockBadge), after);
        // The extra 100 ms would let a second, late badge signal arrive; exactly one is expected
        // per click.
        QTest::qWait(100);
        QCOMPARE(listener.updates.size(), 1);
    }

    void notificationsPermission()
    {
        NotificationSettingsPane pane(Settings::notifications);
        pane.view();
        pane.showNotifications->click();
        QTRY_VERIFY(Common::Store::value(QStringLiteral("showNotifications")).isValid());
        QTest::qWait(200);
        QCOMPARE(bool(showNotifications), false); // nobody answers

        FakeNotificationServer notifications;
        QVERIFY(notifications.start());
        // The box is still ticked from the unanswered request, so the first click unticks it and
        // only the second asks the server.
        pane.showNotifications->click();
        pane.showNotifications->click();
        QTRY_COMPARE(bool(showNotifications), true);
    }
};

QTEST_MAIN(tst_NotificationSettings)
#include "tst_NotificationSettings.moc"
