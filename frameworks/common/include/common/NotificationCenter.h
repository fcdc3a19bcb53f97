#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace Common {

struct Notification {
    QString name;
    QVariantMap userInfo;
};

// Names posted by Auth.
inline const QString loginFinished = QStringLiteral("loginFinished");
inline const QString logoutFinished = QStringLiteral("logoutFinished");
inline const QString displayUserConsent = QStringLiteral("displayUserConsent");

// String-named notifications, delivered synchronously on the posting thread to every observer
// whose target is still alive.
class NotificationCenter {
public:
    static void post(const QString& name, const QVariantMap& userInfo = {});
    static void add(const QString& name, QObject* target, std::function<void(const Notification&)> selector);
    static void remove(QObject* observer);
};

inline void receive(const QString& notification, QObject* taget, std::function<void(const Notification&)> selector)
{
    NotificationCenter::add(notification, taget, std::move(selector));
}

inline void remove(QObject* observer)
{
    NotificationCenter::remove(observer);
}

} // namespace Common
