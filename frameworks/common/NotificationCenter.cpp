/*
 * Delivers named notifications to registered callbacks within the process. add() appends to one
 * mutex-guarded list, and post() calls the entries with the same name in order of registration, on
 * the posting thread. Targets are held weakly, and entries of destroyed ones are dropped during
 * post() and remove().
 */
#include "common/NotificationCenter.h"

#include <QList>
#include <QMutex>
#include <QPointer>

namespace Common {

namespace {
struct Observer {
    QString name;
    QPointer<QObject> target;
    std::function<void(const Notification&)> selector;
};

QMutex observersMutex;
QList<Observer>& observers()
{
    static QList<Observer> list;
    return list;
}
} // namespace

void NotificationCenter::add(const QString& name, QObject* target, std::function<void(const Notification&)> selector)
{
    if (!target || !selector)
        return;
    QMutexLocker lock(&observersMutex);
    // Duplicates are kept: adding the same target and name twice delivers twice.
    observers().append(Observer{name, QPointer<QObject>(target), std::move(selector)});
}

void NotificationCenter::remove(QObject* observer)
{
    QMutexLocker lock(&observersMutex);
    observers().removeIf([observer](const Observer& o) { return o.target.isNull() || o.target == observer; });
}

void NotificationCenter::post(const QString& name, const QVariantMap& userInfo)
{
    QList<Observer> matching;
    {
        QMutexLocker lock(&observersMutex);
        observers().removeIf([](const Observer& o) { return o.target.isNull(); });
        for (const auto& o : observers())
            if (o.name == name)
                matching.append(o);
    }
    // Delivered outside the lock so that a handler may add or remove observers.
    const Notification notification{name, userInfo};
    // The check is repeated because an earlier handler may have destroyed this target.
    for (const auto& o : matching)
        if (!o.target.isNull())
            o.selector(notification);
}

} // namespace Common
