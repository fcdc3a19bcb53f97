/*
 * Tests that the API client takes its bearer token only to the origin it was called for, and that
 * a call ends by its deadline however the answer dribbles in. Each test routes answers on loopback
 * servers, makes one call through fetch(), then checks the reply and the requests that the servers
 * recorded. A status of -1 comes from fetch() itself, so both tests rule it out before they judge
 * the client's own result.
 */
#include <QtTest>

#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

#include <services/api/Client.h>

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <optional>

using Services::api::Client;
using Services::api::Reply;

namespace {
constexpr int waitMs = 20000;
const QByteArray token = "secret-token";

// One call through a fresh client; a reply with status -1 when none came in time.
Reply fetch(const Client::Call& call)
{
    // Declared before the client, which uses it, so that it is destroyed after it.
    QNetworkAccessManager manager;
    Client client(manager, QString::fromLatin1(token), {});
    std::optional<Reply> result;
    client.get(call, [&](const Reply& reply) { result = reply; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, waitMs))
        return Reply{-1, {}, QStringLiteral("no reply")};
    return *result;
}

// A request that arrives without the token, or with another one, is not counted.
int countWithToken(const LoopbackServer& server, const QString& path)
{
    int n = 0;
    for (const auto& request : server.requests())
        n += request.path == path && request.header("authorization") == "Bearer " + token;
    return n;
}
} // namespace

class tst_Client : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TempProfile::isolateProcess(); }

    void redirectsKeepTheToken_data()
    {
        QTest::addColumn<QString>("target"); // "{api}" and "{other}" stand for the two servers' ports
        QTest::addColumn<bool>("followed");
        QTest::newRow("same host") << "http://127.0.0.1:{api}/moved" << true;
        QTest::newRow("relative") << "/moved" << true;
        // This reaches the same server, but the host is compared by name, so it counts as another
        // one.
        QTest::newRow("other host name") << "http://localhost:{api}/moved" << false;
        QTest::newRow("other port") << "http://127.0.0.1:{other}/moved" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:{api}/moved" << false;
    }

    void redirectsKeepTheToken()
    {
        QFETCH(QString, target);
        QFETCH(bool, followed);
        TempProfile profile;
        LoopbackServer api;
        LoopbackServer other;
        const auto moved = LoopbackServer::Response::json(R"({"items": []})");
        // Both servers answer the target, so a redirect that is wrongly followed leaves a recorded
        // request instead of a failed connection.
        api.route("/moved", moved);
        other.route("/moved", moved);
        target.replace("{api}", QString::number(api.port())).replace("{other}", QString::number(other.port()));
        api.route("/youtube/v3/videos", LoopbackServer::Response::redirect(target));

        const Reply reply = fetch({api.url("/youtube/v3/videos")});
        QVERIFY(reply.status != -1);
        QCOMPARE(reply.ok(), followed);
        QCOMPARE(countWithToken(api, "/moved") + countWithToken(other, "/moved"), followed ? 1 : 0);
        if (!followed) {
            QCOMPARE(api.count("/youtube/v3/videos"), 1); // refused, not tried again
            // Tells a refused redirect from another failure, such as a TLS handshake with the
            // plain HTTP port in the https row.
            QVERIFY2(reply.describe().contains("redirect"), qPrintable(reply.describe()));
        }
    }

    void everyCallHasADeadline_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("slow answer within the deadline") << 10 << true;
        QTest::newRow("trickle past the deadline") << 200 << false;
    }

    void everyCallHasADeadline()
    {
        QFETCH(int, bytes);
        QFETCH(bool, ok);
        TempProfile profile;
        LoopbackServer api;
        // A byte every 50 ms: the transfer never stalls long enough for the transfer timeout.
        auto slow = LoopbackServer::Response::json(QByteArray(bytes, ' '));
        // 10 bytes take about 500 ms, within the deadline of 2000 ms; 200 bytes would take about
        // 10 s.
        slow.trickle = 50;
        api.route("/youtube/v3/videos", slow);

        Client::Call call{api.url("/youtube/v3/videos")};
        call.timeoutMs = 1000;
        call.deadlineMs = 2000;
        QElapsedTimer clock;
        clock.start();
        const Reply reply = fetch(call);
        QVERIFY(reply.status != -1);
        QCOMPARE(reply.ok(), ok);
        if (ok) {
            QCOMPARE(reply.body.size(), bytes);
        } else {
            // The limit lies between the 2 s deadline and the 10 s of the whole transfer, which
            // leaves slack for a slow machine but still catches a call that waited for the last
            // byte.
            QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
            QCOMPARE(reply.status, 0);
            QVERIFY(!reply.errorText.isEmpty());
            // The deadline bounds the call, retries included.
            QCOMPARE(api.count("/youtube/v3/videos"), 1);
        }
    }
};

QTEST_GUILESS_MAIN(tst_Client)
#include "tst_Client.moc"
