#pragma once

#include "support/TempProfile.h"

#include <common/Identifier.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>

#include <QDateTime>
#include <QStringList>
#include <memory>

// A fresh profile with the user's database open, tables and indexes made. Closes it at the end.
class DataProfile {
public:
    DataProfile();
    ~DataProfile();

    TempProfile profile;
    Data::Repository repository;
    QString path;
};

// Runs SQL straight on the calling thread's connection (set-up and checks only).
void sql(const QByteArray& statements);
qint64 scalar(const QByteArray& query);
QString textOf(const QByteArray& query);

// Makes the next write that touches `table` with `when` (a condition on NEW or OLD) fail, the way
// a full disk or a constraint would, in the middle of a multi-row write.
void injectFailure(const QByteArray& table, const QByteArray& operation, const QByteArray& when);

QDateTime day(int n); // 2024-01-01 plus n days, UTC

Data::Folder folder(const QString& id, const QString& parent, const QString& title, bool removed = false);
Data::Channel channel(const QString& id, const QString& parent, const QString& title, bool removed = false,
                      std::optional<QDateTime> subscribed = std::nullopt);
Data::Video video(const QString& id, const QString& channelId, const QString& title, int published, bool watched = false);

// Ids of a list of records, in order.
template <class Records>
QStringList idsOf(const Records& records)
{
    QStringList ids;
    for (const auto& record : records)
        ids.append(record.id);
    return ids;
}

inline QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

template <class Set>
QStringList sortedSet(const Set& set)
{
    return sorted(QStringList(set.cbegin(), set.cend()));
}
