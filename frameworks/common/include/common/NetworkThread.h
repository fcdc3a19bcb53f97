#pragma once

#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace Common {

// One thread with one QNetworkAccessManager for the framework's own transfers, so that they
// neither wait for a busy main thread nor need an event loop in the caller's thread.
struct NetworkThread {
    // Queues `work` on the network thread. Returns false (and drops the work) when there is no
    // application object or the application is shutting down.
    static bool run(std::function<void(QNetworkAccessManager&)> work);
};

// Aborts `reply` unless it has finished `ms` from now. A transfer timeout starts again with every
// byte, so without this a server that trickles its answer holds the request for ever.
void setDeadline(QNetworkReply& reply, int ms);
// Whether `reply` was aborted by its deadline.
bool missedDeadline(const QNetworkReply& reply);

// True for http addresses whose host is 127.0.0.1, ::1 or localhost.
bool isLoopbackHttp(const QUrl& url);
// https with a host, or loopback http when `loopbackHttp` is set.
bool isAllowedAddress(const QUrl& url, bool loopbackHttp);

} // namespace Common
