/*
 * Checks the pieces the download services are built from: the duration and feed parsers, the
 * readers for YouTube API answers and errors, the uploads playlist id, the limit on manual runs,
 * and the per-user record of past runs. The parser tests feed literals or fixture files to one
 * function and compare the result, so they need no order. The tests of the limit and the record
 * work on static ServiceHelper state, so each creates a TempProfile first, and the limit test also
 * resets the counters at both ends.
 */
#include <QtTest>

#include "support/FakeYouTube.h"
#include "support/TempProfile.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <services/ServiceHelper.h>
#include <services/api/Duration.h>
#include <services/api/Feed.h>
#include <services/api/Parse.h>

using Services::ServiceHelper;
using Services::api::Duration;
using Services::api::Feed;

class tst_ServiceParts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once, before the first test function and its data rows, so the
    // process-wide setup is in place before a test touches the profile.
    void initTestCase() { TempProfile::isolateProcess(); }

    // Qt Test pairs this with durations() by name and runs that once per row. The LL suffixes
    // matter: the column type is checked at run time, and a plain int would not match qint64.
    void durations_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("minutes and seconds") << "PT15M33S" << true << 933LL << "15:33";
        QTest::newRow("hours") << "PT1H2M3S" << true << 3723LL << "1:02:03";
        QTest::newRow("seconds only") << "PT45S" << true << 45LL << "0:45";
        // 86400 + 2 * 3600 + 3 * 60 = 93780. The text has no day field, so the day joins the
        // hours: 24 + 2 = 26.
        QTest::newRow("days") << "P1DT2H3M" << true << 93780LL << "26:03:00";
        // A zero length is valid and reads "0:00", which keeps it apart from the unreadable inputs
        // below, whose text is empty.
        QTest::newRow("live or upcoming") << "P0D" << true << 0LL << "0:00";
        QTest::newRow("whole hour") << "PT1H" << true << 3600LL << "1:00:00";
        QTest::newRow("weeks") << "P1W" << true << 604800LL << "168:00:00";
        QTest::newRow("empty") << "" << false << 0LL << "";
        QTest::newRow("clock text") << "15:33" << false << 0LL << "";
        // A T promises at least one time field after it, so it is rejected when none follows, with
        // or without days in front.
        QTest::newRow("time marker without fields") << "PT" << false << 0LL << "";
        QTest::newRow("days then empty time") << "P1DT" << false << 0LL << "";
        QTest::newRow("number without unit") << "PT15" << false << 0LL << "";
        QTest::newRow("fields out of order") << "PT3S2M" << false << 0LL << "";
        QTest::newRow("hours before the time marker") << "P2H" << false << 0LL << "";
        QTest::newRow("months are not fixed") << "P1M" << false << 0LL << "";
        QTest::newRow("negative") << "-PT5S" << false << 0LL << "";
    }

    void durations()
    {
        QFETCH(QString, iso);
        QFETCH(bool, valid);
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const Duration d = Duration::parse(iso);
        QCOMPARE(d.valid, valid);
        // The seconds of an invalid duration are left unchecked, so the zeros in those rows carry
        // no meaning; the text is compared for every row.
        if (valid)
            QCOMPARE(d.seconds, seconds);
        QCOMPARE(d.text(), text);
    }

    void feedReadsEntriesNewestFirst()
    {
        QString error;
        const auto feed = Feed::parse(FakeYouTube::fixture("feed.xml"), &error);
        // A failed check returns from the test, so the result is dereferenced below only when
        // parsing succeeded; the parser's own error becomes the failure message.
        QVERIFY2(feed, qPrintable(error));
        QCOMPARE(feed->channelId, QStringLiteral("UCfixtureChannel0000000a"));
        // The entry whose id could break a query string is dropped, the rest kept in order.
        QCOMPARE(feed->entries.size(), 3);
        QCOMPARE(feed->entries[0].videoId, QStringLiteral("fixVideo001"));
        QCOMPARE(feed->entries[0].title, QStringLiteral("Soldering <tiny> parts"));
        // QDateTime compares moments in time, so an offset in the feed has to be applied for this
        // to match.
        QCOMPARE(feed->entries[0].published, QDateTime(QDate(2024, 5, 2), QTime(16, 0, 12), Qt::UTC));
        QCOMPARE(feed->entries[1].videoId, QStringLiteral("fixVideo-02"));
        QCOMPARE(feed->entries[1].title, QStringLiteral("Ünïcödé title — with dash"));
        QCOMPARE(feed->entries[2].videoId, QStringLiteral("fixVideo_03"));
    }

    void feedRejectsWhatIsNoFeed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray whole = FakeYouTube::fixture("feed.xml");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("html error page") << QByteArray("<html><body>429 Too Many Requests</body></html>");
        // Half of a good feed is XML that ends early. It has to fail as a whole, not yield the
        // entries read up to the cut.
        QTest::newRow("cut short") << whole.left(whole.size() / 2);
        QTest::newRow("json") << QByteArray("{\"items\": []}");
        // The element names look right here, but they lack the namespaces, so names alone must not
        // be enough.
        QTest::newRow("rss without namespace") << QByteArray("<feed><entry><videoId>abc</videoId></entry></feed>");
    }

    void feedRejectsWhatIsNoFeed()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!Feed::parse(bytes));
    }

    void videosAnswerIsRead()
    {
        const auto videos = Services::api::VideoItem::parse(FakeYouTube::fixture("videos.json"));
        QVERIFY(videos);
        QCOMPARE(videos->size(), 2);
        const auto& first = videos->at(0);
        QCOMPARE(first.id, QStringLiteral("fixVideo001"));
        QCOMPARE(first.tags, QStringList({"solder", "electronics", "how to"}));
        QCOMPARE(first.description, QStringLiteral("Part one.\nSecond line."));
        QCOMPARE(first.duration, QStringLiteral("PT15M33S"));
        QCOMPARE(first.live, QStringLiteral("none"));
        const auto& second = videos->at(1);
        QCOMPARE(second.live, QStringLiteral("upcoming"));
        // Fractional seconds in a date still parse.
        QCOMPARE(second.published, QDateTime(QDate(2024, 4, 28), QTime(9, 30, 0, 123), Qt::UTC));
    }

    void errorReasons_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("quota");
        QTest::newRow("quota") << "error-quota.json" << "quotaExceeded" << true;
        QTest::newRow("no uploads") << "error-playlist-not-found.json" << "playlistNotFound" << false;
        QTest::newRow("expired token") << "error-401.json" << "authError" << false;
        QTest::newRow("backend") << "error-backend.json" << "backendError" << false;
    }

    void errorReasons()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, reason);
        QFETCH(bool, quota);
        const QByteArray body = FakeYouTube::fixture(fixture);
        QCOMPARE(Services::api::errorReason(body), reason);
        // The quota check works on the reason taken from the same body, so this covers the two
        // functions chained together.
        QCOMPARE(Services::api::isQuotaReason(Services::api::errorReason(body)), quota);
        QVERIFY(!Services::api::errorMessage(body).isEmpty());
    }

    void uploadsPlaylist()
    {
        // Only the prefix changes, UC to UU; the rest of the channel id is kept.
        QCOMPARE(Services::api::uploadsPlaylist("UCfixtureChannel0000000a"), QStringLiteral("UUfixtureChannel0000000a"));
        QVERIFY(Services::api::uploadsPlaylist("HCfixtureChannel0000000a").isEmpty());
        // The prefix is right, but & and = would add a parameter to a request, so the id gives an
        // empty result.
        QVERIFY(Services::api::uploadsPlaylist("UC&playlistId=x").isEmpty());
    }

    void manualRunsAreLimited()
    {
        TempProfile profile;
        ServiceHelper::reset();
        const QDateTime start(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
        // Runs at 10:00, 10:01 and 10:02 use up the three that are allowed; the first one opens
        // the 15 minute window.
        for (int i = 0; i < 3; ++i)
            QVERIFY(ServiceHelper::isServiceAllowedToRun(start.addSecs(i * 60)));
        QVERIFY(!ServiceHelper::isServiceAllowedToRun(start.addSecs(3 * 60)));
        // At 10:03 three of the 15 minutes have passed, which leaves 12.
        QCOMPARE(ServiceHelper::wait.load(), 12);
        QVERIFY(!ServiceHelper::isServiceAllowedToRun(start.addSecs(14 * 60 + 30)));
        // Only 30 seconds are left, and they round up to 1, so a refused start never reports a
        // wait of 0.
        QCOMPARE(ServiceHelper::wait.load(), 1);
        // An automatic run gives three manual runs back at once.
        ServiceHelper::runs = 3;
        QVERIFY(ServiceHelper::isServiceAllowedToRun(start.addSecs(14 * 60 + 40)));
        // A new window starts 15 minutes after the first manual run of the last one.
        ServiceHelper::runs = 0;
        // The window still counts from 10:00, so 10:15 opens a new one although no runs were left.
        // Had the run at 10:14:40 moved the start, this would be refused.
        QVERIFY(ServiceHelper::isServiceAllowedToRun(start.addSecs(15 * 60)));
        // The new window grants three runs, and the call just made took one.
        QCOMPARE(ServiceHelper::runs.load(), 2);
        ServiceHelper::reset();
    }

    void serviceInfoIsRecordedPerUser()
    {
        TempProfile profile;
        const QDateTime when(QDate(2024, 3, 1), QTime(10, 0, 5), Qt::UTC);
        // The argument type picks the overload, and so which of the two values is stored; the cast
        // keeps the number on the qint64 one.
        ServiceHelper::updateServiceInfo(qint64(1'709'287'205));
        ServiceHelper::updateServiceInfo(when);
        QCOMPARE(ServiceHelper::subscriptionInfo(), qint64(1'709'287'205));
        QCOMPARE(ServiceHelper::videoDate(), when);
        Common::FileSystem::setUser("someoneElse");
        // For a user without a record the number reads as 0 and the date as invalid, rather than
        // showing the previous user's values.
        QCOMPARE(ServiceHelper::subscriptionInfo(), qint64(0));
        QVERIFY(!ServiceHelper::videoDate().isValid());
    }

    void serviceInfoThrowsWhenItCannotBeWritten()
    {
        TempProfile profile;
        // The user's folder is taken by a file.
        QDir().mkpath(QFileInfo(Common::FileSystem::userFolder()).absolutePath());
        // The parent folder has to exist for this file to be created. Once it stands at the
        // folder's path, no folder can be made there and both writes must throw.
        QFile blocker(Common::FileSystem::userFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY_THROWS_EXCEPTION(Common::Exception, ServiceHelper::updateServiceInfo(qint64(5)));
        QVERIFY_THROWS_EXCEPTION(Common::Exception, ServiceHelper::updateServiceInfo(QDateTime::currentDateTimeUtc()));
    }
};

// Nothing here needs widgets, so a QCoreApplication is enough and the tests run without a display.
QTEST_GUILESS_MAIN(tst_ServiceParts)
#include "tst_ServiceParts.moc"
