#pragma once

#include <QObject>
#include <QTcpServer>
#include <QUrl>
#include <functional>

class QTcpSocket;

namespace Auth {

// Catches the browser's return from the consent page on 127.0.0.1 (a free port), answers it
// with a short page and passes the full address on. It takes one redirect, the one that carries
// `state`: any local process can reach the port, so a request with another state (or none) is
// answered and ignored, and the listener keeps waiting. Later redirects, and anything that is
// not a redirect (a favicon request), are answered without being passed on.
class RedirectListener : public QObject {
public:
    explicit RedirectListener(QString state, QObject* parent = nullptr);

    bool listen(QString* error);
    quint16 port() const { return _port; }
    QString redirectUri() const;
    void stop();

    std::function<void(const QUrl&)> onRedirect;

private:
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, int status, const QByteArray& reason, const QByteArray& page);

    QTcpServer _server;
    const QString _state;
    quint16 _port = 0;
    bool _handled = false;
};

} // namespace Auth
