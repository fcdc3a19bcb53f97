#include "common/NotificationCenter.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <atomic>
#include <memory>

namespace Common {

namespace {
struct Observer {
    QString name;
    QPointer<QObject> target;
    std::function<void(const Notification&)> selector;
    // Cleared on removal, so that a post already under way skips an observer removed by an
    // earlier handler.
    std::shared_ptr<std::atomic<bool>> active;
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
    observers().append(Observer{name, QPointer<QObject>(target), std::move(selector),
                                std::make_shared<std::atomic<bool>>(true)});
}

void NotificationCenter::remove(QObject* observer)
{
    QMutexLocker lock(&observersMutex);
    observers().removeIf([observer](const Observer& o) {
        if (o.target.isNull() || o.target == observer) {
            o.active->store(false);
            return true;
        }
        return false;
    });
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
    for (const auto& o : matching)
        if (o.active->load() && !o.target.isNull())
            o.selector(notification);
}

} // namespace Common
