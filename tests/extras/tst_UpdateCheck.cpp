// The update check: version texts, the 25-hour rule, the version document, and what the user
// is told, against a loopback https server.

#include "extras/Update.h"
#include "extras/UpdateChecker.h"
#include "extras/UpdateDialogs.h"
#include "shared/Settings.h"
#include "support/HttpsFront.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"
#include "toolkit/Dialogs.h"

#include <common/Links.h>
#include <common/Report.h>
#include <common/Store.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QFile>
#include <QMessageBox>
#include <QtTest>

using namespace quenlark;

// Lets the type be stored in a QVariant, which is how Qt Test keeps its table columns. It has to
// come before the first addColumn() or QFETCH that uses it.
Q_DECLARE_METATYPE(std::optional<VersionNumber>)

namespace {

// An alert as the user saw it, and the button they chose.
struct Shown {
    QString text;
    QString informative;
    // In the sorted order of the recorder, not the order on screen, which differs between
    // platforms.
    QStringList buttons;
};

// Answers every alert with the button at `choose` and records it.
struct AlertRecorder {
    QList<Shown> shown;
    // An index into the sorted buttons. With "Update now" and "Remind me later", 0 picks the first
    // and 1 the second; an index past the end picks the last.
    int choose = 0;

    AlertRecorder()
    {
        Dialogs::setPresenter([this](QDialog& dialog) {
            // Casting to a reference throws when the dialog is not a message box, so an unexpected
            // kind of dialog cannot pass unnoticed.
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            Shown s{box.text(), box.informativeText(), {}};
            // QMessageBox returns its buttons in an order that can follow the platform's layout.
            // They are copied into a list so that they can be sorted by role, where AcceptRole (0)
            // comes before RejectRole (1).
            QList<QAbstractButton*> buttons;
            for (QAbstractButton* button : box.buttons())
                buttons.append(button);
            // In the order they were added, which is the order of the texts.
            std::sort(buttons.begin(), buttons.end(), [&](QAbstractButton* a, QAbstractButton* b) {
                return box.buttonRole(a) < box.buttonRole(b);
            });
            for (QAbstractButton* button : buttons)
                s.buttons.append(button->text());
            shown.append(s);
            // The alert must have at least one button, since last() is evaluated even when the
            // index is valid. The click closes the dialog as a user would, so it has to come after
            // the texts have been recorded.
            buttons.value(choose, buttons.last())->click();
        });
    }
    // The presenter's lambda points to this object, so it must be taken away before the object
    // goes.
    ~AlertRecorder() { Dialogs::setPresenter({}); }
};

// Opened addresses, instead of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    // QDesktopServices finds the slot by its name, so open() has to stay a slot that takes a QUrl,
    // and the class needs Q_OBJECT. Just https is caught; an address with another scheme would
    // still go to the desktop.
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open"); }
    // The handler applies to the whole process, so it is removed before another test runs.
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// The maker's site on 127.0.0.1 over https.
struct Site {
    // Must be declared before the front, which is built with a reference to it. Members are
    // destroyed in reverse, so the front also goes first.
    LoopbackServer server;
    HttpsFront front{server};
    // The checker finds the site through this stored address. A test can overwrite it after
    // building the Site to send the check elsewhere, as refusedTransfers() does.
    Site() { Common::Store::setValue(Common::Links::baseAddressKey, front.base()); }
    // Publishing again replaces the earlier document, which rememberedVersions() uses for its
    // second check.
    void publish(const QByteArray& document) { server.route(QStringLiteral("/version.json"), LoopbackServer::Response::json(document)); }
    // Counts requests, not successes: one that was answered with status 500 is included.
    int fetches() const { return server.count(QStringLiteral("/version.json")); }
};

// Turns the asynchronous check into a plain call by running the event loop until the callback has
// stored a result. The clock is fixed at `now`, so tests can jump hours ahead without waiting.
UpdateChecker::Result decide(bool force, const QDateTime& now = QDateTime::currentDateTimeUtc())
{
    UpdateChecker checker;
    checker.now = [now] { return now; };
    // An optional tells "not finished yet" apart from a finished result without a failure, and it
    // works whether the callback runs inside check() or later.
    std::optional<UpdateChecker::Result> result;
    checker.check(force, [&](const UpdateChecker::Result& r) { result = r; });
    // After 20 seconds the whole test program is stopped, because there is no result to return and
    // the callback still refers to these local variables.
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 20000))
        qFatal("the check did not finish");
    return *result;
}

// The version is pasted in unescaped, so it must not contain quotes or backslashes. The extra
// notes member is a string and therefore does not make the document invalid.
QByteArray versionDocument(const QString& version)
{
    return QByteArray("{\"version\": \"") + version.toUtf8() + "\", \"notes\": \"fixed things\"}";
}

// The version the build passes in as a string literal. Tests derive newer versions from it and do
// not write them out, so they keep working when it changes.
const QString running = QStringLiteral(QUENLARK_TEST_VERSION);

} // namespace

// Qt Test runs the slots in the order they are declared, and that matters here: the remembered
// versions belong to the process and are not reset with the profile.
class tst_UpdateCheck : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProfile> profile;

private slots:
    // Needed once for the process and before the first request, because otherwise the https
    // connections to the local server would be refused for their certificate.
    void initTestCase() { HttpsFront::trustTestCertificate(); }
    void init()
    {
        // The profile has to exist before the defaults are registered. A new one for each row also
        // means that no last check and no skipped version are stored yet.
        profile = std::make_unique<TempProfile>();
        registerDefaultSettings();
    }
    void cleanup() { profile.reset(); }

    // Before the first check of the process.
    void rememberedVersionsStartUnknown()
    {
        // Has to stay ahead of the tests that call decide(), since a successful check fills these
        // values for the rest of the process.
        QCOMPARE(cachedCurrentVersion(), QStringLiteral("unknown version"));
        QCOMPARE(cachedLatestVersion(), QStringLiteral("unknown version"));
        QCOMPARE(cachedLatestChecksum(), QString());
    }

    void parseVersion_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<VersionNumber>>("parsed");
        // Shortens the rows below. The result is wrapped in an optional so that it has the exact
        // type of the column.
        const auto v = [](qint64 a, qint64 b, qint64 c) { return std::optional<VersionNumber>(VersionNumber{a, b, c}); };
        const std::optional<VersionNumber> none;
        QTest::newRow("three parts") << "1.4.12" << v(1, 4, 12);
        QTest::newRow("two parts") << "1.4" << none;
        QTest::newRow("four parts") << "1.4.12.1" << none;
        // Empty parts are dropped before counting, so "1..4.12" leaves 1, 4 and 12, and a dot at
        // the end does no harm. Exactly three parts must remain.
        QTest::newRow("doubled dot") << "1..4.12" << v(1, 4, 12);
        QTest::newRow("trailing dot") << "1.4.12." << v(1, 4, 12);
        QTest::newRow("plus sign") << "+1.2.3" << v(1, 2, 3);
        // A sign belongs to its own part and not to the version: "-1.0.0" has the major -1. At
        // most one sign is allowed, and digits must follow it.
        QTest::newRow("minus sign") << "-1.0.0" << v(-1, 0, 0);
        QTest::newRow("sign alone") << "+.2.3" << none;
        QTest::newRow("two signs") << "+-1.2.3" << none;
        QTest::newRow("garbage") << "garbage" << none;
        QTest::newRow("empty") << "" << none;
        // The whole of each part must be a number. A suffix, a prefix or a space refuses the
        // version; nothing is trimmed or cut off.
        QTest::newRow("pre-release suffix") << "1.2.3-beta" << none;
        QTest::newRow("letter before the digits") << "v1.2.3" << none;
        QTest::newRow("leading space") << " 1.2.3" << none;
        QTest::newRow("trailing space") << "1.2.3 " << none;
        // The parts cover the full signed 64-bit range. One more than the largest value is refused
        // and does not wrap round to a negative number.
        QTest::newRow("largest 64-bit part") << "9223372036854775807.0.0" << v(std::numeric_limits<qint64>::max(), 0, 0);
        QTest::newRow("smallest 64-bit part") << "0.-9223372036854775808.0" << v(0, std::numeric_limits<qint64>::min(), 0);
        QTest::newRow("beyond 64 bits") << "9223372036854775808.0.0" << none;
        // U+0663 is a digit to Unicode, but just the ASCII digits 0 to 9 count here.
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("1.\u0663.3") << none;
    }
    void parseVersion()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<VersionNumber>, parsed);
        const auto got = UpdateChecker::parseVersion(text);
        // Compares presence first, so the values below are dereferenced only when both sides have
        // one.
        QCOMPARE(got.has_value(), parsed.has_value());
        if (parsed)
            QVERIFY(*got == *parsed);
    }

    void compareVersions_data()
    {
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("higher");
        QTest::newRow("patch") << "1.2.3" << "1.2.4";
        // Compared as text, "1.10.0" would come before "1.9.9", because the character 1 sorts
        // before 9.
        QTest::newRow("numbers, not text") << "1.9.9" << "1.10.0";
        QTest::newRow("major beats minor") << "1.99.99" << "2.0.0";
        QTest::newRow("negative part") << "-1.0.0" << "0.0.0";
        // These two differ by one at the top of the range, where a double can no longer tell them
        // apart, so the parts must be compared as integers.
        QTest::newRow("64-bit limits") << "0.0.9223372036854775806" << "0.0.9223372036854775807";
    }
    void compareVersions()
    {
        QFETCH(QString, lower);
        QFETCH(QString, higher);
        QVERIFY(*UpdateChecker::parseVersion(lower) < *UpdateChecker::parseVersion(higher));
        // Checks the reverse as well: an ordering that said yes both ways would pass the first
        // line alone.
        QVERIFY(!(*UpdateChecker::parseVersion(higher) < *UpdateChecker::parseVersion(lower)));
        QVERIFY(*UpdateChecker::parseVersion(lower) == *UpdateChecker::parseVersion(lower));
    }

    void dueRule_data()
    {
        QTest::addColumn<qint64>("sinceLast"); // seconds from the stored check to now
        QTest::addColumn<bool>("due");
        // 24 * 3600 + 59 * 60 is 89,940 seconds, one minute short of the 90,000 seconds that make
        // 25 hours.
        QTest::newRow("24 h 59 min") << qint64(24 * 3600 + 59 * 60) << false;
        QTest::newRow("25 h") << qint64(25 * 3600) << true;
        QTest::newRow("a week") << qint64(7 * 24 * 3600) << true;
        QTest::newRow("stored time 1 h in the future") << qint64(-3600) << false;
        // More than 25 hours away but in the wrong direction. The sign of the difference counts,
        // so a stored time in the future does not make a check due.
        QTest::newRow("stored time 30 h in the future") << qint64(-30 * 3600) << false;
    }
    void dueRule()
    {
        QFETCH(qint64, sinceLast);
        QFETCH(bool, due);
        // The half second is there on purpose: it shows that the stored time keeps its fraction.
        const QDateTime now = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9, 500), Qt::UTC);
        // Whole seconds, so the half second of `now` is lost here and the real gap is 0.5 s longer
        // than the row says: 90,000.5 s for "25 h".
        const double stored = double(now.addSecs(-sinceLast).toSecsSinceEpoch());
        updateLastCheck = stored;
        QCOMPARE(UpdateChecker::isCheckDue(now), due);
        // Asking is not free of effects: when the answer is yes, isCheckDue() also stores `now` as
        // the time of the last check, so a second question right after it would get a no. When the
        // answer is no, the stored time stays as it was.
        QCOMPARE(updateLastCheck.wrappedValue(), due ? double(now.toMSecsSinceEpoch()) / 1000.0 : stored);
    }

    void firstAutomaticCheckIsDue()
    {
        // A new profile holds no earlier check, and that has to count as due.
        QVERIFY(UpdateChecker::isCheckDue(QDateTime::currentDateTimeUtc()));
    }

    void automaticChecksFetchOnlyWhenDue()
    {
        Site site;
        site.publish(versionDocument(running));
        const QDateTime first = QDateTime::currentDateTimeUtc();
        // Due because nothing is stored yet. This check sets the clock to `first`, from which the
        // later steps are measured.
        QCOMPARE(decide(false, first).failure, QString());
        QCOMPARE(site.fetches(), 1);
        // A check that is not due ends without a failure and without a request, so the server's
        // count shows the difference.
        QCOMPARE(decide(false, first.addSecs(24 * 3600 + 59 * 60)).failure, QString());
        QCOMPARE(site.fetches(), 1);

        // Due again 25 hours on, and the clock moves even though the request fails.
        site.server.route(QStringLiteral("/version.json"), LoopbackServer::Response::error(500));
        // Exactly 25 hours after `first`, so the limit itself already counts as due.
        const QDateTime later = first.addSecs(25 * 3600);
        QVERIFY(!decide(false, later).failure.isEmpty());
        QCOMPARE(site.fetches(), 2);
        // The clock is set when the check starts and not when it succeeds, so a broken server is
        // not asked again at each start.
        QCOMPARE(updateLastCheck.wrappedValue(), double(later.toMSecsSinceEpoch()) / 1000.0);
    }

    void forcedCheckLeavesTheClock()
    {
        Site site;
        site.publish(versionDocument(running));
        updateLastCheck = 1000.0;
        // By the 25-hour rule this check would be due and the next one, an hour after the stored
        // time, would not. Both fetch because they are forced, and neither touches the stored
        // time.
        decide(true, QDateTime::currentDateTimeUtc());
        decide(true, QDateTime::fromSecsSinceEpoch(1000 + 3600, Qt::UTC));
        QCOMPARE(site.fetches(), 2);
        QCOMPARE(updateLastCheck.wrappedValue(), 1000.0);
    }

    void document_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("version"); // empty: refused
        QTest::addColumn<QString>("sha256");
        // Members the checker does not know are ignored, and a missing checksum reads as an empty
        // string.
        QTest::newRow("strings only") << QByteArray("{\"version\":\"2.0.0\",\"notes\":\"x\"}") << "2.0.0" << "";
        QTest::newRow("with a checksum") << QByteArray("{\"version\":\"2.0.0\",\"sha256\":\"ab12\"}") << "2.0.0" << "ab12";
        // One member that is not a string refuses the whole document, even when the checker has no
        // use for that member and the version itself is fine.
        QTest::newRow("a number member") << QByteArray("{\"version\":\"2.0.0\",\"build\":7}") << "" << "";
        QTest::newRow("a null member") << QByteArray("{\"version\":\"2.0.0\",\"x\":null}") << "" << "";
        QTest::newRow("an object member") << QByteArray("{\"version\":\"2.0.0\",\"x\":{}}") << "" << "";
        QTest::newRow("version not a string") << QByteArray("{\"version\":2}") << "" << "";
        QTest::newRow("an array") << QByteArray("[\"2.0.0\"]") << "" << "";
        QTest::newRow("a bare string") << QByteArray("\"2.0.0\"") << "" << "";
        QTest::newRow("no version") << QByteArray("{\"notes\":\"x\"}") << "" << "";
        // An empty version is refused in the same way as a missing one.
        QTest::newRow("empty version") << QByteArray("{\"version\":\"\"}") << "" << "";
        QTest::newRow("not JSON") << QByteArray("<html>") << "" << "";
    }
    void document()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, version);
        QFETCH(QString, sha256);
        const auto parsed = UpdateChecker::parseDocument(body);
        if (version.isEmpty()) {
            // The parser returns either the document or a message. The message must not be empty,
            // because an empty failure text in a result means success.
            QVERIFY(std::holds_alternative<QString>(parsed));
            QVERIFY(!std::get<QString>(parsed).isEmpty());
            return;
        }
        QVERIFY(std::holds_alternative<VersionDocument>(parsed));
        QCOMPARE(std::get<VersionDocument>(parsed).version, version);
        QCOMPARE(std::get<VersionDocument>(parsed).sha256, sha256);
    }

    void decision_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("failed");
        // One major version above the running one: 3.2.1 would give 4.0.0, newer than any build
        // with the same major.
        const QString next = QStringLiteral("%1.0.0").arg(UpdateChecker::parseVersion(running)->major + 1);
        QTest::newRow("newer published") << versionDocument(next) << "" << true << false;
        QTest::newRow("same published") << versionDocument(running) << "" << false << false;
        QTest::newRow("older published") << versionDocument("0.0.1") << "" << false << false;
        // The skipped version is the one published, so the user is not told about it again, and
        // this is not a failure either.
        QTest::newRow("newer but skipped") << versionDocument(next) << next << false << false;
        QTest::newRow("two-part version") << versionDocument("99.5") << "" << false << true;
        QTest::newRow("pre-release") << versionDocument("99.0.0-beta") << "" << false << true;
        // The same text fails two rows up. Here it equals the skipped version, and that comparison
        // is made on the text before the version is parsed, so nothing is reported.
        QTest::newRow("unparsable but skipped") << versionDocument("99.5") << "99.5" << false << false;
        QTest::newRow("a number member") << QByteArray("{\"version\":\"99.0.0\",\"build\":7}") << "" << false << true;
    }
    void decision()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, skip);
        QFETCH(bool, newer);
        QFETCH(bool, failed);
        Site site;
        site.publish(body);
        // Must be set before the check. The check is forced, so the clock has no part in the
        // outcome.
        updateSkip = skip;
        const auto result = decide(true);
        QCOMPARE(result.newer, newer);
        QCOMPARE(!result.failure.isEmpty(), failed);
    }

    void rememberedVersions()
    {
        Site site;
        site.publish("{\"version\":\"7.8.9\",\"sha256\":\"00ff\"}");
        decide(true);
        // Filled as a by-product of a check, without any alert being shown.
        QCOMPARE(cachedCurrentVersion(), running);
        QCOMPARE(cachedLatestVersion(), QStringLiteral("7.8.9"));
        QCOMPARE(cachedLatestChecksum(), QStringLiteral("00ff"));
        // A refused document leaves what the last good one said.
        site.publish("{\"version\":\"9.9.9\",\"build\":1}");
        decide(true);
        // The second document has a version but also a number member, so it is refused as a whole
        // and 9.9.9 is not remembered.
        QCOMPARE(cachedLatestVersion(), QStringLiteral("7.8.9"));
    }

    void refusedTransfers_data()
    {
        QTest::addColumn<QString>("base");     // empty: the https server
        QTest::addColumn<int>("size");         // bytes of padding in the document
        QTest::addColumn<bool>("sendLength");
        QTest::addColumn<int>("status");
        // Refused for its address alone, before anything is sent; the last lines of the test make
        // sure the server saw no request.
        QTest::newRow("plain http") << "http" << 0 << true << 200;
        // 70 * 1024 is 71,680 bytes of padding, above the 65,536 of the limit. With a length
        // header the size is known at once; without one it shows only while the body arrives, so
        // both ways are tried.
        QTest::newRow("over 64 KB with a length") << "" << 70 * 1024 << true << 200;
        QTest::newRow("over 64 KB without a length") << "" << 70 * 1024 << false << 200;
        QTest::newRow("404") << "" << 0 << true << 404;
        // Nothing is expected to listen on port 1 of the loopback address, so the connection
        // itself fails.
        QTest::newRow("no server") << "https://127.0.0.1:1" << 0 << true << 200;
    }
    void refusedTransfers()
    {
        QFETCH(QString, base);
        QFETCH(int, size);
        QFETCH(bool, sendLength);
        QFETCH(int, status);
        Site site;
        // Apart from its size the document is valid and announces a high version, so if it were
        // accepted by mistake, `newer` would be true.
        LoopbackServer::Response response = LoopbackServer::Response::json(
            "{\"version\":\"99.0.0\",\"pad\":\"" + QByteArray(size, 'x') + "\"}");
        response.status = status;
        response.sendLength = sendLength;
        site.server.route(QStringLiteral("/version.json"), response);
        // "http" is a marker and not an address: it stands for the plain server behind the https
        // front, whose port is not known until the test runs.
        if (base == QLatin1String("http"))
            Common::Store::setValue(Common::Links::baseAddressKey, site.server.base());
        else if (!base.isEmpty())
            Common::Store::setValue(Common::Links::baseAddressKey, base);
        const auto result = decide(true);
        QVERIFY(!result.newer);
        QVERIFY(!result.failure.isEmpty());
        if (base == QLatin1String("http"))
            QCOMPARE(site.server.count(), 0);
    }

    void documentOfExactly64KBIsRead()
    {
        Site site;
        const QByteArray head = "{\"version\":\"99.0.0\",\"pad\":\"";
        const QByteArray tail = "\"}";
        // The padding fills whatever the head and tail leave: of 65,536 bytes they take 27 and 2,
        // so 65,507 are added. A body of exactly the limit must still be read.
        site.publish(head + QByteArray(int(UpdateChecker::documentLimit - head.size() - tail.size()), 'x') + tail);
        const auto result = decide(true);
        QCOMPARE(result.failure, QString());
        QVERIFY(result.newer);
    }

    void unparsableVersionIsReported()
    {
        Site site;
        site.publish(versionDocument("1.5"));
        decide(true);
        QFile log(Common::reportLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // The log has to quote the version as it was published, so that a reader can see what was
        // wrong with it. The whole log is printed if the check fails.
        QVERIFY2(text.contains("Quenlark/UpdateChecker") && text.contains("\"1.5\""), text.constData());
    }

    void alerts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("userInitiated");
        // The index handed to the AlertRecorder: 0 is the first button, 1 the second.
        QTest::addColumn<int>("choose");
        QTest::addColumn<QString>("text"); // empty: no alert
        QTest::addColumn<QString>("informative");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("opensEvents");
        const QString next = QStringLiteral("%1.0.0").arg(UpdateChecker::parseVersion(running)->major + 1);
        const QString newInfo = QStringLiteral(
            "A new version of Quenlark is available for download. Update now to enjoy the latest features and improvements!");
        const QStringList newButtons = {"Update now", "Remind me later"};
        const QString latestInfo = QStringLiteral("You're using the latest version of Quenlark. Stay tuned for future updates.");
        QTest::newRow("newer, from the menu, update now")
            << versionDocument(next) << true << 0 << "New Update Available!" << newInfo << newButtons << true;
        // The user is told of a newer version even when the check ran by itself, but the second
        // button must not open the browser.
        QTest::newRow("newer, automatic, remind me later")
            << versionDocument(next) << false << 1 << "New Update Available!" << newInfo << newButtons << false;
        QTest::newRow("nothing newer, from the menu")
            << versionDocument(running) << true << 0 << "You're Up-to-date!" << latestInfo << QStringList{"OK"} << false;
        // An automatic check that finds nothing, or that fails as in the last row, stays silent;
        // the same outcomes from the menu show an alert.
        QTest::newRow("nothing newer, automatic") << versionDocument(running) << false << 0 << "" << "" << QStringList() << false;
        QTest::newRow("failure, from the menu")
            << QByteArray("[\"x\"]") << true << 0 << "Unable to check for updates"
            << "The version document is not a JSON object." << QStringList{"OK"} << false;
        QTest::newRow("failure, automatic") << QByteArray("[\"x\"]") << false << 0 << "" << "" << QStringList() << false;
    }
    void alerts()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, userInitiated);
        QFETCH(int, choose);
        QFETCH(QString, text);
        QFETCH(QString, informative);
        QFETCH(QStringList, buttons);
        QFETCH(bool, opensEvents);
        Site site;
        site.publish(body);
        // Set up before the check starts, so that the alert is answered by the recorder and does
        // not wait for a user.
        AlertRecorder alerts;
        alerts.choose = choose;
        UrlCatcher browser;
        // The temporary Update is destroyed at the end of this statement, while the request is
        // still under way, so the rest of the check must not depend on that object.
        Update().check(userInitiated);
        QVERIFY(QTest::qWaitFor([&] { return site.fetches() == 1; }, 20000));
        if (text.isEmpty()) {
            // There is no event that says "no alert will come", so the test waits a moment after
            // the request was seen before it looks.
            QTest::qWait(300);
            QVERIFY(alerts.shown.isEmpty());
            return;
        }
        QVERIFY(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 20000));
        QCOMPARE(alerts.shown.size(), 1);
        QCOMPARE(alerts.shown[0].text, text);
        QCOMPARE(alerts.shown[0].informative, informative);
        QCOMPARE(alerts.shown[0].buttons, buttons);
        // Just "Update now" leads to the events page, opened once; the other choices leave the
        // list empty.
        QCOMPARE(browser.opened, opensEvents ? QList<QUrl>{QUrl(Common::Links::appEvents())} : QList<QUrl>());
    }

    void noNetworkFromTheMenuSaysSo()
    {
        Common::Store::setValue(Common::Links::baseAddressKey, QStringLiteral("https://127.0.0.1:1"));
        AlertRecorder alerts;
        // Passing true makes it a check asked for by the user, which is why the failure is shown
        // at all.
        Update().check(true);
        QVERIFY(QTest::qWaitFor([&] { return !alerts.shown.isEmpty(); }, 20000));
        QCOMPARE(alerts.shown[0].text, QStringLiteral("Unable to check for updates"));
        // The wording comes from the network layer and can differ between systems, so the test
        // asks only that there is some explanation.
        QVERIFY(!alerts.shown[0].informative.isEmpty());
    }
};

// Supplies main() and the application object that the message boxes need. The moc include covers
// both classes here that have Q_OBJECT, UrlCatcher and the test itself.
QTEST_MAIN(tst_UpdateCheck)
#include "tst_UpdateCheck.moc"
