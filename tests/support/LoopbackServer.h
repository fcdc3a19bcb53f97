#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

// A small HTTP/1.1 server on 127.0.0.1 (random port) for tests. Routes are exact paths; an
// unrouted path answers 404. Every request is recorded. It runs on the thread that made it
// (normally the test's main thread): wait with QTest::qWaitFor, never block that thread.
// Each answer closes its connection.
class LoopbackServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QHash<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
    };

    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        bool sendLength = true; // false: no Content-Length, the body ends when the connection does
        bool hang = false;      // never answer (timeouts)
        int delay = 0;          // milliseconds before the answer goes out (latency)
        int trickle = 0;        // milliseconds between the body's bytes (a server that never quite stalls)

        static Response ok(QByteArray body, QByteArray contentType = "application/octet-stream");
        static Response json(QByteArray body);
        static Response error(int status, QByteArray body = {});
        static Response redirect(const QString& location, int status = 302);
    };

    struct FormPart {
        QByteArray name;
        QByteArray filename; // empty for a plain field
        QByteArray contentType;
        QByteArray data;
    };

    using Handler = std::function<Response(const Request&)>;

    explicit LoopbackServer(QObject* parent = nullptr);

    quint16 port() const;
    QString base() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString& path) const;

    void route(const QString& path, Handler handler);
    void route(const QString& path, const Response& response);
    void setFallback(Handler handler);

    const QList<Request>& requests() const { return _requests; }
    int count(const QString& path = {}) const; // every request when `path` is empty
    void clearRequests() { _requests.clear(); }

    // The parts of a multipart/form-data request.
    static QList<FormPart> formParts(const Request& request);

signals:
    void received(const LoopbackServer::Request& request);

private:
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Response& response);

    QTcpServer _server;
    QHash<QString, Handler> _routes;
    Handler _fallback;
    QList<Request> _requests;
};
