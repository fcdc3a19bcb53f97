/*
 * Reads the categories and channels from the database, turns them into backup records and passes
 * the encoded JSON to a save panel. makeBackup() lets the store's errors through, and start()
 * catches them before the panel is reached.
 */
#include "extras/CreateBackup.h"

#include "toolkit/Dialogs.h"

#include <common/Container.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Repository.h>

namespace quenlark::CreateBackup {

Backup makeBackup()
{
    const auto& repository = Common::Container::resolve<Data::Repository>();
    // Archived categories are left out but archived channels are kept, so a channel's parent may
    // be a category the backup does not hold.
    const QList<Data::Folder> folders = repository.folders.get(Data::Sort::none, Data::State::active);
    const QList<Data::Channel> channels = repository.channels.get(Data::Sort::none, Data::State::all);

    Backup backup;
    backup.version = QStringLiteral("1.0");
    backup.date = Backup::seconds(QDateTime::currentDateTimeUtc());
    backup.records.reserve(folders.size() + channels.size());
    // The flag can be a fixed false because only active categories were read; channels carry their
    // own.
    for (const Data::Folder& folder : folders)
        backup.records.append({folder.title, folder.id, folder.parent, false, BackupType::folder});
    for (const Data::Channel& channel : channels)
        backup.records.append({std::nullopt, channel.id, channel.parent, channel.removed, BackupType::channel});
    return backup;
}

void start()
{
    QString text;
    try {
        // encode() gives UTF-8 bytes, so they are turned back into text for the panel.
        text = QString::fromUtf8(encode(makeBackup()));
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/CreateBackup"), QStringLiteral("start()"));
        return;
    }
    Dialogs::saveText(QStringLiteral("Create Subscriptions Backup"), text, QStringLiteral("quenlark_backup"));
}

} // namespace quenlark::CreateBackup
