/*
 * Drives the sign-in library end to end against a local fake of Google's endpoints. A test builds
 * its own Harness, which points the library at the fake, plays the browser and records what the
 * library posts. A sign-in runs from start() through the consent page, the loopback redirect,
 * proceed() and the code exchange to a posted id or error. The tests vary one thing at a time,
 * such as the grant, the secret store or a failing endpoint, then check the posted result, the
 * kept refresh token and the number of requests the fake counted. Waits keep the event loop
 * running, because network replies need it to make progress.
 */
#include <QtTest>

#include "support/FakeGoogle.h"
#include "support/TempProfile.h"

#include <auth/Auth.h>
#include <auth/Settings.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/NotificationCenter.h>
#include <common/Report.h>
#include <common/Store.h>

#include <qt6keychain/keychain.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QtConcurrent>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {
// Upper limit in milliseconds for the qWaitFor calls. They return as soon as their condition
// holds, so the full ten seconds are spent just when a test is failing.
constexpr int waitMs = 10000;

// A function-local static, because the message handler is a plain function with no object to keep
// state in. secretsStayOut clears the list and later searches it.
QStringList& consoleLines()
{
    static QStringList lines;
    return lines;
}
// The handler that was in place before initTestCase ran, kept so that messages still reach it and
// cleanupTestCase can put it back. Null if there was none, hence the check in recordMessage.
QtMessageHandler previousHandler = nullptr;
// Records the bare text and then passes the message on, so recording does not swallow the normal
// test output.
void recordMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    consoleLines().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

// A file that cannot be opened reads as empty text. This lets a test say "the log does not mention
// it" when no log was written, but it also means that a search for something absent proves nothing
// until the file is known to have been read.
QString readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Full decoding makes both spellings of a slash compare equal: 4%2F0A and 4/0A are both returned
// as 4/0A. A missing key gives an empty string.
QString item(const QUrl& url, const QString& key)
{
    return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded);
}

// Everything one test needs: a fresh profile, the fake Google, a memory secret store, an Auth
// made the way the application makes it, and a record of what it posts.
struct Harness {
    // Members are built in this order and destroyed in reverse, so the profile is in place before
    // the fake and Auth exist and outlives both.
    TempProfile profile;
    // The library gets the same object through setShared(), so a test can look at the kept refresh
    // tokens and make the store fail on demand.
    std::shared_ptr<Auth::MemoryTokenStore> store = std::make_shared<Auth::MemoryTokenStore>();
    FakeGoogle google;
    QObject observer;
    // The payload of each loginFinished, with an id on success or an error text on failure. The
    // size matters as much as the content: an extra entry means one sign-in was reported twice.
    QList<QVariantMap> finished;
    QList<QVariantMap> consents;
    int logouts = 0;
    // Addresses the listener handed over, oldest first, so a test can present a used one again.
    // The handler from makeAuth() fills the list; fromWorkerThreads replaces that handler, and the
    // list stays empty there.
    QList<QUrl> redirects;
    // Held by pointer so that makeAuth() can swap in a new one, which is how a restart is played,
    // and so that the destructor can drop it at a chosen moment.
    std::unique_ptr<Auth::Auth> auth;
    QNetworkAccessManager browser;

    // The order matters. The store and the settings are in place before Auth is made, and the
    // receivers are registered before a sign-in can begin, because start() posts its consent
    // address, or its error, before it returns.
    explicit Harness(FakeGoogle::UserIdLookup lookup = FakeGoogle::UserIdLookup::channels)
    {
        Auth::TokenStore::setShared(store);
        google.start();
        google.configureAuth(lookup);
        Common::receive(Common::loginFinished, &observer, [this](const Common::Notification& n) { finished.append(n.userInfo); });
        Common::receive(Common::displayUserConsent, &observer, [this](const Common::Notification& n) { consents.append(n.userInfo); });
        Common::receive(Common::logoutFinished, &observer, [this](const Common::Notification&) { ++logouts; });
        makeAuth();
    }
    // Auth goes first, while its store is still the shared one. Clearing the shared store
    // afterwards keeps this test's tokens out of the next test.
    ~Harness()
    {
        auth.reset();
        Auth::TokenStore::setShared({});
    }

    // As the application does: the listener's address goes to the open-URL entry, which hands
    // it back to proceed().
    void makeAuth()
    {
        // On a second call the new Auth is built before the assignment destroys the old one. The
        // tokens held in memory go with the old one, while the shared store and the settings stay,
        // just as they would across a restart. The handler below looks up auth when it is called,
        // so it reaches the current object.
        auth = std::make_unique<Auth::Auth>();
        auth->login.setRedirectHandler([this](const QUrl& url) {
            redirects.append(url);
            auth->login.proceed(url);
        });
    }

    // Takes the latest address, so after a second start() it belongs to the new sign-in. Gives an
    // empty address if nothing was posted.
    QUrl consentUrl() const { return consents.isEmpty() ? QUrl() : consents.last().value("url").toUrl(); }

    // The browser: loads an address and follows redirects. Returns the final page, or the
    // network error as "error: ...".
    QString browse(const QUrl& url)
    {
        // Qt 6 follows redirects by default, so one request goes from the consent page to the
        // loopback listener and ends with the page the listener serves.
        QNetworkReply* reply = browser.get(QNetworkRequest(url));
        if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, waitMs))
            return QStringLiteral("error: timeout");
        reply->deleteLater();
        // A refused connection is singled out because it shows that the listener has closed. Other
        // failures come back as whatever body was received, possibly none, so callers look for the
        // expected page text.
        if (reply->error() == QNetworkReply::ConnectionRefusedError)
            return QStringLiteral("error: refused");
        return QString::fromUtf8(reply->readAll());
    }

    // Waits for a total since the harness was built, not for new entries: the second result of a
    // test needs waitFinished(2). It accepts more than count, so tests compare the exact size
    // separately.
    bool waitFinished(int count = 1)
    {
        return QTest::qWaitFor([&] { return finished.size() >= count; }, waitMs);
    }

    // A complete sign-in through the browser; the id, or "" on an error.
    QString signIn()
    {
        // Counted before start(), because a failure can already be in the list when start()
        // returns, as notConfigured shows. Counting afterwards would wait for a result that has
        // been and gone.
        const int before = int(finished.size());
        auth->login.start();
        browse(consentUrl());
        if (!waitFinished(before + 1))
            return {};
        // An error payload has no id, and a missing value converts to an empty string. A refusal
        // and a timeout therefore look alike here; the caller tells them apart by looking at
        // finished.
        return finished.last().value("id").toString();
    }

    // An empty error marks success. With an error set, token is default-constructed and says
    // nothing.
    struct TokenResult {
        Auth::Token token;
        QString error;
    };
    // Waits with the event loop running, since a blocking wait on the main thread could hold up
    // the very replies the future depends on. result() rethrows what the task threw, and the
    // message is returned as text so that tests can compare it.
    static TokenResult await(QFuture<Auth::Token> future)
    {
        if (!QTest::qWaitFor([&] { return future.isFinished(); }, waitMs))
            return {{}, QStringLiteral("timeout")};
        try {
            return {future.result(), {}};
        } catch (const Common::Exception& e) {
            return {{}, e.message()};
        }
    }
};
} // namespace

// QtTest runs each test slot once per row of the _data slot with the same name. State lives in a
// Harness local to the test, so the class has no members and a row does not depend on the one
// before it.
class tst_Auth : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Recording covers the whole run; secretsStayOut clears the list first, so that it searches
    // its own lines.
    void initTestCase() { previousHandler = qInstallMessageHandler(recordMessage); }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void signIn_data();
    void signIn();
    void notConfigured();
    void endpointMustBeSafe_data();
    void endpointMustBeSafe();
    void refusedAnswer_data();
    void refusedAnswer();
    void foreignRedirectIsIgnored_data();
    void foreignRedirectIsIgnored();
    void refusedGrant_data();
    void refusedGrant();
    void unkeptGrantIsRevoked_data();
    void unkeptGrantIsRevoked();
    void keychainFailures_data();
    void keychainFailures();
    void token_data();
    void token();
    void forcedRefresh();
    void tokenAfterRestart();
    void tokenWithoutSignIn();
    void fromWorkerThreads();
    void tokenRefreshFails_data();
    void tokenRefreshFails();
    void tokenRequestHasADeadline();
    void signOut_data();
    void signOut();
    void secretsStayOut();
};

// encodeSlash sets how the fake writes the slash of the code into the redirect, and both forms
// must survive the exchange. lookupEndpoint names the counter expected to reach 1: the channel
// list when the id is a channel id, userinfo when it is the OpenID subject.
void tst_Auth::signIn_data()
{
    QTest::addColumn<bool>("encodeSlash");
    QTest::addColumn<int>("lookup");
    QTest::addColumn<QString>("lookupEndpoint");
    QTest::newRow("channel id, code with %2F") << true << int(FakeGoogle::UserIdLookup::channels) << "channels";
    QTest::newRow("channel id, code with a literal /") << false << int(FakeGoogle::UserIdLookup::channels) << "channels";
    QTest::newRow("OpenID subject") << true << int(FakeGoogle::UserIdLookup::userinfo) << "userinfo";
}

// Follows one good sign-in in three stages: the consent address, the browser's round trip with its
// notification, and the use of the new token without another request.
void tst_Auth::signIn()
{
    QFETCH(bool, encodeSlash);
    QFETCH(int, lookup);
    QFETCH(QString, lookupEndpoint);
    Harness h{FakeGoogle::UserIdLookup(lookup)};
    h.google.encodeSlash = encodeSlash;
    QVERIFY(h.auth->login.isConfigured());

    h.auth->login.start();
    QCOMPARE(h.consents.size(), 1); // posted before start() returns
    // The type is checked as well as the value, because the application ignores a consent address
    // that arrives as a string; consentPayload in tst_SignIn holds it to that.
    QCOMPARE(h.consents[0].value("url").metaType(), QMetaType::fromType<QUrl>());
    const QUrl consent = h.consentUrl();
    QCOMPARE(consent.toString(QUrl::RemoveQuery), h.google.url("/o/oauth2/v2/auth").toString());
    QCOMPARE(item(consent, "client_id"), h.google.clientId);
    QVERIFY2(QRegularExpression("^http://127\\.0\\.0\\.1:[0-9]+$").match(item(consent, "redirect_uri")).hasMatch(),
             qPrintable(item(consent, "redirect_uri")));
    QCOMPARE(item(consent, "response_type"), "code");
    QCOMPARE(item(consent, "scope"), Auth::Settings::youtubeScope);
    // With S256 the challenge is a SHA-256 hash of a verifier that is sent later with the code, so
    // the consent address does not give the verifier away.
    QCOMPARE(item(consent, "code_challenge_method"), "S256");
    // Google returns a refresh token for offline access, and the consent prompt makes it do so
    // again for a user who agreed earlier. Without one the sign-in would be refused, as
    // refusedGrant shows.
    QCOMPARE(item(consent, "access_type"), "offline");
    QCOMPARE(item(consent, "prompt"), "consent");
    // A lower bound on the length, which leaves the form of the state open but rules out a short,
    // easily guessed one.
    QVERIFY(item(consent, "state").size() >= 16);
    QVERIFY(h.finished.isEmpty());

    QVERIFY(h.browse(consent).contains("<p>You can close this window and return to Quenlark.</p>"));
    QVERIFY(h.waitFinished());
    QCOMPARE(h.finished.size(), 1);
    // A string is required here too: the application treats a number or a list under this key as
    // no id at all.
    QCOMPARE(h.finished[0].value("id").metaType(), QMetaType::fromType<QString>());
    QCOMPARE(h.finished[0].value("id").toString(), h.google.grant.userId);
    QVERIFY(!h.finished[0].contains("error"));

    QCOMPARE(h.redirects.size(), 1);
    QCOMPARE(item(h.redirects[0], "state"), item(consent, "state"));
    // Holds for both spellings of the slash, since item() decodes before the comparison.
    QVERIFY(item(h.redirects[0], "code").startsWith("4/0A"));
    // Exactly one exchange and one id lookup. An answer processed twice would show up as a second
    // token call.
    QCOMPARE(h.google.calls("token"), 1);
    QCOMPARE(h.google.calls(lookupEndpoint), 1);
    // The store is keyed by user id and holds the refresh token. value(0) gives an empty string on
    // an empty list, so a missing token fails the comparison instead of stopping the run.
    QCOMPARE(h.store->value(h.google.grant.userId), h.google.refreshTokens().value(0));

    // The fresh access token is used as it is, without a refresh.
    const auto result = Harness::await(h.auth->access.token());
    QCOMPARE(result.error, QString());
    QCOMPARE(result.token.accessToken, h.google.accessTokens().value(0));
    QCOMPARE(h.google.calls("refresh"), 0);
}

// The failure is decided locally and reported at once: it is read straight after start() with no
// wait, no consent address goes out and the fake sees no request.
void tst_Auth::notConfigured()
{
    Harness h;
    // Overwrites the client id that configureAuth() stored. A blank value counts as not
    // configured.
    Common::Store::setValue(Auth::Settings::clientId, QString());
    QVERIFY(!h.auth->login.isConfigured());

    h.auth->login.start();
    QCOMPARE(h.consents.size(), 0);
    QCOMPARE(h.finished.size(), 1);
    QCOMPARE(h.finished[0].value("error").toString(),
             "Sign-in with Google is not set up yet: no Google client id is configured.");
    QCOMPARE(h.google.server().count(), 0);
}

// Each row spoils one setting and leaves the others as the fake set them. Between them the rows
// cover the token, consent, user id and revoke addresses.
void tst_Auth::endpointMustBeSafe_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("address");
    QTest::newRow("plain http to another host") << Auth::Settings::tokenEndpoint << "http://example.com/token";
    QTest::newRow("not http") << Auth::Settings::authEndpoint << "ftp://127.0.0.1/auth";
    QTest::newRow("credentials in the address") << Auth::Settings::userIdEndpoint << "https://user:pw@example.com/id";
    QTest::newRow("not an address") << Auth::Settings::revokeEndpoint << "https://exa mple.com/revoke";
}

// The addresses are checked when the sign-in starts, before a consent address is posted. So even a
// bad revoke address, which is not needed until a grant is withdrawn, stops the sign-in right
// away.
void tst_Auth::endpointMustBeSafe()
{
    QFETCH(QString, key);
    QFETCH(QString, address);
    Harness h;
    Common::Store::setValue(key, address);

    h.auth->login.start();
    QCOMPARE(h.consents.size(), 0);
    QCOMPARE(h.finished.size(), 1);
    const QString error = h.finished[0].value("error").toString();
    // The message has to name the offending setting, so that the reader knows which of the
    // addresses to correct.
    QVERIFY2(error.contains(key) && error.contains("https"), qPrintable(error));
}

// A row without a scenario fails at its first answer; the others succeed first and then reuse that
// answer. exchanges counts token calls over the whole test: 0 after a denial, which brings no
// code, 1 where the reuse stops before Google, and 2 where the old code is sent and turned down.
void tst_Auth::refusedAnswer_data()
{
    QTest::addColumn<int>("consent");
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("exchanges");
    QTest::newRow("access denied") << int(FakeGoogle::Consent::deny) << "" << "access was denied" << 0;
    QTest::newRow("replayed redirect") << int(FakeGoogle::Consent::grant) << "replay" << "already used" << 1;
    QTest::newRow("second redirect to the listener") << int(FakeGoogle::Consent::grant) << "second" << "" << 1;
    QTest::newRow("old code at a new sign-in") << int(FakeGoogle::Consent::grant) << "old code" << "invalid_grant" << 2;
}

void tst_Auth::refusedAnswer()
{
    QFETCH(int, consent);
    QFETCH(QString, scenario);
    QFETCH(QString, error);
    QFETCH(int, exchanges);
    Harness h;
    h.google.consent = FakeGoogle::Consent(consent);

    const QString id = h.signIn();
    QCOMPARE(h.finished.size(), 1);
    if (scenario.isEmpty()) {
        QVERIFY(id.isEmpty());
        QVERIFY2(h.finished[0].value("error").toString().contains(error), qPrintable(h.finished[0].value("error").toString()));
    } else {
        QCOMPARE(id, h.google.grant.userId);
    }
    const QUrl first = h.redirects.value(0);

    if (scenario == "replay") {
        // The used address goes straight to proceed(), past the listener, so the refusal has to
        // come from proceed() itself.
        h.auth->login.proceed(first);
        QVERIFY(h.waitFinished(2));
    } else if (scenario == "second") {
        // The listener takes one redirect and then closes.
        QCOMPARE(h.browse(first), "error: refused");
        // There is no event to wait for when nothing should happen, so a wrongly posted second
        // result gets a moment to arrive before the count is checked below.
        QTest::qWait(50);
    } else if (scenario == "old code") {
        h.auth->login.start();
        // Builds an answer that is right except for its code: the address and state belong to the
        // new sign-in, so the state check passes and the refusal must come from the token
        // endpoint.
        const QString redirectUri = item(h.consentUrl(), "redirect_uri");
        QUrlQuery query;
        query.addQueryItem("state", item(h.consentUrl(), "state"));
        // addQueryItem expects encoded text, so the decoded code is escaped again first: 4/0A goes
        // in as 4%2F0A. A plus or percent sign in the code could otherwise be read back as
        // something else.
        query.addQueryItem("code", QString::fromLatin1(QUrl::toPercentEncoding(item(first, "code"))));
        QUrl forged(redirectUri + "/");
        forged.setQuery(query);
        h.auth->login.proceed(forged);
        QVERIFY(h.waitFinished(2));
    }
    // Covers the scenarios that expect a second, failed result. "second" has no error text because
    // its request does not reach the listener, and it is checked on its own below.
    if (!scenario.isEmpty() && !error.isEmpty()) {
        QCOMPARE(h.finished.size(), 2);
        QVERIFY(!h.finished[1].contains("id"));
        QVERIFY2(h.finished[1].value("error").toString().contains(error), qPrintable(h.finished[1].value("error").toString()));
    }
    if (scenario == "second")
        QCOMPARE(h.finished.size(), 1);
    QCOMPARE(h.google.calls("token"), exchanges);
}

// Any local process can reach the listener: a request that does not carry this sign-in's state
// is answered and ignored, and the real answer still completes the sign-in.
void tst_Auth::foreignRedirectIsIgnored_data()
{
    // The rows cover a wrong, a missing and an empty state, with a code and with an error. The
    // error rows matter because an unchecked error would let a stray request cancel a sign-in in
    // progress.
    QTest::addColumn<QString>("query"); // empty: the consent page itself answers with another state
    QTest::newRow("wrong state with a code") << "state=forged&code=4%2F0Aforged";
    QTest::newRow("wrong state with an error") << "state=forged&error=access_denied";
    QTest::newRow("bare error") << "error=access_denied";
    QTest::newRow("code without a state") << "code=4%2F0Aforged";
    QTest::newRow("empty state") << "state=&error=access_denied";
    QTest::newRow("consent page with another state") << "";
}

void tst_Auth::foreignRedirectIsIgnored()
{
    QFETCH(QString, query);
    Harness h;
    h.auth->login.start();
    const QUrl consent = h.consentUrl();
    // Sent twice to show that an ignored request leaves the listener open, whereas an accepted one
    // closes it.
    for (int i = 0; i < 2; ++i) {
        QString page;
        if (query.isEmpty()) {
            h.google.consent = FakeGoogle::Consent::wrongState;
            page = h.browse(consent);
        } else {
            page = h.browse(QUrl(item(consent, "redirect_uri") + "/?" + query));
        }
        QVERIFY2(page.contains("does not belong to the sign-in in progress"), qPrintable(page));
    }
    QTest::qWait(50);
    QVERIFY(h.finished.isEmpty());
    // The requests do not even reach the redirect handler, so the state is compared in the
    // listener, before proceed() is involved.
    QVERIFY(h.redirects.isEmpty());
    QCOMPARE(h.google.calls("token"), 0);

    // Uses the same consent address as before: the ignored requests must not have used up the
    // sign-in or its state.
    h.google.consent = FakeGoogle::Consent::grant;
    QVERIFY(h.browse(consent).contains("You can close this window"));
    QVERIFY(h.waitFinished());
    QCOMPARE(h.finished.size(), 1);
    QCOMPARE(h.finished[0].value("id").toString(), h.google.grant.userId);
}

// The first three rows leave out something a sign-in needs. The others return an id that cannot
// serve as a folder name, which matters because the id becomes the name of the user's folder.
// "default" is refused because it is the name used while nobody is signed in.
void tst_Auth::refusedGrant_data()
{
    const QString youtube = Auth::Settings::youtubeScope;
    QTest::addColumn<QStringList>("scopes");
    QTest::addColumn<bool>("refreshToken");
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("error");
    QTest::newRow("no youtube scope") << QStringList{"openid", "email"} << true << "UCok" << "scope";
    QTest::newRow("no refresh token") << QStringList{youtube} << false << "UCok" << "refresh token";
    QTest::newRow("no channel") << QStringList{youtube} << true << "" << "YouTube channel";
    QTest::newRow("id with ..") << QStringList{youtube} << true << "../outside" << "folder name";
    QTest::newRow("id with /") << QStringList{youtube} << true << "UC/evil" << "folder name";
    QTest::newRow("id with a space") << QStringList{youtube} << true << "UC evil" << "folder name";
    QTest::newRow("id \"default\"") << QStringList{youtube} << true << "default" << "folder name";
    QTest::newRow("id too long") << QStringList{youtube} << true << QString(200, 'a') << "folder name";
}

void tst_Auth::refusedGrant()
{
    QFETCH(QStringList, scopes);
    QFETCH(bool, refreshToken);
    QFETCH(QString, userId);
    QFETCH(QString, error);
    Harness h;
    h.google.grant.scopes = scopes;
    h.google.grant.refreshToken = refreshToken;
    h.google.grant.userId = userId;

    QCOMPARE(h.signIn(), QString());
    QCOMPARE(h.finished.size(), 1);
    // Listeners tell success from failure by the keys, so a failure must not carry an id at all.
    // Even an empty id would be handled as an attempted sign-in by the application.
    QVERIFY(!h.finished[0].contains("id"));
    QVERIFY2(h.finished[0].value("error").toString().contains(error), qPrintable(h.finished[0].value("error").toString()));
    QVERIFY(!h.store->contains(userId));
    // Nothing half signed in is left behind.
    QVERIFY(!Harness::await(h.auth->access.token()).error.isEmpty());
}

// A grant whose refresh token the secret store cannot keep is withdrawn at Google, and the
// message says what the user can do about the store.
void tst_Auth::unkeptGrantIsRevoked_data()
{
    using Failure = Auth::TokenStore::Failure;
    // When revoking fails as well, the user sees the same message as for the store failure alone;
    // the failed revoke goes to the log.
    QTest::addColumn<int>("failure");
    QTest::addColumn<bool>("revokeFails");
    QTest::addColumn<QString>("cause");
    QTest::newRow("no secret service") << int(Failure::noService) << false << "no secret service is running";
    QTest::newRow("locked keyring") << int(Failure::locked) << false << "the keyring is locked or has no default collection";
    QTest::newRow("other failure") << int(Failure::other) << false << "the secret store refused it";
    QTest::newRow("revoke fails too") << int(Failure::noService) << true << "no secret service is running";
}

void tst_Auth::unkeptGrantIsRevoked()
{
    QFETCH(int, failure);
    QFETCH(bool, revokeFails);
    QFETCH(QString, cause);
    Harness h;
    // Set after the harness is ready, so the sign-in runs normally up to the point where the
    // refresh token has to be kept.
    h.store->setFailure(Auth::TokenStore::Failure(failure));
    if (revokeFails)
        h.google.failures.insert("revoke", 503);

    QCOMPARE(h.signIn(), QString());
    QCOMPARE(h.finished.size(), 1);
    QVERIFY(!h.finished[0].contains("id"));
    const QString error = h.finished[0].value("error").toString();
    QVERIFY2(error.startsWith("Could not keep the sign-in in the system's secret store: " + cause), qPrintable(error));
    // The backend's own wording is full of bus names that mean nothing to a user, so it must not
    // show through in the message.
    QVERIFY2(!error.contains("org.freedesktop") && !error.contains("D-Bus"), qPrintable(error));

    // Revoked before the failure was posted.
    QCOMPARE(h.google.calls("revoke"), 1);
    // The fake marks the token as revoked when the call succeeds; an answer of 503 leaves the
    // grant standing at Google.
    QCOMPARE(h.google.isRevoked(h.google.refreshTokens().value(0)), !revokeFails);
    QCOMPARE(readFile(Common::reportLogPath()).contains("Revoking the Google sign-in failed: HTTP 503"), revokeFails);

    // Nothing half signed in is left behind.
    h.store->setFailure(Auth::TokenStore::Failure::none);
    // The failure is lifted first, so a missing token shows that nothing was kept and not merely
    // that the store declined to answer.
    QVERIFY(!h.store->contains(h.google.grant.userId));
    QVERIFY(!Harness::await(h.auth->access.token()).error.isEmpty());
    QCOMPARE(h.google.calls("refresh"), 0);
}

// What the system's secret store answers, as its backends word it, and the cause it stands for.
void tst_Auth::keychainFailures_data()
{
    using Failure = Auth::TokenStore::Failure;
    // The code alone does not settle the cause: OtherError occurs with all three, and the text has
    // to tell them apart. "locked" also covers a missing default collection, matching the message
    // that unkeptGrantIsRevoked expects.
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("failure");
    QTest::newRow("no Secret Service on the bus")
        << int(QKeychain::OtherError) << "The name org.freedesktop.secrets was not provided by any .service files"
        << int(Failure::noService);
    QTest::newRow("no session bus") << int(QKeychain::OtherError) << "Cannot autolaunch D-Bus without X11 $DISPLAY"
                                    << int(Failure::noService);
    QTest::newRow("no KWallet daemon")
        << int(QKeychain::OtherError)
        << "Could not open wallet: org.freedesktop.DBus.Error.ServiceUnknown; The name org.kde.kwalletd5 was not provided by any .service files"
        << int(Failure::noService);
    QTest::newRow("KWallet without a bus") << int(QKeychain::OtherError)
                                           << "Could not open wallet: org.freedesktop.DBus.Error.NoServer; D-Bus is not running"
                                           << int(Failure::noService);
    QTest::newRow("no backend") << int(QKeychain::NoBackendAvailable) << "No keyring daemon" << int(Failure::noService);
    QTest::newRow("locked collection") << int(QKeychain::AccessDenied) << "Cannot create an item in a locked collection"
                                       << int(Failure::locked);
    QTest::newRow("unlock refused") << int(QKeychain::AccessDeniedByUser) << "Access to keychain denied" << int(Failure::locked);
    QTest::newRow("no default collection") << int(QKeychain::EntryNotFound) << "No such secret collection at path: /"
                                           << int(Failure::locked);
    QTest::newRow("locked, as a remote error")
        << int(QKeychain::OtherError)
        << "Remote error from secret service: org.freedesktop.Secret.Error.IsLocked: Cannot create an item in a locked collection"
        << int(Failure::locked);
    QTest::newRow("anything else") << int(QKeychain::OtherError) << "Unknown error" << int(Failure::other);
}

// Exercises the mapping alone, with no keychain or harness, so the result does not depend on the
// desktop the test runs on.
void tst_Auth::keychainFailures()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(int, failure);
    QCOMPARE(int(Auth::KeychainTokenStore::failureOf(code, text)), failure);
}

// A token with 30 seconds left has not run out yet, but it is close enough to its end to be
// renewed before it is handed out.
void tst_Auth::token_data()
{
    QTest::addColumn<int>("lifetime");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("fresh token") << 3599 << 0;
    QTest::newRow("expires within a minute") << 30 << 1;
}

void tst_Auth::token()
{
    QFETCH(int, lifetime);
    QFETCH(int, refreshes);
    Harness h;
    h.google.grant.expiresIn = lifetime;
    QCOMPARE(h.signIn(), h.google.grant.userId);

    // Calls made together share one refresh.
    QList<QFuture<Auth::Token>> futures;
    // Started without waiting in between, so in the short-lived row the second and third calls
    // come while the first refresh is still under way.
    for (int i = 0; i < 3; ++i)
        futures.append(h.auth->access.token());
    for (const auto& future : futures) {
        const auto result = Harness::await(future);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.token.accessToken, h.google.accessTokens().last());
        QVERIFY(result.token.expiresAt > QDateTime::currentDateTimeUtc());
    }
    QCOMPARE(h.google.calls("refresh"), refreshes);
    // One token from the sign-in plus one per refresh: 1 in the first row, 2 in the second.
    QCOMPARE(h.google.accessTokens().size(), 1 + refreshes);
}

// After the API refused a token that had not run out, a forced call fetches a new one; calls
// made together still share one refresh.
void tst_Auth::forcedRefresh()
{
    Harness h;
    QCOMPARE(h.signIn(), h.google.grant.userId);
    // This token has most of its lifetime left, so plain calls keep returning it. token(true) is
    // what replaces it before its time.
    const QString first = Harness::await(h.auth->access.token()).token.accessToken;
    QCOMPARE(first, h.google.accessTokens().last());
    QCOMPARE(h.google.calls("refresh"), 0);

    // The plain call comes last on purpose: it must join the refresh already running and not hand
    // back the token being replaced.
    QList<QFuture<Auth::Token>> futures{h.auth->access.token(true), h.auth->access.token(true), h.auth->access.token()};
    for (const auto& future : futures) {
        const auto result = Harness::await(future);
        QCOMPARE(result.error, QString());
        QCOMPARE(result.token.accessToken, h.google.accessTokens().last());
    }
    QCOMPARE(h.google.calls("refresh"), 1);
    // Needed beside the checks above, because last() would still be the first token if none had
    // been issued.
    QVERIFY(h.google.accessTokens().last() != first);

    // The new token is kept: a plain call fetches nothing.
    QCOMPARE(Harness::await(h.auth->access.token()).token.accessToken, h.google.accessTokens().last());
    QCOMPARE(h.google.calls("refresh"), 1);
}

void tst_Auth::tokenAfterRestart()
{
    Harness h;
    const QString id = h.signIn();
    QCOMPARE(id, h.google.grant.userId);

    // A new process knows the user from the settings and the refresh token from the store.
    h.makeAuth();
    Common::FileSystem::setUser(id);
    // The access token was lost with the old Auth, so one refresh is needed although the token
    // itself had not run out.
    const auto result = Harness::await(h.auth->access.token());
    QCOMPARE(result.error, QString());
    QCOMPARE(h.google.calls("refresh"), 1);
    QCOMPARE(result.token.accessToken, h.google.accessTokens().last());
    QCOMPARE(h.google.accessTokens().size(), 2);
}

// Covers two ways of being signed out, no user at all and a user without a stored token. Both are
// settled locally with the same message, so the fake receives no request.
void tst_Auth::tokenWithoutSignIn()
{
    Harness h;
    QCOMPARE(Harness::await(h.auth->access.token()).error, "Nobody is signed in to YouTube. Please sign in again.");

    // A user folder with nothing in the store.
    Common::FileSystem::setUser("UCunknown");
    QCOMPARE(Harness::await(h.auth->access.token()).error, "Nobody is signed in to YouTube. Please sign in again.");
    QCOMPARE(h.google.server().count(), 0);
}

void tst_Auth::fromWorkerThreads()
{
    // The application hands the redirect over and fetches tokens from its background tasks.
    Harness h;
    // The short lifetime forces a refresh, so the worker's call involves a network request and
    // does not just return a held token.
    h.google.grant.expiresIn = 30;
    // Replaces the harness's handler. The worker blocks until proceed() is done, while the main
    // thread keeps handling events inside signIn().
    h.auth->login.setRedirectHandler([&h](const QUrl& url) {
        (void)QtConcurrent::run([&h, url] { h.auth->login.proceed(url).waitForFinished(); });
    });
    QCOMPARE(h.signIn(), h.google.grant.userId);

    // Blocks its worker until the token is there. The exception is caught inside, so the message
    // comes back as an ordinary string and the caller can compare either outcome.
    const auto fetch = [&h] {
        try {
            return h.auth->access.token().result().accessToken;
        } catch (const Common::Exception& e) {
            return QStringLiteral("error: ") + e.message();
        }
    };
    QFuture<QString> token = QtConcurrent::run(fetch);
    QVERIFY(QTest::qWaitFor([&] { return token.isFinished(); }, waitMs));
    QCOMPARE(token.result(), h.google.accessTokens().last());
    QCOMPARE(h.google.calls("refresh"), 1);

    // The sign-out must take effect for workers too: the same call that just returned a token now
    // reports that nobody is signed in.
    QFuture<void> out = h.auth->logout.start();
    QVERIFY(QTest::qWaitFor([&] { return out.isFinished(); }, waitMs));
    token = QtConcurrent::run(fetch);
    QVERIFY(QTest::qWaitFor([&] { return token.isFinished(); }, waitMs));
    QCOMPARE(token.result(), "error: Nobody is signed in to YouTube. Please sign in again.");
}

// kept says whether the refresh token stays in the store. A revoked grant cannot be renewed again,
// so it is dropped, while a 503 says nothing about the grant.
void tst_Auth::tokenRefreshFails_data()
{
    QTest::addColumn<bool>("revoked");
    QTest::addColumn<QString>("error");
    QTest::addColumn<bool>("kept");
    QTest::newRow("grant revoked at Google") << true << "Please sign in again." << false;
    QTest::newRow("server error") << false << "Could not renew the access to YouTube: HTTP 503" << true;
}

void tst_Auth::tokenRefreshFails()
{
    QFETCH(bool, revoked);
    QFETCH(QString, error);
    QFETCH(bool, kept);
    Harness h;
    h.google.grant.expiresIn = 30;
    const QString id = h.signIn();
    QCOMPARE(id, h.google.grant.userId);
    if (revoked)
        h.google.revokeAll();
    else
        h.google.failures.insert("refresh", 503);

    const auto result = Harness::await(h.auth->access.token());
    QVERIFY2(result.error.contains(error), qPrintable(result.error));
    QCOMPARE(h.store->contains(id), kept);

    // A transient failure does not end the sign-in: the next call tries again.
    h.google.failures.clear();
    // Clearing the failures removes the injected 503 but not the revocation, so the second call
    // succeeds in one row and fails in the other.
    const auto again = Harness::await(h.auth->access.token());
    QCOMPARE(again.error.isEmpty(), kept);
}

void tst_Auth::tokenRequestHasADeadline()
{
    Harness h;
    h.google.grant.expiresIn = 30;
    QCOMPARE(h.signIn(), h.google.grant.userId);
    // Shortened after the sign-in, so the limit applies to the refresh under test and not to the
    // code exchange.
    Common::Store::setValue(Auth::Settings::requestDeadline, 1500);
    // The refresh answer comes a byte at a time, never slowly enough for the transfer timeout.
    auto trickle = LoopbackServer::Response::json(QByteArray(400, ' '));
    // The 400 padding bytes go out one at a time, so the transfer keeps making progress while the
    // answer stays incomplete. A limit on the request as a whole has to end it.
    trickle.trickle = 50;
    // Replaces the fake's token route once the sign-in is done with it. The path is taken from the
    // setting, so it stays right wherever the fake puts the endpoint.
    h.google.server().route(QUrl(Common::Store::value(Auth::Settings::tokenEndpoint).toString()).path(), trickle);

    QElapsedTimer clock;
    clock.start();
    const auto result = Harness::await(h.auth->access.token());
    QVERIFY2(result.error.contains("Could not renew the access to YouTube: no complete answer"), qPrintable(result.error));
    // Eight seconds leaves a slow machine plenty of room over the 1.5 second deadline, yet stays
    // under the ten seconds after which await() gives up.
    QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
}

// revokes counts attempts, not successes, so the failing row still expects 1.
void tst_Auth::signOut_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("revokes");
    QTest::newRow("revoked") << "" << 1;
    QTest::newRow("revoke fails") << "fail" << 1;
    QTest::newRow("after a restart") << "restart" << 1;
    QTest::newRow("nobody signed in") << "nobody" << 0;
}

void tst_Auth::signOut()
{
    QFETCH(QString, scenario);
    QFETCH(int, revokes);
    Harness h;
    QString id;
    if (scenario != "nobody") {
        id = h.signIn();
        QCOMPARE(id, h.google.grant.userId);
    }
    if (scenario == "fail")
        h.google.failures.insert("revoke", 503);
    if (scenario == "restart") {
        // The new Auth holds no token in memory, so the one to revoke has to come from the store.
        h.makeAuth();
        Common::FileSystem::setUser(id);
    }

    const QFuture<void> done = h.auth->logout.start();
    QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, waitMs));
    // The notification is posted exactly once in each scenario, even when Google fails or nobody
    // was signed in; the application depends on it to return to its sign-in window.
    QCOMPARE(h.logouts, 1);
    QCOMPARE(h.google.calls("revoke"), revokes);
    if (!id.isEmpty()) {
        // Forgetting the token locally does not depend on Google's answer, so a failed revoke
        // still signs the user out here.
        QVERIFY(!h.store->contains(id));
        QCOMPARE(h.google.isRevoked(h.google.refreshTokens().value(0)), scenario != "fail");
    }
    QCOMPARE(readFile(Common::reportLogPath()).contains("Revoking the Google sign-in failed: HTTP 503"), scenario == "fail");
    QVERIFY(!Harness::await(h.auth->access.token()).error.isEmpty());
    QCOMPARE(h.google.calls("refresh"), 0);
}

void tst_Auth::secretsStayOut()
{
    Harness h;
    // Forces a refresh, so that a second access token exists and has to stay out of the files as
    // well.
    h.google.grant.expiresIn = 30;
    consoleLines().clear();
    const QString id = h.signIn();
    QCOMPARE(id, h.google.grant.userId);
    QCOMPARE(Harness::await(h.auth->access.token()).error, QString());
    // A failing revoke writes a log entry, which gives the search below a log to look through.
    h.google.failures.insert("revoke", 500);
    const QFuture<void> done = h.auth->logout.start();
    QVERIFY(QTest::qWaitFor([&] { return done.isFinished(); }, waitMs));

    const QString settings = readFile(Common::Store::path());
    const QString log = readFile(Common::reportLogPath());
    const QString console = consoleLines().join('\n');
    QVERIFY(settings.contains(h.google.clientId)); // the files read are the ones in use
    QVERIFY(log.contains("Revoking"));
    QStringList secrets = h.google.refreshTokens() + h.google.accessTokens();
    secrets.append(item(h.redirects.value(0), "code"));
    // One refresh token, two access tokens (from the sign-in and the refresh) and the code. The
    // count guards the loop: with an empty list it would pass without checking a thing.
    QCOMPARE(secrets.size(), 4);
    // An empty entry would fail these checks, since every string contains the empty one, so a code
    // missing from the redirect cannot slip through.
    for (const QString& secret : std::as_const(secrets)) {
        QVERIFY2(!settings.contains(secret), "a secret in the settings");
        QVERIFY2(!log.contains(secret), "a secret in the error log");
        QVERIFY2(!console.contains(secret), "a secret on the console");
    }
}

// A core application is enough, as no window is opened. The .moc include below is needed because
// the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(tst_Auth)
#include "tst_Auth.moc"
