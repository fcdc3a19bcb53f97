/*
 * Ends each CONNECT tunnel locally and hands its decrypted bytes to one backend port.
 * prepareProcess() picks a port and writes it into the Chromium flags, and the constructor later
 * listens on that same port, which reaches it through reservedPort. Each accepted connection first
 * collects a plain-text request head, is then joined to a new backend socket by pipe() in both
 * directions, and only after that switches to TLS.
 */
#include "ConnectProxy.h"

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Zero means prepareProcess() has not run yet, and the constructor aborts in that case.
quint16 reservedPort = 0;

QByteArray fixture(const QString& name)
{
    // The fixtures are found from the path of this source file, so the source tree must be present
    // when the tests run.
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/fixtures/tls/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("ConnectProxy: cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// A free loopback port, found before any Qt event machinery exists: bound, read back, released.
quint16 freePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero here, which makes bind() pick a free one; getsockname() then reads back
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        qFatal("ConnectProxy: no free loopback port");
    ::close(fd);
    return ntohs(address.sin_port);
}

// Copies what one side reads to the other; when either side ends, the other is ended after
// what it still has to write.
void pipe(QAbstractSocket* from, QAbstractSocket* to)
{
    // The receiver is the context of both lambdas, so neither runs once that socket is destroyed.
    QObject::connect(from, &QIODevice::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QAbstractSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    QObject::connect(from, &QAbstractSocket::disconnected, from, &QObject::deleteLater);
}

} // namespace

void ConnectProxy::prepareProcess()
{
    reservedPort = freePort();
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Flags already in the environment are kept; trimmed() drops the leading space when there were
    // none.
    flags += " --proxy-server=http://127.0.0.1:" + QByteArray::number(reservedPort) + " --ignore-certificate-errors";
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.trimmed());
}

ConnectProxy::ConnectProxy(quint16 backendPort, QObject* parent) : QTcpServer(parent), _backendPort(backendPort)
{
    if (reservedPort == 0)
        qFatal("ConnectProxy: call ConnectProxy::prepareProcess() before QApplication exists");
    _tls = QSslConfiguration::defaultConfiguration();
    _tls.setLocalCertificate(QSslCertificate(fixture(QStringLiteral("test-only-cert.pem"))));
    _tls.setPrivateKey(QSslKey(fixture(QStringLiteral("test-only-key.pem")), QSsl::Rsa));
    _tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (!listen(QHostAddress(QHostAddress::LocalHost), reservedPort))
        qFatal("ConnectProxy: cannot listen on 127.0.0.1:%d: %s", reservedPort, qPrintable(errorString()));
}

void ConnectProxy::incomingConnection(qintptr descriptor)
{
    auto* client = new QSslSocket(this);
    if (!client->setSocketDescriptor(descriptor)) {
        delete client;
        return;
    }
    client->setSslConfiguration(_tls);
    connect(client, &QIODevice::readyRead, this, [this, client] {
        // The request line and headers of the CONNECT, in plain text, come first.
        QByteArray head = client->property("head").toByteArray() + client->readAll();
        // The head can arrive in several reads, so the part received so far is kept on the socket
        // until the blank line comes.
        client->setProperty("head", head);
        if (!head.contains("\r\n\r\n"))
            return;
        // This handler must be gone before pipe() connects its own, or it would go on taking the
        // bytes meant for the backend.
        disconnect(client, &QIODevice::readyRead, this, nullptr);
        const QList<QByteArray> words = head.left(head.indexOf("\r\n")).split(' ');
        if (words.value(0) != "CONNECT") {
            client->write("HTTP/1.1 405 Method Not Allowed\r\nConnection: close\r\n\r\n");
            client->disconnectFromHost();
            return;
        }
        _authorities.append(QString::fromLatin1(words.value(1)));
        auto* backend = new QTcpSocket(this);
        pipe(client, backend);
        pipe(backend, client);
        // The connection completes later; the socket buffers what is written to it until then.
        backend->connectToHost(QHostAddress(QHostAddress::LocalHost), _backendPort);
        // This answer has to be written before encryption starts, because the client expects it in
        // plain text.
        client->write("HTTP/1.1 200 Connection established\r\n\r\n");
        client->startServerEncryption();
    });
    connect(client, &QSslSocket::sslErrors, client, [client] { client->ignoreSslErrors(); });
    connect(client, &QAbstractSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
}
