/*
 * Checks the toolbar through its real controller and buttons: which buttons are enabled for a
 * given state, where they sit, what their tooltips say and when these open, and that a press runs
 * the action. Most tests build a Bar, which shows the controller's view in a window, and read the
 * buttons back in top-to-bottom order. The enabled states depend on globals such as the selection,
 * the cut list, the undo history and the download flag, which outlive a test, so init and cleanup
 * reset them around each data row. Enter and leave are sent straight to the widgets, without
 * moving the pointer.
 */
#include <QtTest>

#include "TreeFixture.h"

#include "core/Services.h"
#include "mainwindow/ToolbarButton.h"
#include "mainwindow/ToolbarController.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "shared/TreeState.h"
#include "toolkit/Layout.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/Views.h>

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeySequence>
#include <QLabel>

using namespace quenlark;
using namespace tree_test;

namespace {

// The bar shown in a window of its own, past its first appearance.
struct Bar {
    Bar()
    {
        // The pointer away from the bar, so that no real enter starts a tooltip.
        QCursor::setPos(2000, 2000);
        window.resize(300, 700);
        QWidget* view = toolbar.view();
        view->setParent(&window);
        // The layout test depends on these numbers: 44 is the width it expects of every button,
        // and 700 the height from which it counts the last two tops.
        view->setGeometry(0, 0, 44, 700);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the toolbar's window was not exposed");
        QCoreApplication::processEvents();
    }
    ~Bar()
    {
        // A widget deletes the children it still has when it is destroyed, so the view is detached
        // before the window goes.
        toolbar.view()->setParent(nullptr);
        Common::Views::clear();
    }

    // One character per button, top to bottom: 1 enabled, 0 disabled.
    QString enabled() const
    {
        QString states;
        // The order of buttons() gives each character its meaning, and tooltipTexts uses the same
        // positions as indexes.
        for (ToolbarButton* button : toolbar.buttons())
            states += button->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return states;
    }

    // Declared before the toolbar, so it is built first and destroyed last.
    QWidget window;
    ToolbarController toolbar;
};

// sendEvent delivers at once, so the widget has handled the enter when this returns and a test can
// check the result on the next line.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(5, 5), widget->mapTo(widget->window(), QPointF(5, 5)), widget->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(widget, &event);
}

// Reaches only the given widget: leaving a button does not count as leaving the bar, which needs
// its own call.
void leave(QWidget* widget)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

class tst_Toolbar : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        _profile = std::make_unique<TreeProfile>(QString(), false);
        resetTreeState();
        Services::downloadInProgress = false;
        // Shared by all buttons. Left true by an earlier test, it would let the first tooltip of
        // tooltipTiming open without its wait.
        ToolbarButton::tooltipShown = false;
    }
    void cleanup()
    {
        Services::downloadInProgress = false;
        // The cut list row of enabling fills this and relies on cleanup to empty it, which also
        // happens when a check fails.
        MoveCache::moves.clear();
        _profile.reset();
    }

    // Each row changes one condition from the first, 110100000011, where download, mark all,
    // create, help and settings are on. A category, for example, also turns on the third, fifth,
    // sixth and seventh characters (mark selected, rename, delete, cut) and gives 111111100011,
    // while a channel leaves rename off.
    void enabling_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<bool>("cutList");
        QTest::addColumn<bool>("undos");
        QTest::addColumn<bool>("redos");
        QTest::addColumn<bool>("downloading");
        // download, mark all, mark selected, create, rename, delete, cut, paste, undo, redo,
        // help, settings.
        QTest::addColumn<QString>("expected");
        const QString root = Common::Identifier::empty;
        const QStringList none;
        const QStringList folder{QStringLiteral("f")};
        const QStringList channel{QStringLiteral("c")};
        QTest::newRow("nothing selected") << none << none << false << false << false << false << "110100000011";
        QTest::newRow("manual download running") << none << none << false << false << false << true << "010100000011";
        // Only the third character differs from the row with nothing selected: the root can be
        // marked, but not renamed, deleted or cut.
        QTest::newRow("root only: mark selected counts it") << QStringList{root} << none << false << false << false << false << "111100000011";
        QTest::newRow("a channel") << none << channel << false << false << false << false << "111101100011";
        QTest::newRow("a category") << folder << none << false << false << false << false << "111111100011";
        QTest::newRow("a cut list") << none << none << true << false << false << false << "110100010011";
        QTest::newRow("undo history") << none << none << false << true << false << false << "110100001011";
        QTest::newRow("redo history") << none << none << false << false << true << false << "110100000111";
    }

    void enabling()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, channels);
        QFETCH(bool, cutList);
        QFETCH(bool, undos);
        QFETCH(bool, redos);
        QFETCH(bool, downloading);
        QFETCH(QString, expected);
        // The bar is shown before the state below is set, so its first computation misses that
        // state and the explicit updateButtons is needed.
        Bar bar;
        selectedFolders = folders;
        selectedChannels = channels;
        if (cutList)
            MoveCache::moves = {NodeMove{}};
        auto& changes = Common::Container::resolve<Changes>();
        // Both histories start empty, so that the row's two flags alone decide. A null entry then
        // makes a list non-empty without a real change behind it, and is removed again after the
        // check.
        changes.undos.clear();
        changes.redos.clear();
        if (undos)
            changes.undos.append(nullptr);
        if (redos)
            changes.redos.append(nullptr);
        Services::downloadInProgress = downloading;
        bar.toolbar.updateButtons();
        QCOMPARE(bar.enabled(), expected);
        changes.undos.clear();
        changes.redos.clear();
    }

    // The first appearance computes the states; a later change of state waits for the next call.
    void enablingFollowsUpdates()
    {
        Bar bar;
        QCOMPARE(bar.enabled(), QStringLiteral("110100000011"));
        Services::downloadInProgress = true;
        QCOMPARE(bar.enabled(), QStringLiteral("110100000011"));
        bar.toolbar.updateButtons();
        QCOMPARE(bar.enabled(), QStringLiteral("010100000011"));
        Services::downloadInProgress = false;
        bar.toolbar.updateButtons();
        QVERIFY(bar.toolbar.downloadButton->isEnabled());
    }

    void layout()
    {
        Bar bar;
        // Positions are only final once any pending layout has been done.
        layoutIfNeeded(bar.toolbar.view());
        QList<int> tops;
        for (ToolbarButton* button : bar.toolbar.buttons()) {
            QCOMPARE(button->height(), ToolbarControllerBase::buttonHeight);
            QCOMPARE(button->width(), 44);
            tops.append(button->y());
        }
        // Buttons follow each other every 44 pixels, with 20 more between groups: the third starts
        // at 88, so the fourth starts at 88 + 44 + 20 = 152. The groups hold 3, 3, 2 and 2
        // buttons; help and settings are placed from the bottom edge, at 612 and 656.
        QCOMPARE(tops, (QList<int>{0, 44, 88, 152, 196, 240, 304, 348, 412, 456, 700 - 88, 700 - 44}));
    }

    // Keys read as this system writes them, not with the symbols of another keyboard.
    void tooltipTexts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        const auto keys = [](QKeyCombination combination) {
            return QKeySequence(combination).toString(QKeySequence::NativeText);
        };
        // The position in this list becomes the index into buttons(), so the rows must keep the
        // order of the bar. Help is the one without a shortcut.
        const QList<std::pair<const char*, QString>> rows{
            {"download", "Download New Videos (" + keys(Qt::CTRL | Qt::Key_D) + ")"},
            {"mark all", "Mark All Subscriptions as Watched (" + keys(Qt::CTRL | Qt::ALT | Qt::Key_Return) + ")"},
            {"mark selected", "Mark Selected Subscriptions as Watched (" + keys(Qt::CTRL | Qt::Key_Return) + ")"},
            {"create", "Create Category (" + keys(Qt::CTRL | Qt::Key_N) + ")"},
            {"edit", "Rename Category (" + keys(QKeyCombination(Qt::Key_Return)) + ")"},
            {"delete", "Delete/Archive (" + keys(Qt::CTRL | Qt::Key_Backspace) + ")"},
            {"cut", "Cut (" + keys(Qt::CTRL | Qt::Key_X) + ")"},
            {"paste", "Paste (" + keys(Qt::CTRL | Qt::Key_V) + ")"},
            {"undo", "Undo (" + keys(Qt::CTRL | Qt::Key_Z) + ")"},
            {"redo", "Redo (" + keys(Qt::CTRL | Qt::ALT | Qt::Key_Z) + ")"},
            {"help", "Open Help"},
            {"settings", "Open Settings (" + keys(Qt::CTRL | Qt::Key_Comma) + ")"}};
        for (int i = 0; i < rows.size(); ++i)
            QTest::newRow(rows[i].first) << i << rows[i].second;
    }

    void tooltipTexts()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        Bar bar;
        QCOMPARE(bar.toolbar.buttons().at(index)->tooltip, text);
        // Looks at the expected text itself: if both sides carried the symbol, the comparison
        // above would still pass.
        QVERIFY(!text.contains(QChar(0x2318)));
    }

    // 2 s for the first tooltip, at once for the next, and the wait back after leaving the bar;
    // a disabled button shows its tooltip too.
    void tooltipTiming()
    {
        Bar bar;
        ToolbarButton* first = bar.toolbar.markAllButton;
        ToolbarButton* second = bar.toolbar.editButton;
        // Nothing is selected, so rename is off; the later checks on this button thus cover the
        // disabled case.
        QVERIFY(!second->isEnabled());

        enter(first);
        QTest::qWait(ToolbarButton::tooltipDelayMs / 2);
        QVERIFY(!first->tooltipIsOpen);
        leave(first);
        // A full delay after leaving: a wait that was not cancelled by the leave would run out
        // here and open the tooltip.
        QTest::qWait(ToolbarButton::tooltipDelayMs);
        QVERIFY(!first->tooltipIsOpen);
        QVERIFY(!ToolbarButton::tooltipShown);

        enter(first);
        // Returns as soon as the tooltip opens; twice the delay is only the upper limit, to allow
        // for a slow machine.
        QVERIFY(QTest::qWaitFor([&] { return first->tooltipIsOpen; }, ToolbarButton::tooltipDelayMs * 2));
        QVERIFY(first->toolbarTooltip);
        QCOMPARE(first->toolbarTooltip->content, "Mark All Subscriptions as Watched (" + QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Return).toString(QKeySequence::NativeText) + ")");
        // Beside the bar, not inside it.
        QVERIFY(first->toolbarTooltip->geometry().left() >= bar.toolbar.view()->width());

        leave(first);
        QVERIFY(!first->toolbarTooltip);
        enter(second);
        // No waiting between enter and this check, so the tooltip has to open within the handling
        // of the event itself.
        QVERIFY(second->tooltipIsOpen);
        QCOMPARE(second->toolbarTooltip->content, "Rename Category (" + QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText) + ")");

        leave(second);
        // Leaving the button closed its tooltip, but it is leaving the bar that clears the shared
        // flag and brings the wait back.
        leave(bar.toolbar.view());
        QVERIFY(!ToolbarButton::tooltipShown);
        enter(first);
        QVERIFY(!first->tooltipIsOpen);
        leave(first);
    }

    // The command runs on press, only when enabled; the symbol of a disabled one stays dimmed.
    void pressRunsEnabledOnly_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }

    void pressRunsEnabledOnly()
    {
        QFETCH(bool, enabled);
        QWidget window;
        auto* button = new ToolbarButton(ToolbarIdentifier::create, QStringLiteral("create"), 13);
        button->setParent(&window);
        button->setGeometry(0, 0, 44, 44);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int runs = 0;
        button->action = [&] { ++runs; };
        button->setEnabled(enabled);
        // Read after setEnabled and before the press, so that the comparison below shows a
        // disabled button not reacting to the press.
        const QColor tint = button->tint();
        QTest::mousePress(button, Qt::LeftButton);
        QCOMPARE(runs, enabled ? 1 : 0);
        if (!enabled) {
            QCOMPARE(button->tint(), tint);
            auto* opacity = qobject_cast<QGraphicsOpacityEffect*>(button->imageView->graphicsEffect());
            QVERIFY(opacity);
            QCOMPARE(opacity->opacity(), 0.5);
        }
        QTest::mouseRelease(button, Qt::LeftButton);
        // The release must not run the action a second time: an enabled button stays at 1, a
        // disabled one at 0.
        QCOMPARE(runs, enabled ? 1 : 0);
    }

private:
    // Created anew by init and destroyed by cleanup, so no data row sees the profile of another.
    std::unique_ptr<TreeProfile> _profile;
};

QTEST_MAIN(tst_Toolbar)
#include "tst_Toolbar.moc"
