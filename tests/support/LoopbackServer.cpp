/*
 * Answers one HTTP request per connection, driven by socket signals on the event loop. serve()
 * gathers bytes until the head and body are complete, records the request, announces it, then
 * picks the handler for its path or the fallback. respond() writes what the handler returned, at
 * once, after a delay or byte by byte, and closes the connection. Handlers run synchronously
 * inside serve(), so a slow one holds up the other connections. formParts() works apart from this,
 * on a request already recorded.
 */
#include "LoopbackServer.h"

#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    // The number is still sent as given: 418 goes out as "HTTP/1.1 418 Status".
    default: return "Status";
    }
}

// The value of `name` in a header such as `form-data; name="a"; filename="b"`.
QByteArray parameter(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // The match is anchored at the start of the piece, so looking for `name` does not hit
        // `filename="b"`.
        if (!piece.startsWith(name + '='))
            continue;
        QByteArray value = piece.mid(name.size() + 1);
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}
} // namespace

LoopbackServer::Response LoopbackServer::Response::ok(QByteArray body, QByteArray contentType)
{
    Response r;
    r.body = std::move(body);
    r.headers.append(qMakePair(QByteArray("Content-Type"), std::move(contentType)));
    return r;
}

LoopbackServer::Response LoopbackServer::Response::json(QByteArray body)
{
    return ok(std::move(body), "application/json");
}

LoopbackServer::Response LoopbackServer::Response::error(int status, QByteArray body)
{
    Response r;
    r.status = status;
    r.body = std::move(body);
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/plain")));
    return r;
}

LoopbackServer::Response LoopbackServer::Response::redirect(const QString& location, int status)
{
    Response r;
    r.status = status;
    r.headers.append(qMakePair(QByteArray("Location"), location.toUtf8()));
    return r;
}

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent)
{
    _fallback = [](const Request&) { return Response::error(404, "not found"); };
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        // One signal can stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
    // Port 0 lets the system pick a free one, so servers in parallel test runs do not collide;
    // port() tells which it was.
    if (!_server.listen(QHostAddress(QHostAddress::LocalHost), 0))
        qFatal("LoopbackServer: cannot listen on 127.0.0.1: %s", qPrintable(_server.errorString()));
}

quint16 LoopbackServer::port() const { return _server.serverPort(); }
QString LoopbackServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
QUrl LoopbackServer::url(const QString& path) const { return QUrl(base() + path); }

void LoopbackServer::route(const QString& path, Handler handler) { _routes.insert(path, std::move(handler)); }
void LoopbackServer::route(const QString& path, const Response& response)
{
    // The answer is copied into the handler, so each request to the path gets the same one and
    // later changes to the caller's object have no effect.
    route(path, [response](const Request&) { return response; });
}
void LoopbackServer::setFallback(Handler handler) { _fallback = std::move(handler); }

int LoopbackServer::count(const QString& path) const
{
    if (path.isEmpty())
        return int(_requests.size());
    int n = 0;
    for (const auto& r : _requests)
        n += r.path == path;
    return n;
}

// Runs on every readyRead, and a request may come in several pieces. It returns early, keeping the
// bytes, until the whole request is there.
void LoopbackServer::serve(QTcpSocket* socket)
{
    // The bytes so far live on the socket until a whole request is there.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    // Splits the target: "/a?x=1" gives the path "/a", which routes are matched against, and the
    // query x=1.
    const QUrl target(QString::fromUtf8(first.value(1)));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // Without the header this is 0 and the request is complete at the blank line. With the blank
    // line found at 100 and a length of 5, the buffer must reach 109 bytes: 100, 4 for the
    // separator, 5 of body.
    const qsizetype length = request.header("content-length").toLongLong();
    if (buffer.size() - (end + 4) < length)
        return;
    request.body = buffer.mid(end + 4, length);
    socket->setProperty("buffer", QByteArray());
    // Further bytes on this connection are not read as a second request. Naming `this` as receiver
    // leaves the socket's own clean-up on disconnect in place.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);

    // Recorded before the handler runs, so a handler that calls count() finds its own request
    // included.
    _requests.append(request);
    emit received(request);
    // A copy of the handler is called, so it may replace its own route while it runs.
    const Handler handler = _routes.value(request.path, _fallback);
    respond(socket, handler(request));
}

void LoopbackServer::respond(QTcpSocket* socket, const Response& response)
{
    // Checked first, so it wins over a delay. The socket stays open until the client gives up.
    if (response.hang)
        return;
    if (response.delay > 0) {
        Response later = response;
        // Cleared so that the second call goes on to write instead of waiting again.
        later.delay = 0;
        // With the socket as context, the timer is dropped if the client leaves and the socket is
        // deleted meanwhile.
        QTimer::singleShot(response.delay, Qt::PreciseTimer, socket, [this, socket, later] { respond(socket, later); });
        return;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    for (const auto& h : response.headers)
        out += h.first + ": " + h.second + "\r\n";
    if (response.sendLength)
        out += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (response.trickle <= 0) {
        socket->write(out + response.body);
        // Closes only after the pending bytes are written, so the answer is not cut short.
        socket->disconnectFromHost();
        return;
    }
    socket->write(out);
    auto* timer = new QTimer(socket);
    timer->setTimerType(Qt::PreciseTimer);
    // One byte goes out per tick, and one more tick closes. A body of 3 bytes with a trickle of 50
    // is sent at 50, 100 and 150 ms and the connection closed at 200.
    connect(timer, &QTimer::timeout, socket, [socket, timer, body = response.body, sent = qsizetype(0)]() mutable {
        if (sent < body.size()) {
            socket->write(body.mid(sent++, 1));
            return;
        }
        timer->stop();
        socket->disconnectFromHost();
    });
    timer->start(response.trickle);
}

QList<LoopbackServer::FormPart> LoopbackServer::formParts(const Request& request)
{
    QList<FormPart> parts;
    const QByteArray boundary = parameter(request.header("content-type"), "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = request.body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        // Two dashes right after the delimiter mark the end of the last part.
        if (request.body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        // The line break before the delimiter belongs to the delimiter, not to the data; line
        // breaks inside the data are kept. A part with no delimiter after it is left out.
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, pos);
        if (next < 0)
            break;
        const QByteArray chunk = request.body.mid(pos, next - pos);
        const qsizetype split = chunk.indexOf("\r\n\r\n");
        FormPart part;
        for (const QByteArray& line : chunk.left(split).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = parameter(value, "name");
                part.filename = parameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.data = split < 0 ? QByteArray() : chunk.mid(split + 4);
        parts.append(part);
        // Skips just the line break, so `pos` stands on the next delimiter, as it did on entering
        // the loop.
        pos = next + 2;
    }
    return parts;
}
