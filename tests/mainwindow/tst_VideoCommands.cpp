/*
 * Runs the commands of the video list in a whole main window and checks what they do to the list,
 * the database, the tree, the footer, the badge, the tabs and the clipboard. Every test builds a
 * Listed, which selects two channels and loads their videos; most then set the clicked row and
 * perform an action by name, the way the menu does. State gathers the places that hold or show one
 * video's watched mark, so a test can compare them all before and after a command. Tests that open
 * addresses outside the program make a Browser first and read what it collected.
 */
#include <QtTest>

#include "CommandsFixture.h"
#include "VideoFixture.h"

#include "core/Windows.h"
#include "extras/QRController.h"
#include "extras/QRWindow.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/MainController.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/VideoController.h"
#include "player/VideoItem.h"
#include "player/YouTubeController.h"
#include "shared/Changes.h"
#include "shared/TreeState.h"
#include "toolkit/NSLabel.h"
#include "toolkit/TextBox.h"
#include "toolkit/Window.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/OutlineView.h"
#include "toolkit/lists/PlainOutlineView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeItem.h"
#include "tree/NodeItemBase.h"

#include <common/Container.h>
#include <common/YouTube.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Connection.h>

#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrlQuery>

using namespace quenlark;
using namespace commands_test;
namespace ids = tree_test::ids;

namespace {

Data::Schema& schema()
{
    return Common::Container::resolve<Data::Schema>();
}

// Asks the repository rather than the list, so it shows whether a marking really reached the
// database. An unknown id gives false, the same as an unwatched video.
bool storedWatched(const QString& id)
{
    const QList<Data::Video> videos = Common::Container::resolve<Data::Repository>().videos.getIds({id}, 2, 0);
    return !videos.isEmpty() && videos.first().watched;
}

// The main window listing cook's and garden's videos, with the Dock badge on.
struct Listed : MainShell {
    Listed()
        : MainShell([] { showDockBadge = true; })
    {
        selectedChannels = {ids::cook, ids::garden};
        list().reloadVideos();
        // Lets work queued by the loading finish before the log is emptied; an entry arriving
        // later would be taken for an effect of the command under test.
        QTest::qWait(50);
        // The badge of the start-up steps is in; what follows is the marking's.
        log.clear();
        // Starts the badge at the full unwatched count, so that a marking can be seen to move it
        // by one.
        NotificationManager::badgeCount = schema().videoCount();
    }
    VideoController& list() const { return *main->videoController; }
    // Searches only the rows on screen and gives null for any other video. Callers use the result
    // without checking it, so tests must choose videos that are in view.
    VideoItem* row(const QString& id) const
    {
        for (VideoItem* item : list().visibleItems())
            if (item->video && item->video->id == id)
                return item;
        return nullptr;
    }
    // The index in the cache serves as the table's row number, so the two must keep the same
    // order. An unlisted video gives -1, which the table takes as no clicked row.
    int rowIndex(const QString& id) const
    {
        const QList<Data::Video>& videos = list().videoCache.videos;
        for (int i = 0; i < videos.size(); ++i)
            if (videos[i].id == id)
                return i;
        return -1;
    }
    // Opens the video menu's action on the row, as the menu does after a right click there.
    void choose(const QString& action, const QString& id) const
    {
        // The action takes its video from the clicked row, so this has to be set before perform.
        list().tableView->tableView->setClickedRow(rowIndex(id));
        list().perform(action);
    }
    // Reads the copy held by the list's cache, which is separate from the one held by the row's
    // item. A video missing from the cache also gives false.
    bool cachedWatched(const QString& id) const
    {
        for (const Data::Video& video : list().videoCache.videos)
            if (video.id == id)
                return video.watched;
        return false;
    }
    // The count the mixed tree's row of the node shows.
    QString treeCount(const QString& id) const
    {
        // Stays empty when the tree has no row view for the node, which differs from a row showing
        // 0.
        QString shown;
        main->nodeMixedController->outlineView->outlineView->enumerateAvailableRowViews(
            [&](TableRowView* rowView, int) {
                if (auto* item = qobject_cast<NodeItem*>(rowView->viewAtColumn(0)); item && item->id == id)
                    shown = item->countLabel->text();
            });
        return shown;
    }
    // In the order of the tab bar; a newly opened tab is expected at the end.
    QList<TabItem*> tabs() const { return main->youTubeController->tabView->tabBar->tabs(); }
};

// Everything the marking of one video keeps in step.
struct State {
    // The row's item and the list's cache each have their own copy of the video, and the label is
    // what the user sees; a marking that misses one of them shows up as a difference here.
    bool row = false;
    bool label = false;
    bool cached = false;
    bool stored = false;
    // This and the counts below are of unwatched videos, so marking as watched lowers them and
    // marking as unwatched raises them.
    int channel = 0;
    int footer = 0;
    QString tree;
    int badge = 0;

    // The video must have a row on screen, since the item is used unchecked. The values are
    // matched to the fields by position: several share a type, so a field moved or added above
    // without the same change here can compile and still mix them up.
    static State of(const Listed& shell, const QString& id)
    {
        VideoItem* item = shell.row(id);
        return {item->video->watched, item->watchedLabel->isVisible(), shell.cachedWatched(id), storedWatched(id),
                schema().videoCount(item->video->channelId), shell.main->footerController->videoCount,
                shell.treeCount(item->video->channelId), NotificationManager::badgeCount};
    }
    // Compares every field, so a new one takes part by itself, but toString must be extended for
    // it to appear in a failure message.
    bool operator==(const State&) const = default;
};

// QCOMPARE finds this through the namespace of State and prints both sides with it on failure. The
// caller frees the text with delete[], which is why it comes from QTest::toString.
char* toString(const State& s)
{
    return QTest::toString(QStringLiteral("row %1 label %2 cache %3 db %4 channel %5 footer %6 tree %7 badge %8")
                               .arg(s.row).arg(s.label).arg(s.cached).arg(s.stored).arg(s.channel).arg(s.footer)
                               .arg(s.tree).arg(s.badge));
}

} // namespace

class tst_VideoCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { tree_test::resetTreeState(); }

    // Marking moves the row, cache, database, channel counter, footer, tree row and badge
    // together; a video already in that state changes nothing anywhere.
    void marking_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("video");
        // The sign also tells the mark expected afterwards: -1 means watched, 1 unwatched, and 0
        // that nothing may move.
        QTest::addColumn<int>("change"); // of the unwatched counts
        QTest::newRow("watched: an unwatched video") << "markWatched" << "cookPasta01" << -1;
        QTest::newRow("watched: already watched") << "markWatched" << "cookBread02" << 0;
        QTest::newRow("unwatched: a watched video") << "markUnwatched" << "cookBread02" << 1;
        QTest::newRow("unwatched: already unwatched") << "markUnwatched" << "cookPasta01" << 0;
        QTest::newRow("open in a new tab marks") << "openNew" << "gardenTom01" << -1;
        QTest::newRow("open in the browser marks") << "openBrowser" << "cookSoup003" << -1;
    }

    void marking()
    {
        QFETCH(QString, action);
        QFETCH(QString, video);
        QFETCH(int, change);
        // Takes the address that the openBrowser row opens. Declared before the shell, so it is
        // still there while the window is torn down.
        Browser browser;
        Listed shell;
        const State before = State::of(shell, video);
        shell.choose(action, video);
        QTest::qWait(20);
        State expected = before;
        // For an unwatched video in a channel whose tree row shows 3, marking as watched has
        // change -1: the four flags become true, the channel, footer and badge counts drop by one,
        // and the tree text becomes 2. With change 0 the expected state is simply the one before.
        if (change != 0) {
            const bool watched = change < 0;
            expected.row = expected.label = expected.cached = expected.stored = watched;
            expected.channel += change;
            expected.footer += change;
            expected.tree = QString::number(before.tree.toInt() + change);
            expected.badge += change;
        }
        QCOMPARE(State::of(shell, video), expected);
        // The marking of one video leaves nothing to undo.
        QVERIFY(Common::Container::resolve<Changes>().undos.isEmpty());
        // Listed emptied the log, so an entry can only come from this command: there must be one
        // when the counts moved, and none when the video was already in that state.
        QCOMPARE(shell.log.isEmpty(), change == 0);
    }

    // A write the database refuses is reported, and nothing on screen moves.
    void refusedWriteChangesNothing_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("video");
        QTest::addColumn<QString>("function");
        // Aborts each update of the videos table while the rest of the database stays writable;
        // the read-only row instead makes SQLite refuse every write on the connection.
        const QString trigger = "CREATE TRIGGER refuse BEFORE UPDATE ON videos BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        QTest::newRow("trigger, watched") << trigger << "markWatched" << "cookPasta01" << "setWatched(item:)";
        QTest::newRow("trigger, unwatched") << trigger << "markUnwatched" << "cookBread02" << "setUnwatched(item:)";
        QTest::newRow("read-only, watched") << "PRAGMA query_only = ON;" << "markWatched" << "cookPasta01"
                                            << "setWatched(item:)";
    }

    void refusedWriteChangesNothing()
    {
        QFETCH(QString, statement);
        QFETCH(QString, action);
        QFETCH(QString, video);
        QFETCH(QString, function);
        Listed shell;
        const State before = State::of(shell, video);
        // Runs after the window is loaded and the state is read, so that only the command's own
        // write meets the refusal.
        Data::Database::connection()->execute(statement.toUtf8().constData());
        shell.choose(action, video);
        QTest::qWait(20);
        // Lets the connection write again for whatever follows. In the trigger rows it was never
        // switched on, and this changes nothing.
        Data::Database::connection()->execute("PRAGMA query_only = OFF;");
        QCOMPARE(State::of(shell, video), before);
        QVERIFY(shell.log.isEmpty());
        const QStringList lines = player_test::reportLines();
        // One refused write must give exactly one report. The count is checked first because the
        // next line reads lines[0].
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral("Quenlark/VideoController ") + function), qPrintable(lines[0]));
    }

    // A primary click opens in the current tab, or a new one with Alt or Control held; another
    // button always opens a new tab. Each marks the video watched.
    void opening_data()
    {
        // The button and modifiers travel through the table as plain ints and are cast back to
        // Qt's types for the click.
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("newTab");
        QTest::newRow("primary") << int(Qt::LeftButton) << int(Qt::NoModifier) << false;
        QTest::newRow("primary with Alt") << int(Qt::LeftButton) << int(Qt::AltModifier) << true;
        QTest::newRow("primary with Control") << int(Qt::LeftButton) << int(Qt::ControlModifier) << true;
        QTest::newRow("primary with Shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << false;
        QTest::newRow("middle") << int(Qt::MiddleButton) << int(Qt::NoModifier) << true;
    }

    void opening()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(bool, newTab);
        Listed shell;
        // A first tab, selected, showing another video.
        shell.main->youTubeController->openInNewTab(shell.row(QStringLiteral("cookBread02"))->video.value());
        QCOMPARE(shell.tabs().size(), 1);
        VideoItem* item = shell.row(QStringLiteral("gardenTom01"));
        // The click goes to the thumbnail rather than to the row's item, at its centre.
        QTest::mouseClick(item->thumbnailView, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers),
                          item->thumbnailView->rect().center());
        // Polls, as the mark may be stored only after the click has returned; the tabs are read
        // once it is.
        QTRY_VERIFY(storedWatched(QStringLiteral("gardenTom01")));
        const QList<TabItem*> tabs = shell.tabs();
        // Without a new tab the single existing one is reused, so the last tab shows the clicked
        // video in both cases.
        QCOMPARE(tabs.size(), newTab ? 2 : 1);
        QCOMPARE(tabs.last()->videoId, QStringLiteral("gardenTom01"));
        // A new tab is not selected while another one is.
        QCOMPARE(shell.main->youTubeController->tabView->tabBar->selectedTab->videoId,
                 newTab ? QStringLiteral("cookBread02") : QStringLiteral("gardenTom01"));
    }

    // Copying gives the title and the address on two lines, or the address alone.
    void copying_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("expected");
        const QString address = Common::YouTube::videoURLString(QStringLiteral("cookPasta01"));
        QTest::newRow("with title") << "copyWithTitle" << QStringLiteral("Fresh pasta in ten minutes\n") + address;
        QTest::newRow("without title") << "copyWithoutTitle" << address;
    }

    void copying()
    {
        QFETCH(QString, action);
        QFETCH(QString, expected);
        Listed shell;
        // A known text first, so that something left on the clipboard by an earlier test cannot
        // pass for the result.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        shell.choose(action, QStringLiteral("cookPasta01"));
        QCOMPARE(QGuiApplication::clipboard()->text(), expected);
        // Unlike opening, copying must leave the video unwatched.
        QVERIFY(!storedWatched(QStringLiteral("cookPasta01")));
    }

    // Sharing offers a small menu whose copy gives the same texts.
    void sharingOffersCopyAndMail()
    {
        Browser browser;
        Listed shell;
        shell.choose(QStringLiteral("shareWithTitle"), QStringLiteral("cookPasta01"));
        // The menu and its actions are found by object name, so renaming any of them breaks this
        // test.
        auto* picker = shell.list().tableView->findChild<QMenu*>(QStringLiteral("SharingMenu"));
        QVERIFY(picker);
        QAction* email = picker->findChild<QAction*>(QStringLiteral("email"));
        QVERIFY(email);
        email->trigger();
        QCOMPARE(browser.opened.size(), 1);
        QCOMPARE(browser.opened[0].scheme(), QStringLiteral("mailto"));
        // The body is percent-encoded inside the mailto address; full decoding brings back the
        // line break and the plain video address for the comparison.
        QCOMPARE(QUrlQuery(browser.opened[0]).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 QStringLiteral("Fresh pasta in ten minutes\n") + Common::YouTube::videoURLString("cookPasta01"));
        picker->findChild<QAction*>(QStringLiteral("copy"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Fresh pasta in ten minutes\n") + Common::YouTube::videoURLString("cookPasta01"));
        // Triggering actions from code does not close a menu, so it is closed here before the
        // window goes.
        picker->close();
    }

    // Finding the channel selects it alone in the tree, which lists its videos.
    void findChannelSelectsItInTheTree()
    {
        Listed shell;
        shell.choose(QStringLiteral("findChannel"), QStringLiteral("gardenTom01"));
        // Listed had selected both channels, so a list with garden alone shows that the selection
        // was replaced, not added to.
        QTRY_COMPARE(selectedChannels, QStringList{ids::garden});
    }

    // The channel's page and the QR code of the video's address.
    void channelPageAndQRCode()
    {
        Browser browser;
        Listed shell;
        shell.choose(QStringLiteral("openChannel"), QStringLiteral("gardenTom01"));
        QCOMPARE(browser.opened, QList<QUrl>{Common::YouTube::channelURL(ids::garden)});
        QString encoded;
        // Queued before the command because generateQRCode returns only after its window is
        // closed: the timer fires while that window is open, reads the code and clicks the close
        // button. Started afterwards, it would come too late.
        QTimer::singleShot(0, [&] {
            auto* qr = dynamic_cast<QRController*>(MainShell::windows().qrWindow->window()->contentViewController());
            // Compares the address stored as text in the image under the key QR; the drawn pattern
            // itself is not decoded.
            encoded = qr->imageView->pixmap().toImage().text(QStringLiteral("QR"));
            qr->closeButton->click();
        });
        shell.choose(QStringLiteral("generateQRCode"), QStringLiteral("gardenTom01"));
        QCOMPARE(encoded, Common::YouTube::videoURL(QStringLiteral("gardenTom01")).toString());
    }

    // While the video menu is open every row on screen but the clicked one is dimmed to half;
    // closing it brings them all back.
    void dimmingWhileTheMenuIsOpen_data()
    {
        QTest::addColumn<QString>("clicked");
        QTest::newRow("on a row") << "cookSoup003";
        QTest::newRow("below the last row") << "";
    }

    void dimmingWhileTheMenuIsOpen()
    {
        QFETCH(QString, clicked);
        Listed shell;
        // The same items are read before, during and after the menu, so the list must not rebuild
        // its rows in between.
        const QList<VideoItem*> rows = shell.list().visibleItems();
        QVERIFY(rows.size() > 2);
        shell.list().tableView->tableView->setClickedRow(clicked.isEmpty() ? -1 : shell.rowIndex(clicked));
        QMenu* menu = shell.list().videoMenu.get();
        // Gives each row as its id and opacity, such as "cookSoup003 1" or "cookSoup003 0.5", so a
        // failure names the row that is wrong.
        const auto alphas = [&rows] {
            QStringList shown;
            for (VideoItem* row : rows)
                shown.append(row->video->id + QLatin1Char(' ') + QString::number(alphaValue(row)));
            return shown;
        };
        QStringList dimmed;
        // With no clicked row the id is empty and matches no video, so every row is expected at
        // 0.5.
        for (VideoItem* row : rows)
            dimmed.append(row->video->id + (row->video->id == clicked ? QStringLiteral(" 1") : QStringLiteral(" 0.5")));
        QStringList full;
        for (VideoItem* row : rows)
            full.append(row->video->id + QStringLiteral(" 1"));

        // Only the menu's signals are sent; no menu is really opened, which would wait for the
        // user. The clicked row is already set, since it decides which row stays bright.
        emit menu->aboutToShow();
        QTRY_COMPARE(alphas(), dimmed);
        emit menu->aboutToHide();
        QTRY_COMPARE(alphas(), full);
    }

    // A menu opened below the last row acts on nothing.
    void noClickedRowDoesNothing()
    {
        Listed shell;
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        shell.list().tableView->tableView->setClickedRow(-1);
        // One action for each kind of effect: marking would leave an entry in the log, copying
        // would replace the clipboard text, and opening would add a tab. The checks below cover
        // the three.
        for (const char* action : {"markWatched", "copyWithTitle", "openNew"})
            shell.list().perform(QString::fromLatin1(action));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        QVERIFY(shell.tabs().isEmpty());
        QVERIFY(shell.log.isEmpty());
    }
};

QTEST_MAIN(tst_VideoCommands)
#include "tst_VideoCommands.moc"
