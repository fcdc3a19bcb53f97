/*
 * Checks how the Windows registry loads, tracks, raises and forgets the application's windows. A
 * test builds a Launch, opens windows by name with show() and reads back what the registry tracks
 * with field(). Windows is also the delegate of its windows, so closing, losing the keyboard and
 * full screen all lead back to it. ViewsInside plants objects in a window to show whether its
 * views left Common::Views along with it. The later cases cover modal loops and the close of the
 * main window, which saves the open tabs, closes them and takes other windows down too.
 */
#include "CoreFixture.h"

#include "core/LoginWindow.h"
#include "core/Storyboards.h"
#include "core/Windows.h"
#include "edits/ArchiveWindow.h"
#include "edits/CreateWindow.h"
#include "edits/MarkWindow.h"
#include "edits/RenameWindow.h"
#include "extras/DownloadWindow.h"
#include "extras/FeedbackController.h"
#include "extras/FeedbackWindow.h"
#include "extras/QRController.h"
#include "extras/QRWindow.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/MainController.h"
#include "mainwindow/MainWindow.h"
#include "player/TabBar.h"
#include "player/TabItem.h"
#include "player/TabView.h"
#include "player/YouTubeController.h"
#include "support/FakePlayerView.h"
#include "settings/SettingsWindow.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Layout.h"
#include "toolkit/ViewController.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Views.h>

#include <QApplication>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace quenlark;

namespace {

// Resolved again at each call, so no helper holds on to a Windows object from an earlier test.
Windows& registry()
{
    return Common::Container::resolve<Windows>();
}

// Covers the names in "showable"; a name added there needs a branch here and in field(). The modal
// windows are left out because showing them would block the caller.
void show(const QString& name)
{
    auto& w = registry();
    if (name == QLatin1String("Main")) w.showMain();
    else if (name == QLatin1String("Login")) w.showLogin();
    else if (name == QLatin1String("Settings")) w.showSettings();
    else if (name == QLatin1String("Archive")) w.showArchive();
    else if (name == QLatin1String("Feedback")) w.showFeedback();
    else if (name == QLatin1String("Mark")) w.showMark();
    else if (name == QLatin1String("Download")) w.showDownload();
    else QFAIL("no such window");
}

// Null means the registry tracks no such window, which is how the tests ask whether it was
// forgotten. A misspelled name gives null as well. The pointer owns nothing and should be fetched
// again after a close.
WindowController* field(const QString& name)
{
    auto& w = registry();
    if (name == QLatin1String("Main")) return w.mainWindow.get();
    if (name == QLatin1String("Login")) return w.loginWindow.get();
    if (name == QLatin1String("Settings")) return w.settingsWindow.get();
    if (name == QLatin1String("Archive")) return w.archiveWindow.get();
    if (name == QLatin1String("Feedback")) return w.feedbackWindow.get();
    if (name == QLatin1String("Mark")) return w.markWindow.get();
    if (name == QLatin1String("Download")) return w.downloadWindow.get();
    if (name == QLatin1String("Create")) return w.createWindow.get();
    if (name == QLatin1String("Rename")) return w.renameWindow.get();
    if (name == QLatin1String("QR")) return w.qrWindow.get();
    return nullptr;
}

// Counts what Qt has on screen and not what the registry knows, so a second copy that the registry
// lost track of is still found.
int visibleWindows(const QString& identifier)
{
    int n = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible() && window->identifier() == identifier)
            ++n;
    return n;
}

// A controller and a plain view registered inside the window, as the window's own views are.
struct ViewsInside {
    // QPointers, because the window deletes its children: a deleted object then reads as null and
    // not as a stale address.
    QPointer<ViewController> controller;
    QPointer<QWidget> view;

    explicit ViewsInside(Window* window)
    {
        controller = new ViewController(window);
        controller->view()->setParent(window);
        view = new QLabel(window);
        // A plain widget has to be put into the registry by hand, unlike the controller above.
        Common::Views::registerObject(view);
    }
    // True while either object is left, so a negated check demands that both are gone.
    bool registered() const
    {
        const auto objects = Common::Views::get<QObject>();
        return objects.contains(controller.data()) || objects.contains(view.data());
    }
};

// The windows that can be shown without blocking and without an argument. Create, Rename and QR
// run modally and have their own tests.
const QStringList showable = {"Main", "Login", "Settings", "Archive", "Feedback", "Mark", "Download"};

// The marker keeps a missing file apart from an empty one, and lets a polling compare start before
// the file exists.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The main window with a player holding these tabs, the first one selected; their players
// need no engine.
struct Player {
    // Declared first, so the fake players are in place before the constructor body opens the main
    // window, and are removed only after the other members.
    FakePlayerView::Installed fakePlayers;
    // The main window's own pane; the window owns it.
    QPointer<YouTubeController> controller;
    QList<QPointer<TabItem>> items;

    explicit Player(const QList<TabObj>& tabs)
    {
        registry().showMain();
        // Can be resolved only after showMain(), which loads the main controller.
        controller = Common::Views::resolve<MainController>()->youTubeController;
        for (const TabObj& tab : tabs) {
            auto* item = new TabItem(tab);
            // The list is still empty for the first tab alone, because the append comes after this
            // call; that tab becomes the selected one.
            controller->tabView->tabBar->addTab(item, items.isEmpty());
            items.append(item);
        }
    }
};

} // namespace

class tst_Windows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showLoadsTheWindowUnderItsName_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString& name : showable)
            QTest::newRow(qPrintable(name)) << name;
    }

    void showLoadsTheWindowUnderItsName()
    {
        QFETCH(QString, name);
        Launch launch;
        show(name);
        WindowController* controller = field(name);
        QVERIFY(controller);
        QCOMPARE(controller->window()->identifier(), name);
        // The cast to the base class gives both sides the same pointer type.
        QCOMPARE(controller->window()->delegate(), static_cast<WindowDelegate*>(&registry()));
        QVERIFY(controller->window()->isVisible());
    }

    // Showing an open window again raises it: a second copy would leave the first untracked.
    void showingAnOpenWindowRaisesIt_data()
    {
        QTest::addColumn<QString>("name");
        // Download and Feedback follow rules of their own, tested separately below.
        for (const QString& name : showable)
            if (name != QLatin1String("Download") && name != QLatin1String("Feedback"))
                QTest::newRow(qPrintable(name)) << name;
    }

    void showingAnOpenWindowRaisesIt()
    {
        QFETCH(QString, name);
        Launch launch;
        show(name);
        WindowController* first = field(name);
        // Planted before the second show: if the window were loaded anew instead of raised, these
        // views would go with the old one.
        ViewsInside inside(first->window());
        show(name);
        QCOMPARE(field(name), first);
        QCOMPARE(visibleWindows(name), 1);
        QVERIFY(inside.registered());
    }

    // Each download is a fresh window with its own transfer; the earlier one stays open until
    // it is closed, and then leaves Common::Views while the newer one stays tracked.
    void showDownloadLoadsAFreshWindow()
    {
        Launch launch;
        registry().showDownload();
        // A shared copy keeps the first controller alive after the registry moves on. Its address
        // therefore cannot be reused, and the comparison below is sound.
        const std::shared_ptr<DownloadWindow> first = registry().downloadWindow;
        ViewsInside inside(first->window());
        registry().showDownload();
        QVERIFY(registry().downloadWindow);
        QVERIFY(registry().downloadWindow != first);
        QCOMPARE(visibleWindows("Download"), 2);
        // Opening the second download must not touch the views of the first.
        QVERIFY(inside.registered());
        // The registry field already points to the second window, yet closing the first must still
        // remove its views and leave that field alone.
        first->window()->close();
        QVERIFY(!inside.registered());
        QCOMPARE(visibleWindows("Download"), 1);
        QVERIFY(registry().downloadWindow && registry().downloadWindow->window()->isVisible());
    }

    // A fresh form each time, but one holding something the user typed or attached is raised
    // with it instead.
    void showFeedbackKeepsWhatWasTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("kept");
        // Matches none of the branches in the test, so the form stays untouched and is replaced.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("sender") << "sender" << true;
        QTest::newRow("subject") << "subject" << true;
        QTest::newRow("message") << "message" << true;
    }
    void showFeedbackKeepsWhatWasTyped()
    {
        QFETCH(QString, field);
        QFETCH(bool, kept);
        Launch launch;
        registry().showFeedback();
        // Held so that the old controller outlives a replacement, which keeps the comparison with
        // the new one meaningful.
        const std::shared_ptr<FeedbackWindow> first = registry().feedbackWindow;
        auto* form = dynamic_cast<FeedbackController*>(first->contentViewController());
        QVERIFY(form);
        if (field == QLatin1String("sender")) form->sender->setText("me@example.com");
        else if (field == QLatin1String("subject")) form->subject->setText("Crash");
        else if (field == QLatin1String("message")) form->message->setPlainText("Steps");
        ViewsInside inside(first->window());
        registry().showFeedback();
        // One window in either case: an empty form is replaced, not left open beside the new one.
        QCOMPARE(visibleWindows("Feedback"), 1);
        QCOMPARE(registry().feedbackWindow == first, kept);
        QCOMPARE(inside.registered(), kept);
        auto* shown = dynamic_cast<FeedbackController*>(registry().feedbackWindow->contentViewController());
        // Looks at the form now on screen. It holds input only if the typed text came through with
        // it.
        QCOMPARE(shown->hasInput(), kept);
    }

    void menuBarFollowsTheShownWindow()
    {
        Launch launch;
        auto& w = registry();
        w.showLogin();
        // A QPointer, so that the deletion of this bar can be observed after the next show.
        QPointer<QMenuBar> loginBar = w.menu();
        QCOMPARE(loginBar->objectName(), QStringLiteral("LoginMenu"));
        QCOMPARE(w.loginWindow->window()->layout()->menuBar(), loginBar.data());

        w.showMain();
        QCOMPARE(w.menu()->objectName(), QStringLiteral("MainMenu"));
        QCOMPARE(w.mainWindow->window()->layout()->menuBar(), w.menu());
        QTRY_VERIFY(!loginBar); // the old bar is gone
        // Neither show closes the other window.
        QVERIFY(w.loginWindow && w.loginWindow->window()->isVisible());
    }

    void missingStoryboardStillInstallsTheMenuBar()
    {
        Launch launch;
        // Without its factories the registry cannot load any window, while the menu bar does not
        // depend on them.
        WindowFactory::unregisterAll();
        auto& w = registry();
        w.showMain();
        QVERIFY(!w.mainWindow);
        QCOMPARE(w.menu()->objectName(), QStringLiteral("MainMenu"));
        w.showSettings();
        QVERIFY(!w.settingsWindow);
        // The factories are global, so they are put back for the tests that follow.
        registerStoryboards();
    }

    void resignKeyClosesOnlyMarkSettingsArchive_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("closes");
        for (const QString& name : showable)
            QTest::newRow(qPrintable(name)) << name
                                            << QStringList{"Mark", "Settings", "Archive"}.contains(name);
    }

    void resignKeyClosesOnlyMarkSettingsArchive()
    {
        QFETCH(QString, name);
        QFETCH(bool, closes);
        Launch launch;
        show(name);
        // Fetched before the call, because the field may be empty afterwards.
        Window* window = field(name)->window();
        ViewsInside inside(window);
        // Calls the delegate directly, so the result does not depend on the platform moving the
        // keyboard focus.
        registry().windowDidResignKey(window);
        QCOMPARE(field(name) == nullptr, closes);
        QCOMPARE(inside.registered(), !closes);
    }

    // Runs over the same names as the first test, so its data function is reused.
    void closeForgetsTheWindowAndItsViews_data() { showLoadsTheWindowUnderItsName_data(); }

    void closeForgetsTheWindowAndItsViews()
    {
        QFETCH(QString, name);
        Launch launch;
        show(name);
        ViewsInside inside(field(name)->window());
        // The counterexample: forgetting a window must take out only the views inside it, so this
        // one has to remain.
        ViewController outside; // registered, in no window
        outside.view();
        QVERIFY(inside.registered());

        field(name)->window()->close();
        QVERIFY(!field(name));
        QVERIFY(!inside.registered());
        QVERIFY(Common::Views::get<ViewController>().contains(&outside));
    }

    void foreignWindowsChangeNothing_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::newRow("none") << QString();
        QTest::newRow("unknown") << "Other";
        // Carries the same identifier as the tracked settings window. Matching by identifier alone
        // would make the registry forget the wrong window.
        QTest::newRow("untracked settings") << "Settings";
    }

    void foreignWindowsChangeNothing()
    {
        QFETCH(QString, identifier);
        Launch launch;
        auto& w = registry();
        w.showSettings();
        ViewsInside tracked(w.settingsWindow->window());
        Window foreign;
        foreign.setIdentifier(identifier);
        // With the registry as its delegate, the close below is reported there like that of any
        // tracked window.
        foreign.setDelegate(&w);
        foreign.show();
        ViewsInside inside(&foreign);

        foreign.close();
        QVERIFY(w.settingsWindow);
        QVERIFY(tracked.registered());
        // The views of a window the registry does not know stay registered even after it closes.
        QVERIFY(inside.registered());
    }

    // An alert or save panel of a window that closes when it resigns key takes the keyboard
    // without closing it: the alert returns its answer and the panel writes its file.
    void ownDialogsKeepAClosingWindowOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("alert");
        // The three windows that close on losing the keyboard, each with both kinds of dialog.
        for (const QString name : {"Settings", "Mark", "Archive"}) {
            QTest::newRow(qPrintable(name + " alert")) << name << true;
            QTest::newRow(qPrintable(name + " save panel")) << name << false;
        }
    }

    void ownDialogsKeepAClosingWindowOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, alert);
        Launch launch;
        show(name);
        QPointer<Window> window = field(name)->window();
        // The stand-in windows are empty, and a window of no size never reaches the platform.
        window->resize(400, 300);
        window->activateWindow();
        // The window must really hold the keyboard first; otherwise opening the dialog would take
        // nothing away and the test would prove nothing.
        QTRY_VERIFY(window->isActiveWindow());
        const QString target = launch.profile.root() + "/Subscriptions.txt";

        // Answers the dialog once it has the keyboard and what that move set off has run.
        bool answered = false;
        // Polls from a timer because the alert blocks this function in its own event loop, where
        // timers still fire.
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeWindow());
            if (!dialog || answered)
                return;
            // Set before the delayed answer, since the poll fires every 10 ms and would otherwise
            // schedule several answers within the 50 ms.
            answered = true;
            QCOMPARE(dialog->parentWidget(), window.data());
            // The dialog is the context object, so the answer is dropped if the dialog goes first.
            // Both values are captured by copy because the outer lambda has returned by then.
            QTimer::singleShot(50, dialog, [dialog, target] {
                if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                    box->buttons().first()->click();
                } else if (auto* panel = qobject_cast<QFileDialog*>(dialog)) {
                    panel->selectFile(target);
                    dialog->done(QDialog::Accepted);
                }
            });
        });
        poll.start(10);

        if (alert) {
            // Blocks until the poll has clicked the first button, and must then return true.
            QVERIFY(Dialogs::confirmMarkAll());
        } else {
            Dialogs::saveText("Export Subscriptions as TEXT", "text", "Subscriptions.txt");
            // Polls for the text, as the file appears only after the panel has been accepted from
            // the timer.
            QTRY_COMPARE(readFile(target), QByteArray("text"));
        }
        // Leaves time for a close that was merely delayed, so that it would show in the checks
        // below.
        QTest::qWait(50);
        QVERIFY(answered);
        QVERIFY(window && window->isVisible());
        QVERIFY(field(name) && field(name)->window() == window);
    }

    // Create and Rename are loaded by the edit actions and run modally; closing ends the loop.
    void modalDialogsEndTheirLoopOnClose_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("Create") << "Create";
        QTest::newRow("Rename") << "Rename";
    }

    void modalDialogsEndTheirLoopOnClose()
    {
        QFETCH(QString, name);
        Launch launch;
        auto& w = registry();
        Window* window = nullptr;
        if (name == QLatin1String("Create")) {
            // Does by hand what a caller of loadWindow() has to do: keep the controller in its
            // field, then set identifier and delegate. Without these the registry could not tell
            // which field to empty on close.
            w.createWindow = std::dynamic_pointer_cast<CreateWindow>(w.loadWindow(name));
            window = w.createWindow->window();
        } else {
            w.renameWindow = std::dynamic_pointer_cast<RenameWindow>(w.loadWindow(name));
            window = w.renameWindow->window();
        }
        window->setIdentifier(name);
        window->setDelegate(&w);
        ViewsInside inside(window);
        // Queued beforehand because runModal() blocks; it fires once the modal loop is running and
        // is what lets that loop end.
        QTimer::singleShot(0, window, [window] { window->close(); });
        window->runModal();
        QVERIFY(!field(name));
        QVERIFY(!inside.registered());
        QVERIFY(!Window::isRunningModal());
    }

    void qrRunsModallyWithTheImageOfTheText()
    {
        Launch launch;
        auto& w = registry();
        QString encoded;
        bool wasModal = false;
        // Runs inside showQR(), which returns only after the window is closed. The results go into
        // locals and are checked afterwards.
        QTimer::singleShot(0, [&] {
            wasModal = Window::isRunningModal();
            auto* qr = dynamic_cast<QRController*>(w.qrWindow->window()->contentViewController());
            // The image carries its source text as metadata under the key "QR", so the test need
            // not decode the picture. It is read before the click, while the window still exists.
            encoded = qr->imageView->pixmap().toImage().text(QStringLiteral("QR"));
            qr->closeButton->click();
        });
        w.showQR(QStringLiteral("https://example.org/channel/UCx"));
        QVERIFY(wasModal);
        QCOMPARE(encoded, QStringLiteral("https://example.org/channel/UCx"));
        QVERIFY(!w.qrWindow);
        QVERIFY(!Window::isRunningModal());
    }

    void fullScreenCollapsesTheHeader()
    {
        Launch launch;
        auto& w = registry();
        w.showMain();
        w.showSettings();
        auto* main = Common::Views::resolve<MainController>();
        QVERIFY(main);
        // The same constraint object is watched throughout; its constant changes from 29 to 0 and
        // back to 29.
        Constraint* height = constraint(main->headerController->view(), ConstraintKind::height);
        QVERIFY(height);
        QCOMPARE(height->constant(), 29.0);

        // The settings window reports to the same delegate, but its full screen state must not
        // move the header in either direction.
        w.windowWillEnterFullScreen(w.settingsWindow->window());
        QCOMPARE(height->constant(), 29.0);
        w.windowWillEnterFullScreen(w.mainWindow->window());
        QCOMPARE(height->constant(), 0.0);
        w.windowWillExitFullScreen(w.settingsWindow->window());
        QCOMPARE(height->constant(), 0.0);
        w.windowWillExitFullScreen(w.mainWindow->window());
        QCOMPARE(height->constant(), 29.0);

        // Through the window's own state changes.
        w.mainWindow->window()->showFullScreen();
        // Polled because the window state changes through events and not within the call.
        QTRY_COMPARE(height->constant(), 0.0);
        w.mainWindow->window()->showNormal();
        QTRY_COMPARE(height->constant(), 29.0);
    }

    void fullScreenWithoutMainControllerDoesNothing()
    {
        Launch launch;
        auto& w = registry();
        w.showMain();
        // Leaves the window open but empties the registry of views, so the search for the main
        // controller comes back with nothing.
        Common::Views::clear();
        w.windowWillEnterFullScreen(w.mainWindow->window()); // nothing to find, nothing to crash
        QVERIFY(w.mainWindow);
    }

    void mainCloseSavesTheTabsBeforeClosingThem()
    {
        Launch launch;
        auto& w = registry();
        // The quotes in the first title check that the file is properly escaped JSON.
        const QList<TabObj> tabs = {{"v1", "UC1", "First \"one\""}, {"v2", "UC2", "Second"}};
        Player player(tabs);
        w.showSettings();
        w.showArchive();
        w.showFeedback();
        QVERIFY(Common::Views::resolve<YouTubeController>());

        w.mainWindow->window()->close();

        const QJsonArray saved = QJsonDocument::fromJson(readFile(Common::FileSystem::tabs())).array();
        // Two saved entries also prove the order: had the tabs been closed first, the list would
        // have been empty.
        QCOMPARE(saved.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // QJsonObject returns its keys sorted, so this order says nothing about the order of
            // writing.
            QCOMPARE(saved[i].toObject().keys(), (QStringList{"channelId", "title", "videoId"}));
            QCOMPARE(TabObj::fromJson(saved[i].toObject()), std::optional(tabs[i]));
        }
        // Then the tabs were closed, and the player left the registry with the window.
        QVERIFY(player.controller->tabView->activeTabs.objs().isEmpty());
        // Both tabs were recorded as removed, so they were closed one by one and not simply
        // dropped with the window.
        QCOMPARE(player.controller->tabView->removedTabs.objs.size(), 2);
        QVERIFY(Common::Views::get<TabItem>().isEmpty());
        QVERIFY(!Common::Views::resolve<YouTubeController>());
        QVERIFY(!w.mainWindow);
        // Closing the main window takes these three down as well.
        QVERIFY(!w.settingsWindow && !w.archiveWindow && !w.feedbackWindow);
    }

    void mainCloseWithoutTabs_data()
    {
        QTest::addColumn<bool>("player");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no tabs") << true << QByteArray("[]");
        // Without a player there are no tabs to ask for, so the file from before must stay as it
        // was; a player with no tabs overwrites it with an empty list.
        QTest::newRow("no player") << false << QByteArray("earlier session");
    }

    void mainCloseWithoutTabs()
    {
        QFETCH(bool, player);
        QFETCH(QByteArray, expected);
        Launch launch;
        auto& w = registry();
        // The folder has to exist before the file below can be opened for writing.
        QDir().mkpath(Common::FileSystem::userFolder());
        QFile earlier(Common::FileSystem::tabs());
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier session");
        earlier.close();
        // Optional, because the fake players and the tab pane are wanted in only one of the rows;
        // it lives until the end of the test.
        std::optional<Player> pane;
        if (player)
            pane.emplace(QList<TabObj>{});
        else {
            w.showMain();
            // Takes just the player out of the registry, while the main window itself stays open
            // and tracked.
            Common::Views::remove(Common::Views::resolve<YouTubeController>());
        }

        w.mainWindow->window()->close();
        QCOMPARE(readFile(Common::FileSystem::tabs()), expected);
        QVERIFY(!w.mainWindow);
    }

    void tabsWriteFailureIsReportedAndTheCloseGoesOn()
    {
        Launch launch;
        auto& w = registry();
        // A directory of that name cannot be opened as a file, so the save is bound to fail.
        QDir().mkpath(Common::FileSystem::tabs()); // a folder where the file goes
        Player player({{"v1", "UC1", "First"}});

        w.mainWindow->window()->close();
        // The window's video list reports the missing database of this fixture as well.
        const QStringList lines = reportLines().filter(QStringLiteral("ActiveTabs"));
        // One failed save gives one report, not one for each tab or each attempt.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QStringLiteral(" Quenlark/ActiveTabs save(): ")), qPrintable(lines[0]));
        // The failed save does not stop the close: the tabs are still closed and the window
        // forgotten.
        QVERIFY(player.controller->tabView->activeTabs.objs().isEmpty());
        QVERIFY(!w.mainWindow);
        QVERIFY(QFileInfo(Common::FileSystem::tabs()).isDir());
    }

    void removeViewsWithoutWindowDoesNothing()
    {
        Launch launch;
        ViewController controller;
        controller.view();
        registry().removeViews(nullptr);
        // Never loaded, so it has no window to compare with. The controller above is in no window
        // either, and matching "none" with "none" would wrongly remove it.
        MarkWindow unloaded;
        registry().removeViews(&unloaded);
        QVERIFY(Common::Views::get<ViewController>().contains(&controller));
    }
};

// Real widgets need a QApplication, unlike the tests that run without a GUI.
QTEST_MAIN(tst_Windows)
#include "tst_Windows.moc"
