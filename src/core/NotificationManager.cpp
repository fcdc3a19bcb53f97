/*
 * Keeps a badge counter and sends it to a replaceable centre, by default one that signals docks
 * over D-Bus. The increase, decrease and refresh calls change the counter at once, then ask the
 * centre for its settings and, if badges are enabled, hand the drawing to the main thread.
 * showBadge() and clearBadge() work from settings their caller has already fetched.
 */
#include "core/NotificationManager.h"
#include "shared/Settings.h"

#include <common/Container.h>
#include <common/Dispatch.h>
#include <data/Schema.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

namespace quenlark {

namespace {

std::unique_ptr<UserNotificationCenter>& centerSlot()
{
    static std::unique_ptr<UserNotificationCenter> slot;
    return slot;
}

bool enabled(const NotificationSettings& settings)
{
    return settings.badgeSetting == NotificationSetting::enabled;
}

// Sets the badge on the main thread to the counter as it is when the block runs, so that quick
// calls in a row end at the latest value.
void setBadgeToCounter()
{
    Common::Dispatch::main([] { NotificationManager::center().setBadgeCount(NotificationManager::badgeCount); });
}

// The settings callback may come on another thread, so it does not touch the counter itself; the
// main-thread block reads it.
void requestAndSetBadge()
{
    NotificationManager::center().getNotificationSettings([](const NotificationSettings& settings) {
        if (enabled(settings))
            setBadgeToCounter();
    });
}

} // namespace

void UserNotificationCenter::requestAuthorization(std::function<void(bool granted)> completionHandler)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Common::Dispatch::main([completionHandler] { completionHandler(false); });
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation"));
    // The watcher has no parent, so its handler must free it, and through deleteLater() because it
    // is still emitting the signal.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [completionHandler](QDBusPendingCallWatcher* answer) {
        answer->deleteLater();
        // The content of the answer is not read: a reply means granted, an error such as a timeout
        // means refused.
        completionHandler(!answer->isError());
    });
}

void LauncherEntryCenter::getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler)
{
    NotificationSettings settings;
    // Asking for the session bus without one is quiet; only sending would warn.
    if (QDBusConnection::sessionBus().isConnected())
        settings.badgeSetting = NotificationSetting::enabled;
    completionHandler(settings);
}

void LauncherEntryCenter::setBadgeCount(qint64 count)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QLatin1String(objectPath), QLatin1String(interface),
                                                     QStringLiteral("Update"));
    // Zero hides the badge rather than drawing a 0: a count of 3 sends count-visible as true, a
    // count of 0 as false.
    const QVariantMap properties{
        {QStringLiteral("count"), QVariant::fromValue<qint64>(count)},
        {QStringLiteral("count-visible"), count != 0},
    };
    signal << QLatin1String(appUri) << properties;
    bus.send(signal);
}

UserNotificationCenter& NotificationManager::center()
{
    auto& slot = centerSlot();
    // An empty slot is filled here, so after setCenter(nullptr) the next call builds a
    // LauncherEntryCenter again.
    if (!slot)
        slot = std::make_unique<LauncherEntryCenter>();
    return *slot;
}

void NotificationManager::setCenter(std::unique_ptr<UserNotificationCenter> center)
{
    // This destroys the previous centre, so a reference taken from center() earlier must not be
    // used afterwards.
    centerSlot() = std::move(center);
}

void NotificationManager::showBadge(const NotificationSettings& settings)
{
    if (!enabled(settings))
        return;
    Common::Dispatch::main([] {
        badgeCount = Common::Container::resolve<Data::Schema>().videoCount();
        center().setBadgeCount(badgeCount);
    });
}

void NotificationManager::clearBadge(const NotificationSettings& settings)
{
    if (!enabled(settings))
        return;
    // badgeCount keeps its value: cleared at 7, the next increaseBadge() that draws shows 8.
    Common::Dispatch::main([] { center().setBadgeCount(0); });
}

void NotificationManager::decreaseBadge()
{
    if (!showDockBadge)
        return;
    --badgeCount;
    requestAndSetBadge();
}

void NotificationManager::increaseBadge()
{
    if (!showDockBadge)
        return;
    ++badgeCount;
    requestAndSetBadge();
}

void NotificationManager::refreshBadge()
{
    if (!showDockBadge)
        return;
    // Replaces the counter with the schema's own count, dropping whatever the single steps had
    // added up to.
    badgeCount = Common::Container::resolve<Data::Schema>().videoCount();
    requestAndSetBadge();
}

} // namespace quenlark
