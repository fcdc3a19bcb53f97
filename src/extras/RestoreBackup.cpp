#include "extras/RestoreBackup.h"

#include "core/Services.h"
#include "toolkit/Dialogs.h"
#include "tree/FolderNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/MixedNodeController.h"

#include <common/Container.h>
#include <common/Exception.h>
#include <common/Identifier.h>
#include <common/Report.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Transaction.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace quenlark::RestoreBackup {

namespace {

const QString source = QStringLiteral("Quenlark/RestoreBackup");
const QString function = QStringLiteral("start()");
const QString& root = Common::Identifier::empty;

[[noreturn]] void fail(const QString& message)
{
    throw Common::Exception(message, source, function);
}

// Titles are equal when canonically equivalent, so a title typed with a combining accent
// matches the same title stored precomposed.
QString canonical(const QString& title)
{
    return title.normalized(QString::NormalizationForm_C);
}

// What the restore writes, worked out in full before anything is written.
struct Plan {
    QList<Data::Folder> inserts;
    QList<QPair<QString, QStringList>> moves; // target category, channels
    QStringList archive;
};

// A category inserted for a record: the file's parent is mapped once every record has its id.
struct NewFolder {
    Data::Folder folder;
    QString fileParent;
};

// Breaks every loop among the new categories: each member of a cycle goes to the root.
void breakCycles(QList<NewFolder>& created)
{
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < created.size(); ++i)
        index.insert(created[i].folder.id, i);
    enum State : char { unseen, walking, done };
    QList<char> state(created.size(), unseen);
    for (qsizetype start = 0; start < created.size(); ++start) {
        QList<qsizetype> path;
        qsizetype at = start;
        while (at >= 0 && state[at] == unseen) {
            state[at] = walking;
            path.append(at);
            at = index.value(created[at].folder.parent, -1);
        }
        if (at >= 0 && state[at] == walking) {
            for (qsizetype i = path.indexOf(at); i < path.size(); ++i)
                created[path[i]].folder.parent = root;
        }
        for (const qsizetype i : path)
            state[i] = done;
    }
}

Plan makePlan(const Backup& backup, const Data::Repository& repository)
{
    const QList<Data::Folder> existing = repository.folders.get(Data::Sort::none, Data::State::active);
    QSet<QString> takenFolders;
    for (const Data::Folder& folder : repository.folders.get(Data::Sort::none, Data::State::all))
        takenFolders.insert(folder.id);
    const QSet<QString> channelIds = repository.channels.identifiers();

    QHash<QString, QString> byTitle; // the first active category of each title, in store order
    QSet<QString> activeFolders;
    for (const Data::Folder& folder : existing) {
        const QString title = canonical(folder.title);
        if (!byTitle.contains(title))
            byTitle.insert(title, folder.id);
        activeFolders.insert(folder.id);
    }

    QList<BackupRecord> folderRecords;
    QList<BackupRecord> channels;
    for (const BackupRecord& record : backup.records)
        (record.type == BackupType::folder ? folderRecords : channels).append(record);

    Plan plan;
    QHash<QString, QString> target; // the file's category id -> the category it ends up as
    QList<NewFolder> created;
    QList<BackupRecord> firsts; // the first record of each file id, whose channels it takes
    for (const BackupRecord& record : folderRecords) {
        QString id;
        if (record.title)
            id = byTitle.value(canonical(*record.title));
        if (id.isEmpty()) {
            id = record.id;
            // Storing over a known id would rewrite that category, archived or not.
            if (id.isEmpty() || id == root || takenFolders.contains(id) || channelIds.contains(id))
                id = Common::Identifier::make();
            takenFolders.insert(id);
            created.append({{id, QString(), record.title.value_or(QStringLiteral("Unknown Folder")), false}, record.parent});
        }
        if (!target.contains(record.id)) {
            target.insert(record.id, id);
            firsts.append(record);
        }
    }

    // A parent the file names must be one of its categories, or an active one of this
    // database; anything else (a channel, an archived or unknown id) is the root.
    for (NewFolder& folder : created) {
        QString parent = folder.fileParent;
        if (target.contains(parent))
            parent = target.value(parent);
        else if (!activeFolders.contains(parent))
            parent = root;
        folder.folder.parent = parent == folder.folder.id ? root : parent;
    }
    breakCycles(created);
    for (const NewFolder& folder : created)
        plan.inserts.append(folder.folder);

    for (const BackupRecord& record : firsts) {
        QStringList ids;
        for (const BackupRecord& channel : channelRecords(record, channels))
            if (channelIds.contains(channel.id))
                ids.append(channel.id);
        if (!ids.isEmpty())
            plan.moves.append({target.value(record.id), ids});
    }
    for (const BackupRecord& channel : channels)
        if (channel.removed.value_or(false) && channelIds.contains(channel.id))
            plan.archive.append(channel.id);
    return plan;
}

void reloadTree()
{
    const LiveOutlines outlines = liveOutlines();
    if (outlines.mixed)
        outlines.mixed->reload();
    if (outlines.folders)
        outlines.folders->reload();
}

} // namespace

QList<BackupRecord> channelRecords(const BackupRecord& folder, const QList<BackupRecord>& channels)
{
    QList<BackupRecord> result;
    for (const BackupRecord& channel : channels)
        if (channel.type == BackupType::channel && channel.parent == folder.id)
            result.append(channel);
    return result;
}

void restore(const Backup& backup)
{
    if (backup.version != QLatin1String("1.0"))
        fail(QStringLiteral("Invalid backup version: ") + backup.version);
    const auto& repository = Common::Container::resolve<Data::Repository>();
    {
        auto connection = Data::Database::connection();
        const Data::Database::Pin pin(connection);
        Data::Sqlite::Transaction transaction(*connection);
        const Plan plan = makePlan(backup, repository);
        repository.folders.insert(plan.inserts);
        for (const auto& [category, ids] : plan.moves)
            repository.channels.move(ids, category);
        repository.channels.remove(plan.archive, true);
        transaction.commit();
    }
    auto& schema = Common::Container::resolve<Data::Schema>();
    schema.clear();
    schema.set();
    reloadTree();
}

void restore(const QByteArray& data)
{
    restore(decode(data));
}

void restoreFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        fail(QStringLiteral("The backup file could not be found."));
    if (info.size() > maxFileSize)
        fail(QStringLiteral("The file is too large to be a backup (%1 bytes).").arg(info.size()));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("The backup file could not be read: ") + file.errorString());
    // The file may have grown since it was measured.
    const QByteArray data = file.read(maxFileSize + 1);
    if (file.error() != QFile::NoError)
        fail(QStringLiteral("The backup file could not be read: ") + file.errorString());
    if (data.size() > maxFileSize)
        fail(QStringLiteral("The file is too large to be a backup."));
    restore(data);
}

void start()
{
    // A download storing its result half-way through would mix with the restored tree.
    if (Common::Container::isRegistered<Services>())
        Common::Container::resolve<Services>().cancel();
    const auto url = Dialogs::selectFile(QStringLiteral("Select Quenlark backup file"));
    if (!url)
        return;
    try {
        restoreFile(url->toLocalFile());
    } catch (const std::exception& error) {
        Common::report(error, source, function);
        const auto* own = dynamic_cast<const Common::Exception*>(&error);
        Dialogs::showError(QStringLiteral("The backup could not be restored."),
                           (own ? own->message() : QString::fromLocal8Bit(error.what()))
                               + QStringLiteral("\nNothing was changed."));
    }
}

} // namespace quenlark::RestoreBackup
