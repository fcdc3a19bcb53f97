#pragma once

#include "extras/Backup.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quenlark {

// The "Restore Backup" command: brings the category tree in line with a backup file. It adds
// categories, moves channels and archives the channels the file marks archived; it never
// deletes, never un-archives and never creates a channel. Main thread.
namespace RestoreBackup {

// Larger files are refused unread; a backup of ten thousand channels is about a megabyte.
constexpr qint64 maxFileSize = 16 * 1024 * 1024;

// Stops the downloads, asks for the file and restores it. A failure changes nothing; it is
// reported and shown in an alert.
void start();

// The channel records inside the category record, in their order.
QList<BackupRecord> channelRecords(const BackupRecord& folder, const QList<BackupRecord>& channels);

// The steps of start() after the panel; each throws Common::Exception and, on failure, leaves
// the database, the in-memory tree and the outlines as they were. The whole document is
// checked before anything is written, and everything is written in one transaction.
void restoreFile(const QString& path);
void restore(const QByteArray& data);
void restore(const Backup& backup);

} // namespace RestoreBackup

} // namespace quenlark
