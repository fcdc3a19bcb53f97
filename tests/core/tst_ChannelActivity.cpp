#include <QtTest>

#include "CoreFixture.h"

#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "core/Windows.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeItem.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <common/NotificationCenter.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>

#include <QHBoxLayout>
#include <QSemaphore>
#include <atomic>

using namespace quenlark;

namespace {

constexpr int waitMs = 10000;

// Counts its database scans; while gated, each scan waits after reading until it is let go, so
// a test can act in the middle of a refresh.
class GatedActivity : public ChannelActivity {
public:
    std::atomic<int> scans = 0;
    std::atomic<bool> gated = false;
    QSemaphore scanned;
    QSemaphore gate;

protected:
    QHash<QString, QDateTime> readNewest() override
    {
        QHash<QString, QDateTime> newest = ChannelActivity::readNewest();
        ++scans;
        if (gated) {
            scanned.release();
            gate.tryAcquire(1, waitMs);
        }
        return newest;
    }
};

// A signed-in launch with an empty database and the gated activity registered.
struct ActivityProfile {
    Launch launch;
    Data::Repository repository;
    std::shared_ptr<GatedActivity> activity = std::make_shared<GatedActivity>();

    ActivityProfile()
    {
        Common::Container::registerType<ChannelActivity>([a = activity] { return a; });
        Common::FileSystem::setUser(QStringLiteral("UCactivity"));
        Data::Database::open(Common::FileSystem::database());
        Data::Database::createTables();
        Data::Database::createIndexes();
    }
    ~ActivityProfile()
    {
        activity->gate.release(10);
        QThreadPool::globalInstance()->waitForDone();
    }

    void addChannel(const QString& id)
    {
        repository.channels.insert({Data::Channel{id, Common::Identifier::empty, id, std::nullopt, std::nullopt, false}});
    }
    void addVideo(const QString& id, const QString& channel, const QDateTime& published)
    {
        repository.videos.insert({Data::Video{id, channel, id, QStringLiteral("1:00"), published, false}});
    }
    // Channel c1 with a video 120 days old, and a refresh held right after it read the videos.
    bool holdScan(const QDateTime& now)
    {
        addChannel(QStringLiteral("c1"));
        addVideo(QStringLiteral("v1"), QStringLiteral("c1"), now.addDays(-120));
        activity->gated = true;
        activity->start();
        return activity->scanned.tryAcquire(1, waitMs);
    }
    bool waitIdle()
    {
        return QTest::qWaitFor([this] { return !activity->isRunning; }, waitMs);
    }
};

} // namespace

class tst_ChannelActivity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The newest video decides: fewer whole local days than the threshold is active. Days are
    // calendar days, so the ages are counted back in local time; the two hours keep a clock
    // change in between from moving a video across a day.
    void newestVideoDecides_data()
    {
        QTest::addColumn<QList<QDateTime>>("published"); // one video each
        QTest::addColumn<bool>("subscribed");
        QTest::addColumn<int>("days");                   // -100: no entry
        QTest::addColumn<bool>("isActive");
        const QDateTime now = QDateTime::currentDateTime();
        const auto ago = [&now](int days, int hours) { return now.addDays(-days).addSecs(-hours * 3600); };
        QTest::newRow("89 days") << QList<QDateTime>{ago(200, 0), ago(89, 2)} << true << 89 << true;
        QTest::newRow("90 days") << QList<QDateTime>{ago(90, 2), ago(120, 0)} << true << 90 << false;
        QTest::newRow("21 hours") << QList<QDateTime>{ago(0, 21)} << true << 0 << true;
        QTest::newRow("published later than now") << QList<QDateTime>{now.addDays(2).addSecs(60)} << true << -2 << true;
        QTest::newRow("no videos") << QList<QDateTime>{} << true << -100 << false;
        QTest::newRow("videos of a channel not stored") << QList<QDateTime>{ago(1, 0)} << false << -100 << false;
    }
    void newestVideoDecides()
    {
        QFETCH(QList<QDateTime>, published);
        QFETCH(bool, subscribed);
        QFETCH(int, days);
        QFETCH(bool, isActive);
        ActivityProfile p;
        if (subscribed)
            p.addChannel(QStringLiteral("c1"));
        for (qsizetype i = 0; i < published.size(); ++i)
            p.addVideo(QStringLiteral("v%1").arg(i), QStringLiteral("c1"), published[i]);

        QVERIFY(!p.activity->isReady);
        p.activity->start();
        QVERIFY(p.waitIdle());
        QVERIFY(p.activity->isReady);
        QCOMPARE(p.activity->cache.value(QStringLiteral("c1"), -100), days);
        QCOMPARE(p.activity->active.contains(QStringLiteral("c1")), days != -100);
        QCOMPARE(p.activity->active.value(QStringLiteral("c1"), false), isActive);
    }

    void wholeDays_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<int>("days");
        const QDateTime evening(QDate(2024, 5, 1), QTime(23, 30));
        QTest::newRow("past midnight, 40 minutes") << evening << evening.addSecs(40 * 60) << 0;
        QTest::newRow("one minute short of two days") << evening << evening.addDays(2).addSecs(-60) << 1;
        QTest::newRow("two days") << evening << evening.addDays(2) << 2;
        QTest::newRow("a day ahead, less one minute") << evening.addDays(1).addSecs(-60) << evening << 0;
        QTest::newRow("two days ahead") << evening.addDays(2) << evening << -2;
    }
    void wholeDays()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(int, days);
        QCOMPARE(ChannelActivity::wholeDays(from, to), days);
    }

    // Moving the threshold recomputes the flags from the cache without a scan; only a reset
    // reads the database again.
    void thresholdChangeReadsNoDatabase()
    {
        ActivityProfile p;
        const QDateTime now = QDateTime::currentDateTime();
        p.addChannel(QStringLiteral("old"));
        p.addChannel(QStringLiteral("new"));
        p.addVideo(QStringLiteral("v1"), QStringLiteral("old"), now.addDays(-70).addSecs(-2 * 3600));
        p.addVideo(QStringLiteral("v2"), QStringLiteral("new"), now.addDays(-1));
        p.activity->start();
        QVERIFY(p.waitIdle());
        QCOMPARE(p.activity->active.value(QStringLiteral("old")), true);

        Data::Database::connection()->execute("DELETE FROM videos");
        channelActivityValue = 2;
        p.activity->start();
        QVERIFY(p.waitIdle());
        QCOMPARE(p.activity->scans.load(), 1);
        QCOMPARE(p.activity->cache.value(QStringLiteral("old")), 70);
        QCOMPARE(p.activity->active.value(QStringLiteral("old"), true), false);
        QCOMPARE(p.activity->active.value(QStringLiteral("new")), true);

        p.activity->reset();
        QVERIFY(p.waitIdle());
        QCOMPARE(p.activity->scans.load(), 2);
        QVERIFY(p.activity->cache.isEmpty());
        QVERIFY(p.activity->active.isEmpty());
    }

    // A download that stores new videos while a refresh is scanning empties the maps and starts
    // no second refresh; the running one reads again instead of publishing what it had read.
    void resetDuringScanIsNotLost()
    {
        ActivityProfile p;
        const QDateTime now = QDateTime::currentDateTime();
        QVERIFY(p.holdScan(now));

        p.addVideo(QStringLiteral("v2"), QStringLiteral("c1"), now.addDays(-3).addSecs(-2 * 3600));
        p.activity->reset();
        p.activity->start();
        QVERIFY(p.activity->isRunning);
        QVERIFY(!p.activity->isReady);
        p.activity->gated = false;
        p.activity->gate.release();

        QVERIFY(p.waitIdle());
        QCOMPARE(p.activity->scans.load(), 2);
        QCOMPARE(p.activity->cache.value(QStringLiteral("c1")), 3);
        QCOMPARE(p.activity->active.value(QStringLiteral("c1")), true);
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(p.activity->scans.load(), 2);
    }

    // The end of a refresh recolours the dots of the rows the mixed tree shows: gray while it
    // runs, then green or red. With the dots switched off no row is touched.
    void visibleRowsAreRecoloured_data()
    {
        QTest::addColumn<bool>("dots");
        QTest::newRow("dots on") << true;
        QTest::newRow("dots off") << false;
    }
    void visibleRowsAreRecoloured()
    {
        QFETCH(bool, dots);
        ActivityProfile p;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        p.addChannel(QStringLiteral("c-fresh"));
        p.addChannel(QStringLiteral("c-stale"));
        p.addVideo(QStringLiteral("v1"), QStringLiteral("c-fresh"), now.addDays(-2));
        p.addVideo(QStringLiteral("v2"), QStringLiteral("c-stale"), now.addDays(-200));
        Common::Container::resolve<Data::Schema>().set();
        windowLayout = WindowLayout::double_;
        showChannelActivity = true;

        QWidget window;
        auto* box = new QHBoxLayout(&window);
        MixedNodeController mixed;
        box->addWidget(mixed.view());
        window.resize(300, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitFor([&] { return mixed.isLoaded; }, waitMs));
        const auto colours = [&] {
            QHash<QString, QColor> shown;
            for (NodeItem* item : mixed.nodeHelper->visibleItems())
                if (item->id.startsWith(QLatin1String("c-")))
                    shown.insert(item->id, item->indicator->color());
            return shown;
        };
        const QColor gray(128, 128, 128);
        QCOMPARE(colours().value(QStringLiteral("c-fresh")), gray);

        showChannelActivity = dots;
        p.activity->start();
        QVERIFY(p.waitIdle());
        QCoreApplication::processEvents();
        const QHash<QString, QColor> shown = colours();
        QCOMPARE(shown.size(), 2);
        if (dots) {
            QVERIFY(shown.value(QStringLiteral("c-fresh")).green() > 150);
            QVERIFY(shown.value(QStringLiteral("c-stale")).red() > 200);
        } else {
            QCOMPARE(shown.value(QStringLiteral("c-fresh")), gray);
            QCOMPARE(shown.value(QStringLiteral("c-stale")), gray);
        }
        mixed.view()->setParent(nullptr);
    }

    // A refresh still scanning when its user signs out is dropped: it reports nothing of the
    // database closed under it and leaves the dots gray. The next user gets a refresh of their
    // own, which the dropped one does not overwrite.
    void refreshOutlivingItsUserIsDropped_data()
    {
        QTest::addColumn<bool>("signInAgain");
        QTest::newRow("signed out") << false;
        QTest::newRow("next user signed in") << true;
    }
    void refreshOutlivingItsUserIsDropped()
    {
        QFETCH(bool, signInAgain);
        ActivityProfile p;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QVERIFY(p.holdScan(now));

        Common::NotificationCenter::post(Common::logoutFinished);
        QVERIFY(!Data::Database::isOpen());
        if (signInAgain) {
            p.activity->gated = false;
            Common::FileSystem::setUser(QStringLiteral("UCnext"));
            Data::Database::open(Common::FileSystem::database());
            Data::Database::createTables();
            p.addChannel(QStringLiteral("c2"));
            p.addVideo(QStringLiteral("v2"), QStringLiteral("c2"), now.addDays(-1));
            Data::Database::close();
            Common::FileSystem::setUser(QStringLiteral("default"));
            showChannelActivity = true;
            Common::NotificationCenter::post(Common::loginFinished, {{QStringLiteral("id"), QStringLiteral("UCnext")}});
            QTRY_VERIFY(Common::Container::resolve<Windows>().mainWindow);
            QVERIFY(p.waitIdle());
        }
        p.activity->gate.release();
        QVERIFY(QThreadPool::globalInstance()->waitForDone(waitMs));
        QCoreApplication::processEvents();

        QVERIFY(!p.activity->isRunning);
        QCOMPARE(p.activity->isReady.load(), signInAgain);
        QHash<QString, bool> expected;
        if (signInAgain)
            expected.insert(QStringLiteral("c2"), true);
        QCOMPARE(p.activity->active.snapshot(), expected);
        QCOMPARE(reportLines(), QStringList());
    }

    // A failed scan is reported and still ends the refresh: every channel shows as inactive.
    void scanFailureEndsTheRefresh()
    {
        ActivityProfile p;
        p.addChannel(QStringLiteral("c1"));
        p.addVideo(QStringLiteral("v1"), QStringLiteral("c1"), QDateTime::currentDateTimeUtc());
        Data::Database::close();
        p.activity->start();
        QVERIFY(p.waitIdle());
        QVERIFY(p.activity->isReady);
        QVERIFY(p.activity->active.isEmpty());
        const QStringList lines = reportLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral(" Quenlark/ChannelActivity buildCache(): ")), qPrintable(lines[0]));
    }
};

QTEST_MAIN(tst_ChannelActivity)

#include "tst_ChannelActivity.moc"
