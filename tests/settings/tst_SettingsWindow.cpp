/*
 * Drives a real settings window and checks what the user would see in it. init() gives each test a
 * new profile, default settings and a shown window, and cleanup() takes them down again, while the
 * storyboard is registered once for the run. The small helpers walk from the window controller to
 * the section list, the column of panes and its scroll bar. A test chooses a row or sends an event
 * through them, then reads back scroll position, opacity or colours.
 */
#include <QtTest>

#include "settings/SettingsController.h"
#include "settings/SettingsListController.h"
#include "settings/SettingsPaneController.h"
#include "settings/SettingsWindow.h"
#include "shared/Settings.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/AppearanceChangeable.h"
#include "toolkit/Colors.h"
#include "toolkit/TransparentScrollView.h"
#include "tree/NodeItemBase.h"
#include "toolkit/lists/IndexSet.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/PlainTableView.h"

#include <common/Views.h>

#include <QAbstractButton>
#include <QScrollBar>

using namespace quenlark;

class tst_SettingsWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProfile> _profile;
    std::shared_ptr<WindowController> _controller;

    SettingsController* content() const
    {
        // The cast is unchecked, so it relies on init() having instantiated the storyboard whose
        // content is a SettingsController.
        return static_cast<SettingsController*>(_controller->window()->contentViewController());
    }
    SettingsPaneController* column() const { return content()->settingsPane; }
    QScrollBar* scroller() const { return column()->scrollView()->verticalScrollBar(); }
    // Goes through the table's selection instead of calling the column, so a test also covers the
    // path from list to column.
    void choose(int row) { content()->settingsList->listView->tableView->selectRowIndexes(IndexSet(row), false); }

private slots:
    void initTestCase() { SettingsWindow::registerStoryboard(); }

    void init()
    {
        _profile = std::make_unique<TempProfile>();
        registerDefaultSettings();
        _controller = WindowFactory::instantiate(QStringLiteral("SettingsWindow"), QStringLiteral("SettingsWindow"));
        QVERIFY(_controller);
        _controller->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(_controller->window()));
        // The column may finish loading after the window is exposed; this keeps the event loop
        // running until then, because the tests use its panes without waiting.
        QTRY_VERIFY(column()->isLoaded);
    }

    void cleanup()
    {
        // The window goes before the profile it was opened on. The appearance mode is shared by
        // the process, so a test that went dark must not leave the next one dark.
        _controller.reset();
        Common::Views::clear();
        AppearanceService::shared().setMode(AppearanceMode::light);
        _profile.reset();
    }

    void opensAtTheTopWithNothingChosen()
    {
        Window* window = _controller->window();
        QCOMPARE(window->windowTitle(), QStringLiteral("Quenlark Settings"));
        QCOMPARE(window->contentView()->size(), QSize(500, 450));
        ListView* list = content()->settingsList->listView;
        QStringList titles;
        for (const ListItem& item : list->items)
            titles.append(item.text);
        QCOMPARE(titles, (QStringList{"Appearance", "User Interface", "Application Startup", "Video Downloads", "Notifications",
                                      "YouTube Player", "Categories", "Subscriptions", "Videos", "Search", "Cache", "User Data"}));
        // Opening must not count as a choice: no row is selected, nothing is scrolled and no pane
        // is dimmed.
        QCOMPARE(list->tableView->numberOfSelectedRows(), 0);
        QCOMPARE(scroller()->value(), 0);
        QCOMPARE(column()->panes().first()->view()->y(), 0);
        for (SettingsPaneBase* pane : column()->panes())
            QCOMPARE(alphaValue(pane->view()), 1.0);
        QCOMPARE(Common::Views::resolve<SettingsPaneController>(), column());
    }

    // Nothing of a pane lies beyond the column's right edge.
    void documentIsAsWideAsColumn()
    {
        QWidget* viewport = column()->scrollView()->viewport();
        QCOMPARE(column()->view()->width(), 500 - SettingsController::listWidth);
        QCOMPARE(column()->documentView()->width(), viewport->width());
        for (SettingsPaneBase* pane : column()->panes()) {
            QWidget* paneView = pane->view();
            QCOMPARE(paneView->width(), viewport->width());
            // Direct children only, as geometry() is relative to the parent and deeper widgets
            // could not be compared with the pane's width.
            for (QWidget* control : paneView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
                if (control->isHidden() || control == pane->separator)
                    continue;
                // right() is x + width - 1, so in a pane 300 wide a control ending flush with the
                // edge gives 299 and passes.
                QVERIFY2(control->geometry().right() < paneView->width(), qPrintable(pane->objectName() + control->metaObject()->className()));
                // Only buttons must get their full size hint; other controls may be narrower.
                QVERIFY2(control->width() >= control->sizeHint().width() || !qobject_cast<QAbstractButton*>(control),
                         qPrintable(control->property("text").toString()));
            }
        }
    }

    void choosingASectionScrollsAndDims_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("pane");
        QTest::newRow("User Interface") << 1 << 1;
        QTest::newRow("Search") << 9 << 9;
        QTest::newRow("User Data, the last") << 11 << 11;
    }

    void choosingASectionScrollsAndDims()
    {
        QFETCH(int, row);
        QFETCH(int, pane);
        choose(row);
        const QList<SettingsPaneBase*> panes = column()->panes();
        QWidget* chosen = panes.at(pane)->view();
        // The bar stops at its maximum: a pane at y 900 with a maximum of 700 gives 700. The
        // branches below are stricter, as only the last pane may be stopped short of the top.
        QCOMPARE(scroller()->value(), qMin(chosen->y(), scroller()->maximum()));
        if (pane == panes.size() - 1)
            QCOMPARE(scroller()->value(), scroller()->maximum());
        else
            QCOMPARE(scroller()->value(), chosen->y());
        for (SettingsPaneBase* other : panes)
            QCOMPARE(alphaValue(other->view()), other->view() == chosen ? 1.0 : 0.5);
        QVERIFY(column()->isFocused);

        // The pointer entering the column brings them all back.
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers before it returns, so the focus flag is read at once, while the
        // opacity is polled and may take time to recover.
        QCoreApplication::sendEvent(column()->view(), &enter);
        QVERIFY(!column()->isFocused);
        QTRY_VERIFY(std::all_of(panes.begin(), panes.end(), [](SettingsPaneBase* p) { return alphaValue(p->view()) == 1.0; }));
    }

    void reselectingTheRowDoesNothing()
    {
        choose(3);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(column()->view(), &enter);
        // With focus cleared and the bar moved back by hand, any reaction to choosing row 3 again
        // would show in one of the two checks.
        scroller()->setValue(0);
        choose(3);
        QCOMPARE(scroller()->value(), 0);
        QVERIFY(!column()->isFocused);
    }

    void escapeCloses()
    {
        QPointer<Window> window = _controller->window();
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isHidden());
    }

    void appearanceRecoloursSeparators()
    {
        SettingsPaneBase* pane = column()->panes().at(4);
        QCOMPARE(pane->separator->palette().color(QPalette::Window), Colors::borderLight());
        AppearanceService::shared().setMode(AppearanceMode::dark);
        // The colours are compared with no wait, so every separator has to be recoloured before
        // this call returns.
        AppearanceChangeable::notifyAll();
        for (SettingsPaneBase* each : column()->panes())
            QCOMPARE(each->separator->palette().color(QPalette::Window), Colors::borderDark());
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included here.
QTEST_MAIN(tst_SettingsWindow)
#include "tst_SettingsWindow.moc"
