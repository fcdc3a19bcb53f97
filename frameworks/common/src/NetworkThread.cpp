/*
 * Starts one thread and its network manager on first use, then queues each piece of work to the
 * manager so that it runs in that thread's event loop. A mutex guards the thread, the manager and
 * the stop flag. A routine that runs as the application object is destroyed ends the thread and
 * makes later calls return false. The other functions put a time limit on a reply and decide which
 * addresses are allowed.
 */
#include "common/NetworkThread.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

namespace Common {

namespace {
QMutex threadMutex;
QThread* thread = nullptr;
QNetworkAccessManager* manager = nullptr;
bool stopped = false;

void stop()
{
    QThread* t = nullptr;
    {
        QMutexLocker lock(&threadMutex);
        stopped = true;
        t = thread;
        thread = nullptr;
        manager = nullptr;
    }
    // Waiting happens outside the lock: work still running on the thread may call run(), which
    // needs the same mutex, and both sides would wait for ever.
    if (t) {
        t->quit();
        t->wait();
        delete t;
    }
}
} // namespace

bool NetworkThread::run(std::function<void(QNetworkAccessManager&)> work)
{
    QMutexLocker lock(&threadMutex);
    if (stopped || !QCoreApplication::instance())
        return false;
    if (!thread) {
        thread = new QThread;
        thread->setObjectName(QStringLiteral("Common network"));
        manager = new QNetworkAccessManager;
        manager->moveToThread(thread);
        // The manager and its replies are destroyed in their own thread as it ends.
        QObject::connect(thread, &QThread::finished, manager, &QObject::deleteLater);
        thread->start();
        qAddPostRoutine(stop);
    }
    QNetworkAccessManager* m = manager;
    QMetaObject::invokeMethod(m, [m, work = std::move(work)] { work(*m); }, Qt::QueuedConnection);
    return true;
}

namespace {
const char* const deadlineProperty = "commonMissedDeadline";
}

void setDeadline(QNetworkReply& reply, int ms)
{
    // The reply is the timer's context: the timer goes with it.
    QNetworkReply* target = &reply;
    // A zero or negative limit becomes 1 ms, so the abort comes from the event loop and never
    // inside this call.
    QTimer::singleShot(qMax(1, ms), target, [target] {
        if (target->isFinished())
            return;
        // Marked before abort(), which emits finished, so that a handler of that signal can
        // already ask missedDeadline().
        target->setProperty(deadlineProperty, true);
        target->abort();
    });
}

bool missedDeadline(const QNetworkReply& reply)
{
    return reply.property(deadlineProperty).toBool();
}

bool isLoopbackHttp(const QUrl& url)
{
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool isAllowedAddress(const QUrl& url, bool loopbackHttp)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return loopbackHttp && isLoopbackHttp(url);
}

} // namespace Common
