#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>

// A CONNECT proxy on 127.0.0.1 for tests of the web engine against real host names. Every
// tunnel ends here, whatever host it asks for: the proxy answers the CONNECT, speaks TLS on the
// tunnel with the test-only certificate (fixtures/tls) and passes the decrypted HTTP to one
// LoopbackServer, which sees the real host in each request's Host header. Chromium reaches it
// through --proxy-server and accepts the certificate through --ignore-certificate-errors, which
// prepareProcess() adds for this process only.
class ConnectProxy : public QTcpServer {
    Q_OBJECT
public:
    // Call from main before QApplication exists: reserves a loopback port for the proxy and
    // appends the two flags to QTWEBENGINE_CHROMIUM_FLAGS (whose value is split at spaces, so
    // only such plain flags can be passed).
    static void prepareProcess();

    // Listens on the port prepareProcess() reserved and tunnels to 127.0.0.1:<backendPort>.
    explicit ConnectProxy(quint16 backendPort, QObject* parent = nullptr);

    // "host:port" of every CONNECT so far, in order.
    const QStringList& authorities() const { return _authorities; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    quint16 _backendPort;
    QSslConfiguration _tls;
    QStringList _authorities;
};
