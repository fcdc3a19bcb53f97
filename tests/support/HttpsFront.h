#pragma once

#include <QSslServer>
#include <QString>
#include <QUrl>

class LoopbackServer;

// https on 127.0.0.1 in front of a LoopbackServer: each connection is decrypted with the
// test-only certificate (fixtures/tls) and its plain HTTP passed to the server, which answers
// and records it as usual. The process trusts the certificate once trustTestCertificate() has
// run, so clients need no errors ignored.
class HttpsFront : public QSslServer {
    Q_OBJECT
public:
    explicit HttpsFront(LoopbackServer& backend, QObject* parent = nullptr);

    QString base() const; // "https://127.0.0.1:<port>"
    QUrl url(const QString& path) const;

    // Adds the test-only certificate to the process's trusted authorities.
    static void trustTestCertificate();

private:
    quint16 _backendPort;
};
