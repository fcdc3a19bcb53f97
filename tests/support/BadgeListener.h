#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace Data {
class Schema;
}

// Registers a tree of one channel with `unwatched` new videos, the count a badge shows.
Data::Schema& registerBadgeSchema(int unwatched);

// Records the launcher-entry badge signals on the session bus, through a connection of its own.
class BadgeListener : public QObject {
    Q_OBJECT
public:
    struct Update {
        QString uri;
        QVariantMap properties;
    };
    QList<Update> updates;

    ~BadgeListener() override;
    bool listen();

public Q_SLOTS:
    void update(const QString& uri, const QVariantMap& properties);
};

// Answers as a desktop notification server on the session bus while it lives.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    ~FakeNotificationServer() override;
    bool start();

public Q_SLOTS:
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);
};
