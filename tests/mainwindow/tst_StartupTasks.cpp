#include <QtTest>

#include "CommandsFixture.h"
#include "VideoFixture.h"

#include "core/NotificationManager.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MainController.h"
#include "player/VideoController.h"
#include "player/VideoItem.h"
#include "shared/Settings.h"
#include "shared/TreeState.h"
#include "toolkit/Dialogs.h"
#include "toolkit/TextBox.h"
#include "tree/ChannelNodeController.h"
#include "tree/FolderNodeController.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeItem.h"
#include "shared/Changes.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/NSLabel.h"

#include <common/Container.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QVBoxLayout>
#include <memory>

using namespace quenlark;
using namespace commands_test;
namespace ids = tree_test::ids;

namespace {

Data::Schema& schema()
{
    return Common::Container::resolve<Data::Schema>();
}

int storedUnwatched()
{
    return int(Common::Container::resolve<Data::Repository>().videos.identifiers(Data::VideoFilter::unwatched).size());
}

// The root controller logging its download and badge steps, with the unwatched count each saw.
class RecordingMain : public MainController {
public:
    explicit RecordingMain(QStringList* log) : _log(log) {}

protected:
    void startupDownload() override
    {
        _log->append(QStringLiteral("download %1").arg(_schema->videoCount()));
        MainController::startupDownload();
    }
    void badgeStep() override
    {
        _log->append(QStringLiteral("badge step %1").arg(_schema->videoCount()));
        MainController::badgeStep();
    }

private:
    QStringList* _log;
};

// The root controller in a window of its own over the video fixture, with the selection of
// cook and garden listed; the settings are stored by `setup` before it shows.
struct Start {
    player_test::VideoProfile profile;
    QStringList log;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QPointer<RecordingMain> main;
    QElapsedTimer shown;

    explicit Start(const std::function<void()>& setup)
    {
        NotificationManager::setCenter(std::make_unique<BadgeCenter>(&log));
        NotificationManager::badgeCount = 0;
        autoStartupDownload = false;
        setup();
        main = new RecordingMain(&log);
        main->setParent(window.get());
        auto* box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(main->view());
        window->resize(1300, 800);
        selectedChannels = {ids::cook, ids::garden};
        main->videoController->reloadVideos();
        shown.start();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
    }
    ~Start()
    {
        Dialogs::setPresenter({});
        if (main)
            main->view()->setParent(nullptr);
        delete main;
        NotificationManager::setCenter(nullptr);
        NotificationManager::badgeCount = 0;
    }
    // Past the question's delay and the badge's hop to the main queue.
    void settle() { QTest::qWait(MainController::askDelayMsecs + 300); }
};

bool anyUnwatchedShown(VideoController& list)
{
    for (VideoItem* item : list.visibleItems())
        if (!item->video->watched || !item->watchedLabel->isVisible())
            return true;
    for (const Data::Video& video : list.videoCache.videos)
        if (!video.watched)
            return true;
    return false;
}

// The counts above zero that the outline's rows on screen show.
QStringList shownCounts(EditableNodeController* outline)
{
    QStringList counts;
    outline->outlineView->outlineView->enumerateAvailableRowViews([&counts](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)); item && item->countLabel->text() != QLatin1String("0"))
            counts.append(item->countLabel->text());
    });
    return counts;
}

} // namespace

class tst_StartupTasks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { tree_test::resetTreeState(); }

    // Which steps run in which order: the marking before the download step, the badge last; in
    // the asking path the badge before the question, the download after the answer.
    void order_data()
    {
        QTest::addColumn<bool>("autoMark");
        QTest::addColumn<bool>("ask");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("badge");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("marked");
        const auto steps = [](std::initializer_list<const char*> lines) {
            QStringList out;
            for (const char* line : lines)
                out.append(QString::fromLatin1(line));
            return out;
        };
        // "badge 0" without the badge setting is the clearing.
        QTest::newRow("auto mark") << true << false << "" << false
                                   << steps({"download 0", "badge step 0", "badge 0"}) << true;
        QTest::newRow("auto mark wins over asking") << true << true << "" << false
                                                    << steps({"download 0", "badge step 0", "badge 0"}) << true;
        QTest::newRow("ask, OK") << false << true << "OK" << false
                                 << steps({"badge step 6", "badge 0", "asked OK", "download 0"}) << true;
        QTest::newRow("ask, Cancel") << false << true << "Cancel" << false
                                     << steps({"badge step 6", "badge 0", "asked Cancel", "download 6"}) << false;
        QTest::newRow("neither") << false << false << "" << false
                                 << steps({"download 6", "badge step 6", "badge 0"}) << false;
        QTest::newRow("auto mark with the badge")
            << true << false << "" << true << steps({"download 0", "badge step 0", "badge 0"}) << true;
        // The marking after the answer brings the badge, shown before the question, to the new total.
        QTest::newRow("ask, OK with the badge")
            << false << true << "OK" << true << steps({"badge step 6", "badge 6", "asked OK", "download 0", "badge 0"})
            << true;
        QTest::newRow("ask, Cancel with the badge")
            << false << true << "Cancel" << true << steps({"badge step 6", "badge 6", "asked Cancel", "download 6"})
            << false;
    }

    void order()
    {
        QFETCH(bool, autoMark);
        QFETCH(bool, ask);
        QFETCH(QString, answer);
        QFETCH(bool, badge);
        QFETCH(QStringList, expected);
        QFETCH(bool, marked);
        QStringList* log = nullptr;
        Start start([&] {
            autoMarkWatchedStartup = autoMark;
            askMarkWatchedStartup = ask;
            showDockBadge = badge;
        });
        log = &start.log;
        answerDialogs(answer, log);
        start.settle();
        QCOMPARE(*log, expected);

        VideoController& list = *start.main->videoController;
        QCOMPARE(storedUnwatched(), marked ? 0 : 6);
        QCOMPARE(schema().videoCount(), marked ? 0 : 6);
        QCOMPARE(anyUnwatchedShown(list), !marked);
        // The footer's count shows the new total with the rest.
        QCOMPARE(start.main->footerController->videoCount, marked ? 0 : 6);
        const QStringList counts = shownCounts(start.main->nodeMixedController);
        QCOMPARE(counts.isEmpty(), marked);
    }

    // The question comes half a second after the view appeared, not before.
    void questionWaitsHalfASecond()
    {
        qint64 askedAfter = -1;
        Start start([] { askMarkWatchedStartup = true; });
        Dialogs::setPresenter([&](QDialog& dialog) {
            askedAfter = start.shown.elapsed();
            dialog.reject();
        });
        QTRY_VERIFY(askedAfter >= 0);
        QVERIFY2(askedAfter >= MainController::askDelayMsecs - 20, qPrintable(QString::number(askedAfter)));
    }

    // A root controller gone before the delay asks nothing and starts no download.
    void releasedControllerAsksNothing()
    {
        bool asked = false;
        Start start([] { askMarkWatchedStartup = true; });
        Dialogs::setPresenter([&](QDialog& dialog) {
            asked = true;
            dialog.reject();
        });
        QTRY_COMPARE(start.log, (QStringList{QStringLiteral("badge step 6"), QStringLiteral("badge 0")}));
        start.main->view()->setParent(nullptr);
        delete start.main;
        start.settle();
        QVERIFY(!asked);
        QCOMPARE(start.log, (QStringList{QStringLiteral("badge step 6"), QStringLiteral("badge 0")}));
    }

    // The tasks run once per main window: showing it again after a hide (as after being
    // minimised) runs nothing, not even the download.
    void secondShowRunsNothing()
    {
        Start start([] { autoMarkWatchedStartup = true; });
        start.settle();
        QCOMPARE(start.log, (QStringList{QStringLiteral("download 0"), QStringLiteral("badge step 0"), QStringLiteral("badge 0")}));
        // New unwatched videos since, which a second marking would take.
        Common::Container::resolve<Data::Repository>().videos.setWatched(false, QStringLiteral("cookPasta01"));
        schema().set();
        start.window->hide();
        start.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(start.window.get()));
        start.settle();
        QCOMPARE(start.log, (QStringList{QStringLiteral("download 0"), QStringLiteral("badge step 0"), QStringLiteral("badge 0")}));
        QCOMPARE(storedUnwatched(), 1);
    }

    // In three columns both the category tree's and the channel list's rows show the new counts.
    void threeColumnsRefreshBothOutlines()
    {
        Start start([] {
            windowLayout = WindowLayout::triple;
            autoMarkWatchedStartup = true;
        });
        start.settle();
        QCOMPARE(shownCounts(start.main->nodeFolderController), QStringList{});
        QCOMPARE(shownCounts(start.main->nodeChannelController), QStringList{});
    }

    // A refused write is reported and changes nothing on screen: counters, rows, cache and
    // footer keep what the database still holds; the download step still runs.
    void failedMarkingChangesNothing()
    {
        Start start([] {
            autoMarkWatchedStartup = true;
            Data::Database::connection()->execute(
                "CREATE TRIGGER refuse BEFORE UPDATE ON videos BEGIN SELECT RAISE(ABORT, 'refused'); END;");
        });
        start.settle();
        QCOMPARE(start.log, (QStringList{QStringLiteral("download 6"), QStringLiteral("badge step 6"), QStringLiteral("badge 0")}));
        QCOMPARE(storedUnwatched(), 6);
        QCOMPARE(schema().videoCount(), 6);
        QVERIFY(anyUnwatchedShown(*start.main->videoController));
        QCOMPARE(start.main->footerController->videoCount, 6);
        const QStringList lines = player_test::reportLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("Quenlark/MainController autoMarkWatchedStartup()")), qPrintable(lines[0]));
    }

    // The start-up marking leaves nothing to undo.
    void markingCannotBeUndone()
    {
        Start start([] { autoMarkWatchedStartup = true; });
        start.settle();
        QVERIFY(Common::Container::resolve<Changes>().undos.isEmpty());
    }
};

QTEST_MAIN(tst_StartupTasks)
#include "tst_StartupTasks.moc"
