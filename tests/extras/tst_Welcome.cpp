// The welcome wizard's pages, dots, buttons and arrow keys, and the sign-in guide window.

#include "extras/GuideController.h"
#include "extras/GuideWindow.h"
#include "extras/WelcomeController.h"
#include "extras/WelcomeWindow.h"
#include "support/TempProfile.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Window.h"
#include "toolkit/WindowFactory.h"

#include <common/Links.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using namespace quenlark;

namespace {

// A wizard that is already on screen, plus the checks the tests repeat. The controller pointer is
// valid only as long as the window is held, so both live and go together.
struct Wizard {
    std::shared_ptr<WelcomeWindow> window;
    WelcomeController* controller = nullptr;

    Wizard()
    {
        // Works only after initTestCase() has registered the storyboard under this name.
        window = std::dynamic_pointer_cast<WelcomeWindow>(WindowFactory::instantiate(QStringLiteral("WelcomeWindow"), QStringLiteral("WelcomeWindow")));
        controller = dynamic_cast<WelcomeController*>(window->contentViewController());
        window->showWindow();
        // A constructor cannot report a failed check to its test, so a window that never shows
        // ends the process.
        if (!QTest::qWaitForWindowExposed(window->window()))
            qFatal("the wizard did not show");
    }
    QWidget* shownPage() const
    {
        // Direct children only, as the pages have child widgets of their own. Anything but exactly
        // one page gives null, so a page left behind after a step makes check() fail.
        const auto pages = controller->container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return pages.size() == 1 ? pages.first() : nullptr;
    }
    // The positions of the filled dots.
    QList<int> filledDots() const
    {
        QList<int> filled;
        const QList<QLabel*> dots = {controller->image1, controller->image2, controller->image3,
                                     controller->image4, controller->image5, controller->image6};
        // Pixmaps have no comparison operator, so the pictures are compared as images, pixel by
        // pixel.
        for (int i = 0; i < dots.size(); ++i)
            if (dots[i]->pixmap().toImage() == controller->circle_fill->toImage())
                filled.append(i);
        return filled;
    }
    // Compares everything that depends on the page number. A failed comparison returns from here
    // only: the test is marked as failed, but its caller runs on.
    void check(int index) const
    {
        // In page order, so that the wizard's index picks the page expected in the container.
        const QList<QWidget*> pages = {controller->welcomePanel, controller->subscriptionPanel, controller->videoPanel,
                                       controller->playerPanel, controller->managePanel, controller->loginPanel};
        QCOMPARE(controller->index, index);
        QCOMPARE(shownPage(), pages.at(index));
        // Retried, because the page may get its size from a layout that runs later.
        QTRY_COMPARE(shownPage()->geometry(), controller->container->rect());
        // One filled dot and no more: the previous page's dot must have been emptied.
        QCOMPARE(filledDots(), QList<int>{index});
        QCOMPARE(controller->backButton->isEnabled(), index > 0);
        QCOMPARE(controller->nextButton->text(), index == 5 ? QStringLiteral("Done") : QStringLiteral("Next"));
    }
};

QColor background(QWidget* view)
{
    // Read from the palette, so it needs no painting and works for pages that are not shown.
    return view->palette().color(QPalette::Window);
}

} // namespace

// Each test gets a new profile from init(). The appearance is shared by the whole process, so
// cleanup() has to undo what a test sets there.
class tst_Welcome : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProfile> profile;

private slots:
    void initTestCase()
    {
        WelcomeWindow::registerStoryboard();
        GuideWindow::registerStoryboard();
    }
    void init() { profile = std::make_unique<TempProfile>(); }
    void cleanup()
    {
        // Runs after failed tests as well, so the dark mode of one test does not reach the next.
        AppearanceService::shared().setMode(AppearanceMode::system);
        profile.reset();
    }

    void startsOnTheFirstPage()
    {
        Wizard wizard;
        QCOMPARE(wizard.window->window()->size(), QSize(620, 520));
        wizard.check(0);
        QCOMPARE(wizard.controller->backButton->text(), QStringLiteral("Back"));
        // The three parts fill the height of 520 without a gap: 459 for the page, 1 for the line
        // and 60 for the buttons.
        QCOMPARE(wizard.controller->container->geometry(), QRect(0, 0, 620, 459));
        QCOMPARE(wizard.controller->border->geometry(), QRect(0, 459, 620, 1));
        QCOMPARE(wizard.controller->controls->geometry(), QRect(0, 460, 620, 60));
        QCOMPARE(wizard.controller->stackView->size(), QSize(120, 12));
    }

    // Each step is a button or a key; `index` is where the wizard is after it.
    void steps_data()
    {
        // Both lists of a row must have the same length, as steps() reads them with one counter.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("next through every page")
            << QStringList{"next", "next", "next", "next", "next"} << QList<int>{1, 2, 3, 4, 5};
        QTest::newRow("right arrow like next") << QStringList{"right", "right", "right"} << QList<int>{1, 2, 3};
        QTest::newRow("back and left arrow")
            << QStringList{"next", "next", "back", "right", "left", "left"} << QList<int>{1, 2, 1, 2, 1, 0};
        // Stepping back from page 0 is ignored; it neither wraps round to the last page nor closes
        // the wizard.
        QTest::newRow("left arrow on the first page") << QStringList{"left", "left"} << QList<int>{0, 0};
        QTest::newRow("back from the last page turns Done into Next")
            << QStringList{"next", "next", "next", "next", "next", "back"} << QList<int>{1, 2, 3, 4, 5, 4};
        QTest::newRow("other keys do nothing") << QStringList{"next", "up", "down", "space"} << QList<int>{1, 1, 1, 1};
    }
    void steps()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, indexes);
        Wizard wizard;
        // The arrow keys are sent to the widget that has the focus, so the view must have it
        // before the first step.
        QTRY_VERIFY(wizard.controller->view()->hasFocus());
        // Every step other than "next" and "back" is looked up here; those two click the buttons.
        const QHash<QString, Qt::Key> keys = {{"right", Qt::Key_Right}, {"left", Qt::Key_Left}, {"up", Qt::Key_Up},
                                              {"down", Qt::Key_Down}, {"space", Qt::Key_Space}};
        for (int i = 0; i < steps.size(); ++i) {
            if (steps[i] == QLatin1String("next"))
                wizard.controller->nextButton->click();
            else if (steps[i] == QLatin1String("back"))
                wizard.controller->backButton->click();
            else
                QTest::keyClick(QApplication::focusWidget(), keys.value(steps[i]));
            // Checked after each step and not just at the end, so that a wrong move cannot be
            // cancelled out by a later one.
            wizard.check(indexes[i]);
        }
    }

    void doneCloses_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Done") << false;
        QTest::newRow("right arrow") << true;
    }
    void doneCloses()
    {
        QFETCH(bool, byKey);
        Wizard wizard;
        // Five steps lead from page 0 to page 5, the last one.
        for (int i = 0; i < 5; ++i)
            wizard.controller->nextButton->click();
        // Reaching the last page must not close the wizard; only the step after it does.
        QVERIFY(wizard.window->window()->isVisible());
        if (byKey)
            QTest::keyClick(wizard.controller->view(), Qt::Key_Right);
        else
            wizard.controller->nextButton->click();
        QVERIFY(!wizard.window->window()->isVisible());
    }

    void plainPagesTakeSuccessiveColours()
    {
        const QStringList& list = DummyColors::list();
        // Taking a colour moves the shared sequence on, so this call finds its present position,
        // wherever earlier wizards have left it. name() gives the #rrggbb form in which the list
        // is searched.
        const qsizetype before = list.indexOf(DummyColors::next().name());
        QVERIFY(before >= 0);
        // Wraps at the end of the list: if before is the last entry, colour(1) is the first.
        const auto colour = [&](qsizetype step) { return QColor(list.at((before + step) % list.size())); };
        Wizard wizard;
        // The order in which the panels take their colours matters: subscription, video, player,
        // login. The welcome and manage panels take none, or the second wizard would not begin at
        // the fifth step.
        QCOMPARE(background(wizard.controller->subscriptionPanel), colour(1));
        QCOMPARE(background(wizard.controller->videoPanel), colour(2));
        QCOMPARE(background(wizard.controller->playerPanel), colour(3));
        QCOMPARE(background(wizard.controller->loginPanel), colour(4));
        // Another wizard goes on where this one stopped.
        Wizard second;
        QCOMPARE(background(second.controller->subscriptionPanel), colour(5));
    }

    void darkColoursAreKept()
    {
        AppearanceService::shared().setMode(AppearanceMode::dark);
        Wizard wizard;
        QCOMPARE(background(wizard.controller->welcomePanel), Colors::backgroundDark());
        QCOMPARE(background(wizard.controller->managePanel), Colors::backgroundDark());
        QCOMPARE(background(wizard.controller->border), Colors::borderDark());
        // Changed while the wizard is open: its colours are chosen when it is built and do not
        // follow a later change.
        AppearanceService::shared().setMode(AppearanceMode::light);
        QCOMPARE(background(wizard.controller->welcomePanel), Colors::backgroundDark());
        QCOMPARE(background(wizard.controller->border), Colors::borderDark());
    }

    void guideWindowAtTheLowerLeft()
    {
        auto guide = std::dynamic_pointer_cast<GuideWindow>(WindowFactory::instantiate(QStringLiteral("GuideWindow"), QStringLiteral("GuideWindow")));
        guide->showWindow();
        QVERIFY(QTest::qWaitForWindowExposed(guide->window()));
        Window* window = guide->window();
        QCOMPARE(window->size(), QSize(400, 650));
        const QRect area = window->screen()->availableGeometry();
        // The frame is compared, title bar included, with the screen area left free by panels and
        // docks. Retried, as the window system may place the window late.
        QTRY_COMPARE(window->frameGeometry().bottomLeft(), area.bottomLeft());
        auto* controller = dynamic_cast<GuideController*>(window->contentViewController());
        QCOMPARE(controller->webView->page()->requestedUrl(), QUrl(Common::signInGuideAddress()));
        QTRY_COMPARE(controller->webView->geometry(), QRect(QPoint(0, 0), window->size()));
        // A second size shows that the web view follows the window and did not just start with the
        // right geometry.
        window->resize(500, 700);
        QTRY_COMPARE(controller->webView->geometry(), QRect(0, 0, 500, 700));
    }
};

QTEST_MAIN(tst_Welcome)
#include "tst_Welcome.moc"
