/*
 * Stands in for the desktop's side of badges and notifications, and builds a small schema to count
 * from. The listener and the fake server each open a session bus connection under a fixed name and
 * close it by that name when destroyed.
 */
#include "support/BadgeListener.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <data/Schema.h>

#include <QDBusConnection>

namespace {

// Connections are looked up by name, so two live listeners would share one and the first destroyed
// would close it for both.
const QString listenerBus = QStringLiteral("badge-listener");
const QString serverBus = QStringLiteral("notification-server");

} // namespace

BadgeListener::~BadgeListener()
{
    QDBusConnection::disconnectFromBus(listenerBus);
}

bool BadgeListener::listen()
{
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, listenerBus);
    // The empty service and path match any sender and object.
    return bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"),
                       this, SLOT(update(QString, QVariantMap)));
}

void BadgeListener::update(const QString& uri, const QVariantMap& properties)
{
    updates.append({uri, properties});
}

FakeNotificationServer::~FakeNotificationServer()
{
    QDBusConnection::disconnectFromBus(serverBus);
}

bool FakeNotificationServer::start()
{
    auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, serverBus);
    // The object is exported before the name is claimed, so a client that sees the name finds it
    // answering.
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this, QDBusConnection::ExportAllSlots)
        && bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

// The return value and then the three references form the reply, in that order.
QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion)
{
    vendor = QStringLiteral("test");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake");
}

Data::Schema& registerBadgeSchema(int unwatched)
{
    Common::Container::registerType<Data::Schema>();
    auto& schema = Common::Container::resolve<Data::Schema>();
    Data::Channel channel;
    channel.id = QStringLiteral("UC1");
    channel.parent = Common::Identifier::empty;
    channel.title = QStringLiteral("One");
    schema.insert(QList<Data::Channel>{channel});
    schema.increase(channel.id, unwatched);
    return schema;
}
