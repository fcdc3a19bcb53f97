#include <QtTest>

#include "core/CoreFixture.h"

#include "core/ServiceTimer.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "toolkit/Dialogs.h"

#include <common/Container.h>
#include <common/Store.h>
#include <services/ServiceHelper.h>
#include <services/Settings.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

using quenlark::ServiceTimer;
using Helper = ::Services::ServiceHelper;

namespace {

constexpr int waitMs = 10000;

// A launch without anybody signed in: every run ends at its token fetch. Alerts are recorded
// and answered.
struct Profile {
    Launch launch;
    QStringList alerts;

    Profile()
    {
        Helper::reset();
        quenlark::Dialogs::setPresenter([this](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (!box)
                return dialog.reject();
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons.append(button->text());
            alerts.append(box->text() + " | " + box->informativeText() + " | " + buttons.join(","));
            box->buttons().first()->click();
        });
    }
    ~Profile()
    {
        if (!QTest::qWaitFor([] { return !services().isRunning(); }, waitMs))
            qWarning("a run did not end");
        quenlark::Dialogs::setPresenter({});
        quenlark::Services::downloadInProgress = false;
        Helper::reset();
        timer().invalidate();
    }

    static quenlark::Services& services() { return Common::Container::resolve<quenlark::Services>(); }
    static ServiceTimer& timer() { return Common::Container::resolve<ServiceTimer>(); }

    bool waitEnd() { return QTest::qWaitFor([] { return !services().isRunning(); }, waitMs); }
};

// The periodic timers alive, once those given up are gone.
int liveTimers()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QTimer* timer : QCoreApplication::instance()->findChildren<QTimer*>(QString::fromLatin1(ServiceTimer::objectName)))
        n += timer->isActive();
    return n;
}

int tokenFailures()
{
    int n = 0;
    for (const QString& line : reportLines())
        n += line.contains(QStringLiteral(" Quenlark/Services startSubscriptionService(): "));
    return n;
}

} // namespace

class tst_DownloadRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // While a manual run is under way any start returns at once: no alert, no run, no timer
    // change, the limit untouched.
    void startDuringManualRunChangesNothing_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual") << true;
        QTest::newRow("automatic") << false;
    }
    void startDuringManualRunChangesNothing()
    {
        QFETCH(bool, manual);
        Profile p;
        quenlark::downloadPeriodically = true;
        p.timer().restart();
        const QPointer<QTimer> timer = p.timer().timer;
        quenlark::Services::downloadInProgress = true;
        Helper::runs = 2;

        p.services().start(manual);
        QVERIFY(!p.services().isRunning());
        QCOMPARE(p.alerts, QStringList());
        QCOMPARE(Helper::runs.load(), 2);
        QVERIFY(quenlark::Services::downloadInProgress);
        QVERIFY(timer && p.timer().timer == timer);
        QCOMPARE(liveTimers(), 1);
        QVERIFY(!p.services().subscriptionService);
    }

    // Three manual runs pass in 15 minutes; the fourth shows the limit with the framework's
    // wait and changes nothing else. Each of the three ends at its failed token fetch, reported
    // once, and takes the flag down.
    void fourthManualStartShowsTheLimit()
    {
        Profile p;
        quenlark::downloadPeriodically = true;
        for (int i = 1; i <= 3; ++i) {
            p.services().start(true);
            QVERIFY(quenlark::Services::downloadInProgress);
            QVERIFY(p.waitEnd());
            QVERIFY(!quenlark::Services::downloadInProgress);
            QCOMPARE(tokenFailures(), i);
        }
        QCOMPARE(p.alerts, QStringList());
        const QPointer<QTimer> timer = p.timer().timer;
        QVERIFY(timer);

        p.services().start(true);
        QCOMPARE(Helper::wait.load(), 15);
        QCOMPARE(p.alerts, QStringList{"Please wait about 15 minute(s) to download new videos. | "
                                       "You can start download manually 3 times in 15 minutes. | OK"});
        QVERIFY(!p.services().isRunning());
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(p.timer().timer == timer);
        QCOMPARE(tokenFailures(), 3);
    }

    // While downloads are paused for YouTube's quota a manual start says when they resume and
    // uses up none of the manual runs; once the pause is over it starts a run as usual.
    void manualStartDuringTheQuotaPause_data()
    {
        QTest::addColumn<int>("minutes"); // from now to the end of the pause
        QTest::addColumn<bool>("paused");
        QTest::newRow("paused") << 90 << true;
        QTest::newRow("pause over") << -1 << false;
    }
    void manualStartDuringTheQuotaPause()
    {
        QFETCH(int, minutes);
        QFETCH(bool, paused);
        Profile p;
        // A whole minute, so that the time shown is the one the pause ends in.
        QDateTime until = QDateTime::currentDateTime().addSecs(minutes * 60);
        until.setTime(QTime(until.time().hour(), until.time().minute()));
        Common::Store::setValue(::Services::Settings::quotaPausedUntil, until.toUTC());

        p.services().start(true);
        QCOMPARE(p.services().isRunning(), !paused);
        QCOMPARE(quenlark::Services::downloadInProgress.load(), !paused);
        QCOMPARE(Helper::runs.load(), paused ? 3 : 2);
        if (!paused) {
            QCOMPARE(p.alerts, QStringList());
            QVERIFY(p.waitEnd());
            return;
        }
        QCOMPARE(p.alerts.size(), 1);
        const QStringList parts = p.alerts[0].split(" | ");
        QCOMPARE(parts.value(0), QStringLiteral("Downloads are paused: YouTube's daily quota is used up."));
        QVERIFY2(parts.value(1).startsWith(QStringLiteral("Downloads resume ")), qPrintable(parts.value(1)));
        QVERIFY2(parts.value(1).contains(until.toString(QStringLiteral("HH:mm"))), qPrintable(parts.value(1)));
        QCOMPARE(parts.value(2), QStringLiteral("OK"));
        QCOMPARE(tokenFailures(), 0);
    }

    // An automatic run resets the limit and leaves the download controls enabled.
    void automaticStartResetsTheLimit()
    {
        Profile p;
        Helper::runs = 0;
        p.services().start(false);
        QVERIFY(p.services().isRunning());
        QCOMPARE(Helper::runs.load(), 3);
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(p.waitEnd());
        QCOMPARE(tokenFailures(), 1);
    }

    // One run at a time for every kind of start: a manual start during an automatic run, or a
    // second automatic one, does nothing (two runs would both count the same new videos).
    void oneRunAtATime()
    {
        Profile p;
        p.services().start(false);
        p.services().start(true);
        p.services().start(false);
        QCOMPARE(Helper::runs.load(), 3);
        QVERIFY(!quenlark::Services::downloadInProgress);
        QCOMPARE(p.alerts, QStringList());
        QVERIFY(p.waitEnd());
        QCOMPARE(tokenFailures(), 1);
    }

    // A manual start schedules the next automatic run a whole interval later; with periodic
    // downloads off it creates no timer and keeps one that exists.
    void manualStartRestartsTheTimer_data()
    {
        QTest::addColumn<bool>("periodic");
        QTest::addColumn<bool>("existing");
        QTest::newRow("on") << true << true;
        QTest::newRow("on, first timer") << true << false;
        QTest::newRow("off") << false << false;
        QTest::newRow("off, timer kept") << false << true;
    }
    void manualStartRestartsTheTimer()
    {
        QFETCH(bool, periodic);
        QFETCH(bool, existing);
        Profile p;
        if (existing) {
            quenlark::downloadPeriodically = true;
            p.timer().restart();
        }
        const QPointer<QTimer> before = p.timer().timer;
        quenlark::downloadPeriodically = periodic;

        p.services().start(true);
        QCOMPARE(liveTimers(), int(periodic || existing));
        if (periodic) {
            QVERIFY(p.timer().timer);
            QVERIFY(!before);
            QCOMPARE(p.timer().timer->interval(), 900 * 1000);
            QVERIFY(p.timer().timer->remainingTime() > 899 * 1000);
        } else {
            QCOMPARE(p.timer().timer, before);
        }
    }

    // Restarting leaves exactly one timer; with the setting off it keeps the one there is.
    void timerRestarts()
    {
        Profile p;
        quenlark::downloadPeriodically = true;
        p.timer().restart();
        p.timer().restart();
        QCOMPARE(liveTimers(), 1);
        quenlark::downloadPeriodically = false;
        p.timer().restart();
        QCOMPARE(liveTimers(), 1);
        QVERIFY(p.timer().timer);
        p.timer().invalidate();
        QCOMPARE(liveTimers(), 0);
        QVERIFY(!p.timer().timer);
    }

    // The tick starts an automatic run.
    void tickStartsAnAutomaticRun()
    {
        Profile p;
        Helper::runs = 1;
        p.timer().startService();
        QVERIFY(p.services().isRunning());
        QCOMPARE(Helper::runs.load(), 3);
        QVERIFY(p.waitEnd());
    }

    // A cancel before the run has a service (sign-out during the token fetch) still stops the
    // run: nothing is reported, the flag and the fields are cleared.
    void cancelBeforeTheServiceExists()
    {
        Profile p;
        p.services().start(true);
        QVERIFY(p.services().subscriptionService);
        p.services().subscriptionService->cancel();
        QVERIFY(p.waitEnd());
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(!p.services().subscriptionService);
        QVERIFY(!p.services().videoService);
        QTest::qWait(50);
        QCOMPARE(reportLines(), QStringList());
    }
};

QTEST_MAIN(tst_DownloadRun)

#include "tst_DownloadRun.moc"
