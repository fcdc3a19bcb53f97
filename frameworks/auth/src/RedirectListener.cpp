/*
 * Runs a tiny HTTP server for a single browser redirect. Each accepted socket collects its request
 * until the headers are complete; the request is then checked, first its form and last its state,
 * and answered with a page before the connection closes. The first redirect with the right state
 * closes the server and is handed to onRedirect, which has to be set before the browser is sent
 * here.
 */
#include "auth/RedirectListener.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace Auth {

namespace {
constexpr qsizetype maxRequest = 16 * 1024;
constexpr int socketTimeoutMs = 10000;

// Compared in constant time, so that the answer's timing tells nothing about the state.
bool sameState(const QString& given, const QString& expected)
{
    // Hashing gives both sides 32 bytes whatever their length, so the loop runs the same 32 rounds
    // and needs no length check; an empty expected state matches nothing, not even an empty one.
    const QByteArray a = QCryptographicHash::hash(given.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray b = QCryptographicHash::hash(expected.toUtf8(), QCryptographicHash::Sha256);
    char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= char(a[i] ^ b[i]);
    return difference == 0 && !expected.isEmpty();
}

QByteArray page(const QByteArray& text)
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Quenlark</title></head>"
           "<body style=\"font-family: sans-serif; text-align: center; margin-top: 4em\"><p>"
        + text + "</p></body></html>";
}
} // namespace

RedirectListener::RedirectListener(QString state, QObject* parent) : QObject(parent), _state(std::move(state))
{
    connect(&_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = _server.nextPendingConnection()) {
            // Sockets outlive the listener so that the browser still gets its page after the
            // sign-in has moved on.
            socket->setParent(nullptr);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            // Counted from the accept, not from the last byte, so a client that trickles its
            // request is cut off after 10 seconds too. It also frees sockets whose listener has
            // gone.
            QTimer::singleShot(socketTimeoutMs, socket, [socket] {
                socket->abort();
                socket->deleteLater();
            });
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        }
    });
}

bool RedirectListener::listen(QString* error)
{
    // The loopback address only: the enum alone would pick QHostAddress's other overload.
    if (!_server.listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        if (error)
            *error = _server.errorString();
        return false;
    }
    // Kept in a field because the server reports port 0 once closed, while redirectUri() is still
    // needed for connections accepted before stop().
    _port = _server.serverPort();
    return true;
}

QString RedirectListener::redirectUri() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(_port);
}

void RedirectListener::stop()
{
    _server.close();
    _handled = true;
}

void RedirectListener::read(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    if (buffer.size() > maxRequest) {
        disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
        answer(socket, 431, "Request Header Fields Too Large", page("The request was too large."));
        return;
    }
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("request", buffer);
        return;
    }
    // Further data on this socket must not start a second answer.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    socket->setProperty("request", QVariant());

    const QList<QByteArray> words = buffer.left(buffer.indexOf("\r\n")).split(' ');
    if (words.size() != 3 || !words[2].startsWith("HTTP/1.")) {
        answer(socket, 400, "Bad Request", page("Bad request."));
        return;
    }
    if (words[0] != "GET") {
        answer(socket, 405, "Method Not Allowed", page("Method not allowed."));
        return;
    }
    const QByteArray& target = words[1];
    const QUrl url(redirectUri() + QString::fromLatin1(target));
    const QUrlQuery query(url);
    // The leading slash matters: with the listener on port 4915, a target of "2/?code=x" would
    // otherwise be read as port 49152 with the path "/".
    const bool isRedirect = target.startsWith('/') && url.isValid() && url.path() == QLatin1String("/")
        && (query.hasQueryItem(QStringLiteral("code")) || query.hasQueryItem(QStringLiteral("error")));
    if (!isRedirect) {
        answer(socket, 404, "Not Found", page("Not found."));
        return;
    }
    if (_handled) {
        answer(socket, 409, "Conflict", page("This sign-in has already finished."));
        return;
    }
    if (!sameState(query.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded), _state)) {
        answer(socket, 400, "Bad Request", page("This answer does not belong to the sign-in in progress."));
        return;
    }
    answer(socket, 200, "OK", page("You can close this window and return to Quenlark."));
    // Closed before the callback runs, so that a second redirect on a connection already accepted
    // gets the 409 answer and onRedirect is called at most once.
    stop();
    if (onRedirect)
        onRedirect(url);
}

void RedirectListener::answer(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& body)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    out += "Content-Type: text/html; charset=utf-8\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    out += "Cache-Control: no-store\r\nReferrer-Policy: no-referrer\r\nConnection: close\r\n\r\n";
    out += body;
    socket->write(out);
    // Waits for the written page to go out before closing; the disconnected signal then deletes
    // the socket.
    socket->disconnectFromHost();
}

} // namespace Auth
