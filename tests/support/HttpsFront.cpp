/*
 * Ends TLS in front of a plain HTTP server. Each client that completes its handshake gets a TCP
 * connection of its own to the backend port, and two one-way forwards join the pair, so bytes and
 * the closing of either side reach the other. Nothing here parses HTTP.
 */
#include "HttpsFront.h"
#include "LoopbackServer.h"

#include <QFile>
#include <QFileInfo>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

QByteArray tlsFixture(const char* name)
{
    // Looked up beside this source file, so the source tree must be present when the tests run.
    QFile file(QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/fixtures/tls/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("HttpsFront: cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

// What `from` reads goes to `to`; when `from` ends, `to` ends once it has written the rest.
void forward(QAbstractSocket* from, QAbstractSocket* to)
{
    QObject::connect(from, &QIODevice::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QAbstractSocket::disconnected, to, [to] { to->disconnectFromHost(); });
    QObject::connect(from, &QAbstractSocket::disconnected, from, &QObject::deleteLater);
}

} // namespace

// The port is read once, here, so the backend must already be listening; a LoopbackServer does so
// from its constructor.
HttpsFront::HttpsFront(LoopbackServer& backend, QObject* parent) : QSslServer(parent), _backendPort(backend.port())
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(QSslCertificate(tlsFixture("test-only-cert.pem")));
    tls.setPrivateKey(QSslKey(tlsFixture("test-only-key.pem"), QSsl::Rsa));
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    setSslConfiguration(tls);
    // This signal comes after the TLS handshake, unlike a bare TCP accept, so the sockets taken
    // here are already encrypted.
    connect(this, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket* client = nextPendingConnection()) {
            auto* backend = new QTcpSocket(this);
            forward(client, backend);
            forward(backend, client);
            // Bytes that arrived with the handshake are read once the backend is there.
            connect(backend, &QTcpSocket::connected, client, [client, backend] { backend->write(client->readAll()); });
            backend->connectToHost(QHostAddress(QHostAddress::LocalHost), _backendPort);
        }
    });
    if (!listen(QHostAddress(QHostAddress::LocalHost), 0))
        qFatal("HttpsFront: cannot listen on 127.0.0.1: %s", qPrintable(errorString()));
}

QString HttpsFront::base() const { return QStringLiteral("https://127.0.0.1:%1").arg(serverPort()); }
QUrl HttpsFront::url(const QString& path) const { return QUrl(base() + path); }

void HttpsFront::trustTestCertificate()
{
    // Starting from the current default keeps the authorities it already holds. Configurations
    // copied from it earlier do not change, so this runs before clients are set up.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(tlsFixture("test-only-cert.pem")));
    QSslConfiguration::setDefaultConfiguration(tls);
}
