/*
 * These tests drive the sign-in window by simulated clicks, posted notifications and pixel reads,
 * and check its two states, its geometry, alerts, links and colours. Most of them build a
 * SignInWindow fixture, which launches the application in a temporary profile, records alerts and
 * browser calls, and reaches the live controller through the shared Windows object. The privacy
 * link test builds a bare LoginController instead. Browser handler, dialog presenter, database and
 * appearance mode are process-wide, so the fixture's destructor puts them back before the next
 * test runs.
 */
#include <QtTest>

#include "support/TempProfile.h"

#include "core/AppDelegate.h"
#include "core/Authentication.h"
#include "core/LoginController.h"
#include "core/LoginWindow.h"
#include "core/Windows.h"
#include "toolkit/Appearance.h"
#include "toolkit/Colors.h"
#include "toolkit/Dialogs.h"
#include "toolkit/ImageButton.h"
#include "toolkit/NSLabel.h"
#include "toolkit/View.h"
#include "toolkit/Window.h"

#include <common/Container.h>
#include <common/Links.h>
#include <common/NotificationCenter.h>
#include <common/Store.h>
#include <data/Database.h>

#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtConcurrent>

using namespace quenlark;
using Common::Container;

namespace {

// Used for two checks: as the alert's information when a scope error arrives, and as the plain
// text of the warning label. Both must carry this same sentence, so a change of wording touches
// both.
const QString authenticationAlert =
    QStringLiteral("Please ensure to check the \"View your YouTube account\" option in the browser during the sign-in process.");

// The application launched signed out, with its sign-in window open; alerts are answered and
// nothing reaches a real browser.
struct SignInWindow {
    // Declared before the delegate so that it exists when the delegate is built and is destroyed
    // after it, as members go in reverse order.
    TempProfile profile;
    std::unique_ptr<AppDelegate> delegate;
    QList<QPair<QString, QString>> alerts; // text, information
    QList<QUrl> opened;

    // The browser handler and the dialog presenter are installed before launching finishes, so
    // whatever the launch opens is already caught. Both lambdas hold this, so the fixture must
    // stay at one address while they are installed.
    SignInWindow()
    {
        delegate = std::make_unique<AppDelegate>();
        Authentication::setBrowser([this](const QUrl& url) { opened.append(url); });
        // A message box is read before it is dismissed. Other dialogs are dismissed too but leave
        // no entry in alerts, and result 0 is what a rejected dialog returns.
        Dialogs::setPresenter([this](QDialog& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog))
                alerts.append({box->text(), box->informativeText()});
            dialog.done(0);
        });
        delegate->applicationDidFinishLaunching();
    }
    // The handlers go first because they point into this object. The delegate is then destroyed
    // while the database is still open, and only afterwards is the database closed.
    ~SignInWindow()
    {
        Authentication::setBrowser({});
        Dialogs::setPresenter({});
        delegate.reset();
        Data::Database::close();
        AppearanceService::shared().setMode(AppearanceMode::system);
    }

    static Windows& windows() { return Container::resolve<Windows>(); }
    // Looks the controller up on each call, so after a reopen it gives the new one. Null when no
    // sign-in window exists or its content is another kind of controller.
    static LoginController* controller()
    {
        auto& w = windows();
        return w.loginWindow ? dynamic_cast<LoginController*>(w.loginWindow->contentViewController()) : nullptr;
    }
    static Window* window() { return windows().loginWindow ? windows().loginWindow->window() : nullptr; }

    // Checks all four controls, so a half-switched window satisfies neither this nor showsSignIn.
    // isHidden asks about the control's own state, where isVisible would also depend on its
    // parents being shown.
    static bool showsWarning()
    {
        LoginController* c = controller();
        return c && !c->warningLabel()->isHidden() && !c->warningButton()->isHidden() && c->loginButton()->isHidden()
            && c->privacyLabel()->isHidden();
    }
    static bool showsSignIn()
    {
        LoginController* c = controller();
        return c && c->warningLabel()->isHidden() && c->warningButton()->isHidden() && !c->loginButton()->isHidden()
            && !c->privacyLabel()->isHidden();
    }
};

// The href of every link in the rich text, in order.
QStringList links(const QString& html)
{
    QStringList found;
    // Matches only anchors whose sole attribute is href and whose text holds no nested tag. Each
    // becomes text=address, so <a href="X">Terms</a> gives "Terms=X".
    static const QRegularExpression anchor(QStringLiteral("<a href=\"([^\"]*)\">([^<]*)</a>"));
    for (const auto& match : anchor.globalMatch(html))
        found.append(match.captured(2) + QLatin1Char('=') + match.captured(1));
    return found;
}

// Scales the alpha the colour already has rather than replacing it: 0.7 on an opaque colour gives
// 0.7, on a half-transparent one 0.35.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

class tst_SignInWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsWithTheWarningEachTime();
    void closeButtonClosesTheWindow();
    void layout();
    void errorAlert_data();
    void errorAlert();
    void privacyLinks_data();
    void privacyLinks();
    void dragByTheBackground();
    void looks_data();
    void looks();
};

void tst_SignInWindow::startsWithTheWarningEachTime()
{
    SignInWindow app;
    QVERIFY(SignInWindow::window()->isVisible());
    QCOMPARE(SignInWindow::window()->identifier(), QStringLiteral("Login"));
    QVERIFY(SignInWindow::showsWarning());
    QCOMPARE(SignInWindow::controller()->warningButton()->text(), QStringLiteral("I UNDERSTAND"));

    QTest::mouseClick(SignInWindow::controller()->warningButton(), Qt::LeftButton);
    QVERIFY(SignInWindow::showsSignIn());

    // A window opened anew, here after the first one closed, starts over at the warning.
    SignInWindow::window()->close();
    // The window must be gone from Windows as soon as close returns, since no events are processed
    // in between.
    QVERIFY(!SignInWindow::windows().loginWindow);
    SignInWindow::windows().showLogin();
    QVERIFY(SignInWindow::window()->isVisible());
    QVERIFY(SignInWindow::showsWarning());
}

void tst_SignInWindow::closeButtonClosesTheWindow()
{
    SignInWindow app;
    // A QPointer turns null if closing deletes the window. The last check accepts either a deleted
    // or a hidden window, and polls because deletion may wait for the event loop.
    QPointer<Window> window = SignInWindow::window();
    QCOMPARE(SignInWindow::controller()->closeButton()->accessibleName(), QStringLiteral("close window"));
    QTest::mouseClick(SignInWindow::controller()->closeButton(), Qt::LeftButton);
    QVERIFY(!SignInWindow::windows().loginWindow);
    QTRY_VERIFY(!window || !window->isVisible());
}

void tst_SignInWindow::layout()
{
    SignInWindow app;
    LoginController* c = SignInWindow::controller();
    QCOMPARE(SignInWindow::window()->size(), QSize(320, 500));
    QTest::mouseClick(c->warningButton(), Qt::LeftButton);
    // Waits for the layout to settle. The geometry reads below are taken once, without retrying,
    // so they rely on this.
    QTRY_COMPARE(c->backgroundEffect()->geometry(), QRect(0, 0, 320, 500));

    // The sign-in button in the middle, the name just above it, the warning in the button's
    // place below the name, the notice at the bottom.
    const QRect button = c->loginButton()->geometry();
    QCOMPARE(button.width(), 180);
    // The button image is 191 by 46, so at 180 wide its proportions give 180 * 46 / 191, about
    // 43.4. The pixel of tolerance covers rounding.
    QVERIFY(qAbs(button.height() - 43) <= 1);
    // Half of 320. QRect::center rounds down, so a 180 wide button at x 70 reports 159, hence the
    // tolerance.
    QVERIFY(qAbs(button.center().x() - 160) <= 1);
    QVERIFY(qAbs(button.center().y() - 250) <= 1);
    const QRect name = c->nameLabel()->geometry();
    QCOMPARE(name.size(), QSize(270, 70));
    QVERIFY(c->nameLabel()->fontMetrics().horizontalAdvance(c->nameLabel()->text()) <= 270); // never cut
    // QRect::bottom is the last row inside the rectangle, so adding 1 gives the first row below
    // it. A name at top 143 has bottom 212, ends at 213, and puts the button near 228.
    QVERIFY(qAbs(button.top() - (name.bottom() + 1) - 15) <= 1);
    QCOMPARE(c->warningLabel()->geometry().top(), name.bottom() + 1 + 12);
    QCOMPARE(c->warningButton()->geometry().top(), c->warningLabel()->geometry().bottom() + 1 + 35);
    QCOMPARE(c->warningLabel()->width(), 290);
    QCOMPARE(c->privacyLabel()->width(), 290);
    QCOMPARE(c->privacyLabel()->geometry().bottom() + 1, 500 - 15);
    QVERIFY(c->privacyLabel()->height() >= c->privacyLabel()->heightForWidth(290)); // the whole notice shows
    QCOMPARE(c->closeButton()->geometry(), QRect(8, 8, 14, 14));
}

// The match is a case-sensitive search for "scope" anywhere in the text, so "telescopes" counts
// while "Scope" and "SCOPE" are shown as they came. An error that is missing or not a string
// raises no alert.
void tst_SignInWindow::errorAlert_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("fromWorker");
    QTest::addColumn<QString>("information"); // "" for no alert
    const QString noScope = QStringLiteral("Google refused the sign-in code (invalid_grant). Please sign in again.");
    QTest::newRow("scope") << QVariantMap{{"error", "scope"}} << false << authenticationAlert;
    QTest::newRow("scope inside a word") << QVariantMap{{"error", "the telescopes were missing"}} << false << authenticationAlert;
    QTest::newRow("scope from a worker thread") << QVariantMap{{"error", "missing scope"}} << true << authenticationAlert;
    QTest::newRow("Scope") << QVariantMap{{"error", "Scope not granted"}} << false << "Scope not granted";
    QTest::newRow("SCOPE") << QVariantMap{{"error", "NO SCOPE"}} << false << "NO SCOPE";
    QTest::newRow("other error") << QVariantMap{{"error", noScope}} << false << noScope;
    QTest::newRow("error is a number") << QVariantMap{{"error", 3}} << false << "";
    QTest::newRow("id only") << QVariantMap{{"id", 5}} << false << "";
    QTest::newRow("empty") << QVariantMap() << false << "";
}

void tst_SignInWindow::errorAlert()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(bool, fromWorker);
    QFETCH(QString, information);
    SignInWindow app;
    QTest::mouseClick(SignInWindow::controller()->warningButton(), Qt::LeftButton);

    // Waiting for the worker makes the post complete before the check below, yet the main thread
    // has run no events, so a queued alert is still pending in both branches.
    if (fromWorker)
        QtConcurrent::run([userInfo] { Common::NotificationCenter::post(Common::loginFinished, userInfo); }).waitForFinished();
    else
        Common::NotificationCenter::post(Common::loginFinished, userInfo);
    QVERIFY(app.alerts.isEmpty()); // queued, not shown from inside the notification
    // Runs the event loop so the queued alert can arrive. For rows that expect none, it gives a
    // wrong one time to show up.
    QTest::qWait(50);

    if (information.isEmpty()) {
        QVERIFY(app.alerts.isEmpty());
    } else {
        QCOMPARE(app.alerts.size(), 1);
        QCOMPARE(app.alerts.first().first, QStringLiteral("YouTube Authentication Error"));
        QCOMPARE(app.alerts.first().second, information);
    }
    // The window stays as it was, ready for another try.
    QVERIFY(SignInWindow::window()->isVisible());
    QVERIFY(SignInWindow::showsSignIn());
}

void tst_SignInWindow::privacyLinks_data()
{
    // An empty base leaves the stored address untouched.
    QTest::addColumn<QString>("base");
    QTest::addColumn<bool>("linked");
    QTest::newRow("addresses") << "" << true;
    QTest::newRow("addresses that do not parse") << "not an address" << false;
}

void tst_SignInWindow::privacyLinks()
{
    QFETCH(QString, base);
    QFETCH(bool, linked);
    TempProfile profile;
    // Stored before the controller is built, because its label text is read straight afterwards.
    if (!base.isEmpty())
        Common::Store::setValue(Common::Links::baseAddressKey, base);
    LoginController controller;
    const QString privacy = controller.privacyLabel()->text();
    const QStringList expected = {"Privacy Policy=" + Common::Links::privacyPolicy(),
                                  "Terms of Use=" + Common::Links::termsOfService()};
    // Order counts: the privacy policy comes first. With an address that does not parse, no anchor
    // may remain at all.
    QCOMPARE(links(privacy), linked ? expected : QStringList());
    QVERIFY(controller.privacyLabel()->openExternalLinks());
    QVERIFY(controller.privacyLabel()->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    // Whatever the links, the words read as written.
    QTextDocument document;
    document.setHtml(privacy);
    QCOMPARE(document.toPlainText(), QStringLiteral("By clicking \"Sign in with Google\" you agree to our Privacy Policy and Terms of Use."));

    // The label is rich text with one phrase in bold. Stripped of its tags it must equal the
    // alert's sentence.
    document.setHtml(controller.warningLabel()->text());
    QCOMPARE(document.toPlainText(), authenticationAlert);
    QVERIFY(controller.warningLabel()->text().contains(QStringLiteral("<b>View your YouTube account</b>")));
}

void tst_SignInWindow::dragByTheBackground()
{
    SignInWindow app;
    Window* window = SignInWindow::window();
    window->move(100, 100);
    const QPoint start = window->pos();
    QWidget* background = SignInWindow::controller()->backgroundEffect();
    // Positions are relative to the background, so moving from (160, 400) to (200, 430) is a drag
    // of 40 right and 30 down.
    QTest::mousePress(background, Qt::LeftButton, {}, QPoint(160, 400));
    QTest::mouseMove(background, QPoint(200, 430));
    QTest::mouseRelease(background, Qt::LeftButton, {}, QPoint(200, 430));
    QTRY_COMPARE(window->pos(), start + QPoint(40, 30));
}

void tst_SignInWindow::looks_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("ready");
    QTest::newRow("light, warning") << false << false;
    QTest::newRow("light, sign-in") << false << true;
    QTest::newRow("dark, warning") << true << false;
    QTest::newRow("dark, sign-in") << true << true;
}

// Set QUENLARK_SCREENSHOTS to a folder to keep the pictures.
void tst_SignInWindow::looks()
{
    QFETCH(bool, dark);
    QFETCH(bool, ready);
    // Set before the window is built, because the name label takes its colour then and does not
    // follow later changes.
    AppearanceService::shared().setMode(dark ? AppearanceMode::dark : AppearanceMode::light);
    SignInWindow app;
    LoginController* c = SignInWindow::controller();
    if (ready)
        QTest::mouseClick(c->warningButton(), Qt::LeftButton);

    const QColor title = withAlpha(dark ? Colors::loginTitleDark() : Colors::loginTitleLight(), 0.7);
    QCOMPARE(c->nameLabel()->palette().color(QPalette::WindowText), title);
    // The sign-in images come from the application's resources.
    QVERIFY(c->loginButton()->normalImage && !c->loginButton()->normalImage->isNull());
    QVERIFY(c->loginButton()->pressedImage && !c->loginButton()->pressedImage->isNull());
    // The size is in logical pixels, so a double-density image of 382 by 92 also passes.
    QCOMPARE(c->loginButton()->normalImage->deviceIndependentSize(), QSizeF(191, 46));

    QTest::qWait(50);
    const QImage picture = SignInWindow::window()->grab().toImage();
    // The grabbed picture is in device pixels while the points below are logical. At a ratio of 2,
    // (300, 300) reads pixel (600, 600).
    const qreal ratio = picture.devicePixelRatio();
    auto at = [&](QPoint p) { return picture.pixelColor(p * ratio); };
    // The background follows the appearance.
    QCOMPARE(at(QPoint(300, 300)).lightness() < 128, dark);
    if (ready) {
        // The button's white face, left of its text.
        const QRect button = c->loginButton()->geometry();
        QVERIFY(at(QPoint(button.left() + 3, button.center().y())).lightness() > 200);
    }

    const QString folder = qEnvironmentVariable("QUENLARK_SCREENSHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString name = QStringLiteral("signin-%1-%2.png").arg(dark ? "dark" : "light", ready ? "ready" : "warning");
        QVERIFY(picture.save(QDir(folder).filePath(name)));
    }

    // The name keeps the colour it was built with when the appearance changes.
    AppearanceService::shared().setMode(dark ? AppearanceMode::light : AppearanceMode::dark);
    // The title was computed for the first mode, so this fails if the label picks up the other
    // mode's colour.
    QCOMPARE(c->nameLabel()->palette().color(QPalette::WindowText), title);
}

// Supplies main with an application object and runs the slots. The moc file is included because
// the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(tst_SignInWindow)
#include "tst_SignInWindow.moc"
