/*
 * Tests how view controllers, windows, window controllers, the window factory and the appearance
 * service work together, on real widgets with a running event loop. Small recording classes stand
 * in for application code: they count calls or log hook names in order, and the tests compare
 * those logs with the expected sequence. The appearance service, the view registry and the window
 * factory are reached through static calls and so shared by the tests, which is why mode,
 * connections and registrations are put back after use. Modal tests schedule their checks with a
 * timer first, because runModal() blocks its caller.
 */
#include <QtTest>

#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/ViewController.h"
#include "toolkit/Window.h"
#include "toolkit/WindowController.h"
#include "toolkit/WindowFactory.h"

#include <common/Views.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace quenlark;

namespace {

// Logs the hooks in call order, so one comparison catches a missing, repeated or misplaced hook.
// The appearance hook has its own counter, which keeps it out of the show and hide sequence.
class CountingController : public ViewController {
    Q_OBJECT
public:
    int appearanceChanges = 0;
    // Only meaningful while one controller of this class is loaded: with two, resolve() may return
    // the other one.
    bool foundItselfAtLoad = false;
    QStringList hooks;
    void appearanceChanged() override { ++appearanceChanges; }

protected:
    void viewDidLoad() override
    {
        // The base runs first, so the lookup that follows sees the state a subclass can rely on
        // once the base has finished loading.
        ViewController::viewDidLoad();
        foundItselfAtLoad = Common::Views::resolve<CountingController>() == this;
    }
    void viewWillAppear() override { hooks << "willAppear"; }
    void viewDidAppear() override { hooks << "didAppear"; }
    void viewWillDisappear() override { hooks << "willDisappear"; }
    void viewDidDisappear() override { hooks << "didDisappear"; }
};

// A controller that keeps the base's empty appearance hook.
class PlainController : public ViewController {
    Q_OBJECT
};

// A registered view that is not a controller, like a tab of the tab strip.
class ChangeableView : public QWidget, public AppearanceChangeable {
    Q_OBJECT
public:
    int appearanceChanges = 0;
    // Lets a test run code in the middle of a notification round, for instance to destroy another
    // receiver.
    std::function<void()> onChange;
    void appearanceChanged() override
    {
        ++appearanceChanges;
        // Calling an empty std::function throws, so views without a callback only count.
        if (onChange)
            onChange();
    }
};

// Records what a window controller can see at load time. Its hook calls window() again from inside
// the load, which must hand back the window being loaded and not start a second load; the counter
// would show that.
class TestWindowController : public WindowController {
    Q_OBJECT
public:
    int loads = 0;
    bool hadContentAtLoad = false;

protected:
    void windowDidLoad() override
    {
        ++loads;
        // The cast gives null both for no content controller and for one of another class, so the
        // flag is true only if the registered content type was in place before this hook.
        hadContentAtLoad = qobject_cast<CountingController*>(window()->contentViewController()) != nullptr;
        // An unusual size set here lets the test see that nothing resizes the window after the
        // hook.
        window()->setContentSize(QSize(320, 200));
    }
};

// Writes each call as "event:identifier", so one delegate can serve several windows and the log
// still tells which window spoke, for example "resignKey:Mark".
class RecordingDelegate : public WindowDelegate {
public:
    QStringList calls;
    void windowDidResignKey(Window* w) override { calls << "resignKey:" + w->identifier(); }
    void windowWillClose(Window* w) override { calls << "close:" + w->identifier(); }
    void windowWillEnterFullScreen(Window* w) override { calls << "enterFullScreen:" + w->identifier(); }
    void windowWillExitFullScreen(Window* w) override { calls << "exitFullScreen:" + w->identifier(); }
};

} // namespace

class tst_Controllers : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, also after a failed one.
    // Without it a test that ends in dark mode would hand that mode to the next.
    void cleanup() { AppearanceService::shared().setMode(AppearanceMode::light); }

    // Construction alone must not register the controller: lookup finds nothing and a notification
    // passes it by. The first view() call loads and registers it.
    void controllerIsFindableOnlyOnceItsViewLoaded()
    {
        TempProfile profile;
        CountingController controller;
        QVERIFY(!controller.isViewLoaded());
        QCOMPARE(Common::Views::resolve<CountingController>(), nullptr);
        AppearanceChangeable::notifyAll();
        QCOMPARE(controller.appearanceChanges, 0);

        QWidget* view = controller.view();
        QVERIFY(view);
        // A second call returns the same widget; loading happens once.
        QCOMPARE(controller.view(), view);
        // The default view must hold no child widgets. The second half of the condition still lets
        // through children that are not widgets.
        QVERIFY(view->children().isEmpty() || view->findChildren<QWidget*>().isEmpty());
        QCOMPARE(Common::Views::resolve<CountingController>(), &controller);
        QVERIFY(controller.foundItselfAtLoad);
        // Set-up colours come from the subclass at load; the hook is not called then.
        QCOMPARE(controller.appearanceChanges, 0);
    }

    // Builds loaded and unloaded controllers, hand-registered views and a window controller, then
    // switches the appearance and counts who heard of it. The counts also show that one change
    // reaches a receiver once, not several times.
    void appearanceChangesReachEveryRegisteredConformer()
    {
        TempProfile profile;
        auto& appearance = AppearanceService::shared();
        appearance.setMode(AppearanceMode::light);
        // The service only emits a signal; this connection turns it into a notification round. The
        // handle is kept because the test object outlives this function, and a connection left
        // behind would keep firing in later tests.
        const auto dispatch = connect(&appearance, &AppearanceService::changed, this, &AppearanceChangeable::notifyAll);

        CountingController loaded, unloaded, secondWindow;
        loaded.view();
        secondWindow.view();
        PlainController plain;
        plain.view();
        ChangeableView tab;
        // A plain widget has no controller to register it on load, so the test does it by hand.
        Common::Views::registerObject(&tab);
        auto* doomed = new ChangeableView;
        Common::Views::registerObject(doomed);
        // A recolouring that deletes another registered object must not reach a dead one.
        tab.onChange = [&doomed] {
            // Clearing the pointer lets the test see that the deletion took place, and makes the
            // callback harmless in the second round further down, where deleting null does
            // nothing.
            delete doomed;
            doomed = nullptr;
        };
        // Present during the change with its window loaded, though it is no receiver itself: the
        // round has to cope with it.
        TestWindowController windowController;
        windowController.window();

        QSignalSpy changed(&appearance, &AppearanceService::changed);
        appearance.setMode(AppearanceMode::dark);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(loaded.appearanceChanges, 1);
        QCOMPARE(secondWindow.appearanceChanges, 1);
        QCOMPARE(unloaded.appearanceChanges, 0);
        QCOMPARE(tab.appearanceChanges, 1);
        QVERIFY(!doomed);

        // Same effective appearance: no signal, nobody recolours.
        appearance.setSystemDark(true);
        // The desktop flag was set first, so the step from dark to system stays dark. In the other
        // order a light desktop flag would make this a real change and raise the signal count.
        appearance.setMode(AppearanceMode::system);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(loaded.appearanceChanges, 1);
        // Following the desktop: its switch is a change.
        appearance.setSystemDark(false);
        // In system mode the desktop flag decides, so this goes from dark to light: the second
        // signal, and the second call for the loaded controller.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(loaded.appearanceChanges, 2);
        QVERIFY(!appearance.isDark());
        disconnect(dispatch);
    }

    // Both fixed modes are paired with the opposite desktop, so a mode that wrongly followed the
    // desktop would fail its row.
    void effectiveAppearanceAndPalette_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark wins over a light desktop") << int(AppearanceMode::dark) << false << true;
        QTest::newRow("light wins over a dark desktop") << int(AppearanceMode::light) << true << false;
        QTest::newRow("system follows a dark desktop") << int(AppearanceMode::system) << true << true;
        QTest::newRow("system follows a light desktop") << int(AppearanceMode::system) << false << false;
    }

    // Sets both inputs in each row, since the shared service still holds the desktop flag of the
    // row before. Lightness runs from 0 to 255, so a window colour below 128 counts as dark.
    void effectiveAppearanceAndPalette()
    {
        TempProfile profile;
        QFETCH(int, mode);
        QFETCH(bool, desktopDark);
        QFETCH(bool, dark);
        auto& appearance = AppearanceService::shared();
        appearance.setSystemDark(desktopDark);
        appearance.setMode(AppearanceMode(mode));
        QCOMPARE(appearance.isDark(), dark);
        // The standard widgets follow through the application palette.
        const bool paletteDark = QApplication::palette().color(QPalette::Window).lightness() < 128;
        QCOMPARE(paletteDark, dark);
        // A disabled slider or selection must not look usable.
        QVERIFY(QApplication::palette().color(QPalette::Disabled, QPalette::Highlight)
                != QApplication::palette().color(QPalette::Active, QPalette::Highlight));
    }

    // willAppear arrives inside show(), while didAppear waits for the event loop. Both disappear
    // hooks arrive inside hide().
    void appearHooksFollowShowAndHide()
    {
        TempProfile profile;
        Window window;
        auto* controller = new CountingController;
        window.setContentViewController(controller);
        QCOMPARE(window.contentViewController(), controller);
        QCOMPARE(window.contentView(), controller->view());
        QCOMPARE(controller->viewWindow(), &window);
        window.resize(200, 100);
        window.show();
        // Compared without waiting: at this point didAppear must not have come yet.
        QCOMPARE(controller->hooks, QStringList{"willAppear"});
        QTRY_COMPARE(controller->hooks, (QStringList{"willAppear", "didAppear"}));
        window.hide();
        // No event loop runs between hide() and this check, so the two disappear hooks have to be
        // synchronous.
        QCOMPARE(controller->hooks, (QStringList{"willAppear", "didAppear", "willDisappear", "didDisappear"}));
        // Shown and hidden before the event loop runs: no late didAppear.
        controller->hooks.clear();
        window.show();
        window.hide();
        // Gives a didAppear still pending from show() the time to arrive, so that its absence
        // below means it was dropped and not merely late.
        QTest::qWait(20);
        QCOMPARE(controller->hooks, (QStringList{"willAppear", "willDisappear", "didDisappear"}));
    }

    // Registers a controller pair under two names, makes one, and follows it from loading to
    // release.
    void factoryMakesLoadedControllersByName()
    {
        TempProfile profile;
        WindowFactory::registerWindow<TestWindowController, CountingController>("TestWindow", "TestWindow");
        QVERIFY(WindowFactory::isRegistered("TestWindow", "TestWindow"));
        // Both names have to match; a known first name with another second one yields null, as
        // does an unknown pair.
        QCOMPARE(WindowFactory::instantiate("TestWindow", "Other"), nullptr);
        QCOMPARE(WindowFactory::instantiate("Missing", "Missing"), nullptr);

        auto made = WindowFactory::instantiate("TestWindow", "TestWindow");
        // The cast pointer shares ownership with the one the factory returned, so both must be
        // reset before the controller can go.
        auto controller = std::dynamic_pointer_cast<TestWindowController>(made);
        QVERIFY(controller);
        QVERIFY(controller->isWindowLoaded());
        QCOMPARE(controller->loads, 1);
        QVERIFY(controller->hadContentAtLoad);
        QCOMPARE(controller->window()->size(), QSize(320, 200));
        // Asking for the window again must not run the load hook again; the counter stays at 1.
        controller->window();
        QCOMPARE(controller->loads, 1);
        // A window controller is not a registered view and gets no appearance hook.
        QCOMPARE(Common::Views::resolve<WindowController>(), nullptr);
        QVERIFY(!dynamic_cast<AppearanceChangeable*>(controller.get()));

        // Releasing the controller takes its window along.
        QPointer<Window> window = controller->window();
        // The guarded pointer turns null by itself once the window is destroyed. The wait that
        // follows also accepts a deletion left to the event loop.
        controller.reset();
        made.reset();
        QTRY_VERIFY(window.isNull());
        // Registrations are static and would otherwise stay for the tests that follow.
        WindowFactory::unregisterAll();
    }

    // One delegate serves both windows, and the log is cleared between stages so that each stage
    // sees only its own calls.
    void windowTellsItsDelegate()
    {
        TempProfile profile;
        RecordingDelegate delegate;
        Window first, second;
        first.setIdentifier("Mark");
        second.setIdentifier("Main");
        first.setDelegate(&delegate);
        second.setDelegate(&delegate);
        first.makeKeyAndOrderFront();
        second.makeKeyAndOrderFront();
        // The headless platform does not move the keyboard between windows by itself.
        QApplication::setActiveWindow(&first);
        QVERIFY(first.isKeyWindow());
        QApplication::setActiveWindow(&second);
        QVERIFY(!first.isKeyWindow());
        QCOMPARE(delegate.calls, QStringList{"resignKey:Mark"});

        delegate.calls.clear();
        second.showFullScreen();
        // Waits for the entry and looks only for its presence, because the state change may be
        // reported later and together with other calls.
        QTRY_VERIFY(delegate.calls.contains("enterFullScreen:Main"));
        second.showNormal();
        QTRY_VERIFY(delegate.calls.contains("exitFullScreen:Main"));

        delegate.calls.clear();
        // The first window lost key status earlier, so closing it must log the close and nothing
        // else.
        first.close();
        QCOMPARE(delegate.calls, QStringList{"close:Mark"});
    }

    // The keyboard moving to the window's own dialogs and panels keeps it key, and comes back to
    // it when they close; only a window of no relation to it, reached directly or from one of
    // those dialogs, makes it resign.
    void resignKeyOnlyForUnrelatedWindows_data()
    {
        // Steps are names from the widget table of the test, run in order; a leading "-" hides
        // that widget. The count is exact: for "dialog", "nested", "other" the first two steps add
        // nothing and the third adds 1, while for "other", "dialog" the later move to the dialog
        // adds no second one.
        QTest::addColumn<QStringList>("activations");
        QTest::addColumn<int>("resigns");
        QTest::newRow("own dialog") << QStringList{"dialog"} << 0;
        QTest::newRow("own tool panel") << QStringList{"panel"} << 0;
        QTest::newRow("dialog of the own dialog") << QStringList{"dialog", "nested"} << 0;
        QTest::newRow("own dialog and back") << QStringList{"dialog", "window"} << 0;
        QTest::newRow("own dialog closes") << QStringList{"dialog", "-dialog"} << 0;
        QTest::newRow("nested dialog closes") << QStringList{"dialog", "nested", "-nested"} << 0;
        QTest::newRow("own dialog closes, then unrelated window") << QStringList{"dialog", "-dialog", "other"} << 1;
        QTest::newRow("unrelated window") << QStringList{"other"} << 1;
        QTest::newRow("own dialog, then unrelated window") << QStringList{"dialog", "other"} << 1;
        QTest::newRow("nested dialog, then unrelated window") << QStringList{"dialog", "nested", "other"} << 1;
        QTest::newRow("unrelated window, then own dialog") << QStringList{"other", "dialog"} << 1;
    }

    void resignKeyOnlyForUnrelatedWindows()
    {
        QFETCH(QStringList, activations);
        QFETCH(int, resigns);
        TempProfile profile;
        RecordingDelegate delegate;
        Window window, other;
        window.setIdentifier("Settings");
        window.setDelegate(&delegate);
        // The parent links are what makes these relatives of the window. Being declared after
        // their parents, they are destroyed before them, so no parent tries to delete a child that
        // lives on the stack.
        QDialog dialog(&window);
        QDialog nested(&dialog);
        QWidget panel(&window, Qt::Tool);
        const QHash<QString, QWidget*> widgets{
            {"window", &window}, {"other", &other}, {"dialog", &dialog}, {"nested", &nested}, {"panel", &panel}};
        // A window of no size is never shown to the platform, which then cannot activate it.
        for (QWidget* widget : widgets) {
            widget->resize(200, 100);
            widget->show();
        }
        // The loop above walks a hash, whose order is not fixed, so any of the widgets may be
        // active by now. Each row therefore starts from the window itself, with an empty log.
        window.activateWindow();
        QTRY_VERIFY(window.isKeyWindow());
        delegate.calls.clear(); // the platform activates each window as it shows
        // "-name" closes that dialog: the keyboard goes back to the one that opened it.
        for (const QString& step : activations) {
            if (step.startsWith('-')) {
                // "-nested" looks up "nested". Names must be in the table, as a lookup that fails
                // gives null; only widgets with a parent may take the "-" form, because the next
                // check asks for it.
                QWidget* closing = widgets.value(step.mid(1));
                closing->hide();
                QTRY_COMPARE(QApplication::activeWindow(), closing->parentWidget()->window());
            } else {
                widgets.value(step)->activateWindow();
                // Each step has to take effect before the next one; otherwise quick activations
                // could merge and the window would miss a change.
                QTRY_COMPARE(QApplication::activeWindow(), widgets.value(step));
            }
        }
        QCOMPARE(delegate.calls.count("resignKey:Settings"), resigns);
    }

    // A modal run ends in two ways: stopModal() with a code, which runModal() returns, or
    // destruction of the window, which returns 0. Either way no modal run may remain registered.
    void modalLoopEndsOnStopOrWhenTheWindowGoes()
    {
        TempProfile profile;
        Window window;
        // Scheduled before runModal(), which does not return until the loop ends; the checks
        // inside can only run from within that loop.
        QTimer::singleShot(20, [&window] {
            QVERIFY(Window::isRunningModal());
            QCOMPARE(window.windowModality(), Qt::ApplicationModal);
            Window::stopModal(7);
        });
        QCOMPARE(window.runModal(), 7);
        QVERIFY(!Window::isRunningModal());

        auto* doomed = new Window;
        // Deletes the window while its own runModal() is still on the stack, so that call must
        // finish without touching the window again.
        QTimer::singleShot(20, doomed, [doomed] { delete doomed; });
        QCOMPARE(doomed->runModal(), 0);
        QVERIFY(!Window::isRunningModal());
    }

    // A dialog opens ready for its name: the field has the keyboard with its text selected, so
    // typing replaces it and a space typed at once presses no button.
    void modalWindowOpensWithItsTextFieldFocused_data()
    {
        // Creation order matters because Qt's default tab order follows it: a button made first
        // would be the natural first choice for the focus.
        QTest::addColumn<bool>("buttonFirst");
        QTest::addColumn<bool>("focusedBefore");
        QTest::newRow("button made before the field") << true << false;
        QTest::newRow("field made before the button") << false << false;
        QTest::newRow("field focused before it opens") << true << true;
    }

    void modalWindowOpensWithItsTextFieldFocused()
    {
        QFETCH(bool, buttonFirst);
        QFETCH(bool, focusedBefore);
        TempProfile profile;
        Window window;
        QPushButton* button = nullptr;
        QLineEdit* field = nullptr;
        if (buttonFirst)
            button = new QPushButton(QStringLiteral("Create"), &window);
        field = new QLineEdit(QStringLiteral("New Category"), &window);
        if (!buttonFirst)
            button = new QPushButton(QStringLiteral("Create"), &window);
        // There is no layout, so both children start at the top left corner; this moves the field
        // below the button.
        field->move(0, 40);
        window.resize(300, 120);
        if (focusedBefore)
            field->setFocus();
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        QString typed;
        bool key = false;
        // Runs inside the modal loop and first waits up to 3 seconds for the window to become key.
        QTimer::singleShot(50, &window, [&] {
            key = QTest::qWaitFor([&window] { return window.isKeyWindow(); }, 3000);
            // Types into whichever widget holds the focus, not straight into the field. If the
            // button had it, the space would press it and the click counter would show that.
            if (QWidget* keyboard = window.focusWidget()) {
                QTest::keyClick(keyboard, Qt::Key_Space);
                QTest::keyClicks(keyboard, QStringLiteral("Music"));
            }
            typed = field->text();
            Window::stopModal();
        });
        window.runModal();
        QVERIFY(key);
        QCOMPARE(clicks, 0);
        // The space replaces the selected "New Category" and the word follows it. Without the
        // selection the old text would still be there.
        QCOMPARE(typed, QStringLiteral(" Music"));
    }
};

// The moc include below is needed because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(tst_Controllers)
#include "tst_Controllers.moc"
