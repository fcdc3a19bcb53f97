/*
 * Checks what a download shows in the main window and that a run does without one. Most tests
 * build a Window, set the global settings, call DownloadProgress directly in the order a run
 * would, and compare the labels, the bar and the strip after each step. The resume time is tested
 * as plain text formatting. The last test goes through SignedInUser instead and makes real runs
 * against the fake servers, one to its end and one cancelled.
 */
#include <QtTest>

#include "DownloadFixture.h"

#include "core/DownloadProgress.h"
#include "core/DownloadRun.h"
#include "core/Services.h"
#include "shared/Settings.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarButton.h"
#include "mainwindow/ToolbarController.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"

#include <common/Views.h>
#include <data/Schema.h>
#include <services/ServiceHelper.h>
#include <services/Service.h>

#include <QAbstractButton>

using quenlark::DownloadProgress;
using ServiceType = ::Services::ServiceType;

namespace {

// The main window's pieces a download writes to, loaded and registered.
struct Window {
    // Declared first, so that it is set up before the controllers are built and torn down after
    // them.
    Launch launch;
    quenlark::MainControllerBase main;

    // Loading the view has to come before the accessors below, which reach into its child
    // controllers without a null check.
    Window() { main.view(); }

    QString footerText() const { return main.footerController->progressLabel->text(); }
    QString headerMain() const { return main.headerController->mainLabel->text(); }
    QString headerProgress() const { return main.headerController->progressLabel->text(); }
    qreal bar() const { return main.progressController->progressBar->progressValue; }
    bool stripShown() { return main.progressController->isShown(); }
    bool downloadEnabled() { return main.toolbarController->downloadButton->isEnabled(); }
};

// The header's text when it carries no phase: while the footer is visible, and after a run has
// ended.
const QString title = QStringLiteral("Quenlark (Beta)");

} // namespace

class tst_DownloadProgress : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every data row, even a failed one, so a flag left raised by an early return does
    // not reach the next test.
    void cleanup() { quenlark::Services::downloadInProgress = false; }

    // The bar is clamped to 0...100; the texts show the value as delivered.
    void progressTexts_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("value");
        QTest::addColumn<qreal>("bar");
        QTest::addColumn<QString>("footerText");
        QTest::addColumn<QString>("headerMain");
        QTest::addColumn<QString>("headerProgress");
        const QString subscriptions = QStringLiteral("Downloading New Subscriptions");
        const QString videos = QStringLiteral("Downloading New Videos");
        // The type is cast to ServiceType: 0 gives the subscription texts and 1 the video texts.
        // Here 250 fills the bar to 100 while the footer still says 250%, and the header keeps its
        // title.
        QTest::newRow("over 100") << true << 0 << 250 << 100.0 << subscriptions + " - 250%" << title << "";
        QTest::newRow("negative") << true << 1 << -5 << 0.0 << videos + " - -5%" << title << "";
        QTest::newRow("zero") << true << 1 << 0 << 0.0 << videos + " - 0%" << title << "";
        QTest::newRow("in range") << true << 0 << 42 << 42.0 << subscriptions + " - 42%" << title << "";
        // With the footer hidden its label is still written, and the header takes the same text
        // split over its two labels.
        QTest::newRow("footer hidden") << false << 1 << 250 << 100.0 << videos + " - 250%" << videos << " - 250%";
    }
    void progressTexts()
    {
        QFETCH(bool, footer);
        QFETCH(int, type);
        QFETCH(int, value);
        QFETCH(qreal, bar);
        QFETCH(QString, footerText);
        QFETCH(QString, headerMain);
        QFETCH(QString, headerProgress);
        Window w;
        // Set after the window was built, so the texts have to follow the setting as it stands
        // when progress is delivered.
        quenlark::showFooter = footer;
        DownloadProgress::progressed(ServiceType(type), value);
        QCOMPARE(w.bar(), bar);
        QCOMPARE(w.footerText(), footerText);
        QCOMPARE(w.headerMain(), headerMain);
        QCOMPARE(w.headerProgress(), headerProgress);
    }

    // The strip shows at the start of the subscription service only while both settings are
    // on, stays through the change of service, and hides when the video service ends. With the
    // footer hidden the header carries the phase, and is empty between the two services.
    void stripAndHeaderFollowTheRun_data()
    {
        QTest::addColumn<bool>("progress");
        QTest::addColumn<bool>("footer");
        QTest::addColumn<bool>("shown");
        QTest::newRow("both on") << true << true << true;
        QTest::newRow("progress off") << false << true << false;
        QTest::newRow("footer off") << true << false << false;
    }
    void stripAndHeaderFollowTheRun()
    {
        QFETCH(bool, progress);
        QFETCH(bool, footer);
        QFETCH(bool, shown);
        Window w;
        quenlark::showProgress = progress;
        quenlark::showFooter = footer;
        // What the header shows between the two services: the title if the footer carries the
        // phase, otherwise nothing.
        const QString headerIdle = footer ? title : QString();

        // Moves the bar away from 0 first, so that the check after started() proves that a start
        // resets it.
        DownloadProgress::progressed(ServiceType::subscription, 70);
        DownloadProgress::started(ServiceType::subscription);
        QCOMPARE(w.stripShown(), shown);
        QCOMPARE(w.bar(), 0.0);
        QCOMPARE(w.footerText(), "Downloading New Subscriptions");
        QCOMPARE(w.headerMain(), footer ? title : QStringLiteral("Downloading New Subscriptions"));

        DownloadProgress::progressed(ServiceType::subscription, 100);
        DownloadProgress::finished(ServiceType::subscription);
        // The end of the first service must not change the strip, or it would flicker before the
        // video service starts.
        QCOMPARE(w.stripShown(), shown);
        QCOMPARE(w.footerText(), QString());
        QCOMPARE(w.headerMain(), headerIdle);
        QCOMPARE(w.headerProgress(), QString());

        DownloadProgress::started(ServiceType::video);
        QCOMPARE(w.stripShown(), shown);
        QCOMPARE(w.bar(), 0.0);
        QCOMPARE(w.footerText(), "Downloading New Videos");
        QCOMPARE(w.headerMain(), footer ? title : QStringLiteral("Downloading New Videos"));

        DownloadProgress::progressed(ServiceType::video, 30);
        DownloadProgress::finished(ServiceType::video);
        QVERIFY(!w.stripShown());
        QCOMPARE(w.footerText(), QString());
        // After the video service the title is back even with the footer hidden, unlike after the
        // subscription service.
        QCOMPARE(w.headerMain(), title);
        QCOMPARE(w.headerProgress(), QString());
    }

    // However a run ends, the window is left as after a finished run, and the toolbar offers
    // the download again once the flag is down.
    void endOfARunResetsTheWindow()
    {
        Window w;
        quenlark::showFooter = false;
        quenlark::Services::downloadInProgress = true;
        DownloadProgress::started(ServiceType::subscription);
        QVERIFY(!w.downloadEnabled());
        // The strip shows only if a start finds the footer on, while the header carries a phase
        // only with the footer off. Switching the setting between the calls leaves the strip, the
        // footer text and the header text all in place, so ended() has each of them to clear.
        quenlark::showFooter = true;
        DownloadProgress::started(ServiceType::subscription);
        DownloadProgress::progressed(ServiceType::video, 55);
        quenlark::showFooter = false;
        DownloadProgress::progressed(ServiceType::video, 56);
        QVERIFY(w.stripShown());

        // Lowered before ended() is called, because the download button is offered again only once
        // the flag is down.
        quenlark::Services::downloadInProgress = false;
        DownloadProgress::ended();
        QVERIFY(!w.stripShown());
        QCOMPARE(w.footerText(), QString());
        QCOMPARE(w.headerMain(), title);
        QCOMPARE(w.headerProgress(), QString());
        QVERIFY(w.downloadEnabled());
    }

    // The end of a quota pause in local time, named by its day.
    void resumeTime_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("text");
        const QDate today = QDate::currentDate();
        QTest::newRow("today") << 0 << "at 23:59";
        QTest::newRow("tomorrow") << 1 << "tomorrow at 23:59";
        QTest::newRow("later") << 2 << "on " + today.addDays(2).toString("yyyy-MM-dd") + " at 23:59";
    }
    void resumeTime()
    {
        QFETCH(int, days);
        QFETCH(QString, text);
        // The time is passed in UTC and has to be turned back before its day is named. At UTC-5,
        // 23:59 today is 04:59 tomorrow in UTC, so naming the day from the UTC date would give
        // "tomorrow" for the first row.
        const QDateTime until(QDate::currentDate().addDays(days), QTime(23, 59));
        QCOMPARE(DownloadProgress::resumeTime(until.toUTC()), text);
    }

    // Without a main window the texts and the strip are skipped, but a run still keeps the flag
    // and the fields, stores and counts its results, and a cancel still clears them.
    void withoutWindowNothingBreaks()
    {
        SignedInUser s;
        const int total = s.populate();
        // Makes sure that no controller from an earlier test is still registered, since the run
        // would then write to a window after all.
        QVERIFY(!Common::Views::resolve<quenlark::FooterController>());
        QVERIFY(!Common::Views::resolve<quenlark::ProgressController>());

        QVERIFY(s.run());
        QVERIFY(!quenlark::Services::downloadInProgress);
        // A finished run leaves its handles in the fields; the casts give null for an empty field,
        // which the checks below test before they go further.
        const auto subscription = std::dynamic_pointer_cast<quenlark::ServiceHandle>(s.services().subscriptionService);
        const auto video = std::dynamic_pointer_cast<quenlark::ServiceHandle>(s.services().videoService);
        QVERIFY(subscription && subscription->service() && !subscription->service()->isCancelled());
        QVERIFY(video && video->service() && video->run() == subscription->run());
        QCOMPARE(s.storedChannels(), 50);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().channelCount(), 50);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(s.badge.last(), QStringLiteral("badge %1").arg(total));
        QCOMPARE(reportLines(), QStringList());

        // Gives the second run one video to store, so that the unchanged counts at the end show
        // that the cancel discarded it.
        s.youtube.addVideo(s.youtube.channels[2]);
        // Slows the answers down, so that the run is still in its video service when the cancel
        // comes.
        s.youtube.latency = 40;
        ::Services::ServiceHelper::reset();
        // Started directly, because run() would return only after the end and leave nothing to
        // cancel.
        s.services().start(true);
        QVERIFY(quenlark::Services::downloadInProgress);
        // The field is filled once the subscription service is done, so the cancel lands in the
        // second half of the run.
        QVERIFY(QTest::qWaitFor([&] { return s.services().videoService != nullptr; }, downloadWaitMs));
        s.services().cancel();
        QVERIFY(s.waitEnd());
        QVERIFY(!quenlark::Services::downloadInProgress);
        QVERIFY(!s.services().subscriptionService && !s.services().videoService);
        // Leaves time for a late result to arrive and be stored, which the counts below would then
        // reveal.
        QTest::qWait(100);
        QCOMPARE(s.storedVideos(), total);
        QCOMPARE(s.schema().videoCount(), total);
        QCOMPARE(reportLines(), QStringList());
    }
};

QTEST_MAIN(tst_DownloadProgress)

#include "tst_DownloadProgress.moc"
