#pragma once

#include <common/Links.h>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace quenlark {

// What a backup record describes; coded as its raw value, "folder" or "channel".
enum class BackupType { folder, channel };

QString rawValue(BackupType type);
// Only the exact raw values (case-sensitive) convert.
std::optional<BackupType> backupType(const QString& raw);

// One category or channel of a backup. A channel has no title.
struct BackupRecord {
    std::optional<QString> title;
    QString id;
    QString parent;
    std::optional<bool> removed;
    BackupType type = BackupType::folder;

    bool operator==(const BackupRecord&) const = default;
};

// The backup document: the category tree with its channels, as JSON. Other installations read
// and write the same bytes, so the encoding is fixed down to the escaped "/" and the date's
// epoch.
struct Backup {
    QString title = QStringLiteral("Quenlark - Subscriptions Backup");
    QString url = Common::Links::defaultBaseAddress;
    QString version;
    // Seconds since 2001-01-01 00:00:00 UTC, the epoch the format counts from.
    double date = 0;
    QList<BackupRecord> records;

    bool operator==(const Backup&) const = default;

    static double seconds(const QDateTime& moment);
    QDateTime dateTime() const;
};

// Compact UTF-8 JSON: members in field order, absent optionals left out, "/" written as "\/",
// other non-ASCII text unescaped, the date as the shortest number that reads back the same.
QByteArray encode(const Backup& backup);
// The document, or a Common::Exception saying what is wrong with it. Every required member must
// be there with its JSON type; null stands for an absent optional; other members are ignored.
Backup decode(const QByteArray& data);

} // namespace quenlark
