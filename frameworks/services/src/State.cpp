/*
 * Keeps one JSON object per file and reads it whole for each operation; the writers change their
 * own keys in it and write it back whole. One mutex covers each read-change-write cycle, so merges
 * within the process cannot overwrite each other. Damaged content is treated differently by
 * purpose: load() throws, value() gives an empty value, and apply() and setValue() start from an
 * empty object.
 */
#include "services/State.h"

#include <common/Exception.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSaveFile>

namespace Services {

namespace {
// Shared by all paths and not recursive: the public methods take it, so they must not call one
// another, and the helpers below must not lock it.
QMutex fileMutex;
const QString source = QStringLiteral("Services/State");

Common::Exception failure(const QString& message, const QString& function)
{
    return Common::Exception(message, source, function);
}

// Caller holds the mutex.
QJsonObject readObject(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("cannot read %1: %2").arg(QFileInfo(path).fileName(), file.errorString()), "load");
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Valid JSON with something other than an object at the top, such as an array, is refused as
    // well.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw failure(QStringLiteral("%1 is damaged: %2").arg(QFileInfo(path).fileName(), error.errorString()), "load");
    return document.object();
}

// Caller holds the mutex.
void writeObject(const QString& path, const QJsonObject& object, const char* function)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw failure(QStringLiteral("cannot create the folder for %1").arg(QFileInfo(path).fileName()), function);
    // QSaveFile writes to a temporary file and replaces the old one only in commit(), so a failed
    // write leaves the previous contents in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(QStringLiteral("cannot write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()), function);
    // The return value is not needed here: after a write error commit() returns false.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit())
        throw failure(QStringLiteral("cannot write %1: %2").arg(QFileInfo(path).fileName(), file.errorString()), function);
}

// Each id maps to a pair [value, seen]: "abc": [95, 1000] becomes value 95, seen 1000. Anything
// that is not a pair is skipped without an error.
QHash<QString, State::Entry> entries(const QJsonObject& object)
{
    QHash<QString, State::Entry> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonArray pair = it.value().toArray();
        if (pair.size() == 2)
            result.insert(it.key(), State::Entry{qint64(pair[0].toDouble()), qint64(pair[1].toDouble())});
    }
    return result;
}

// Must keep the pair order that entries() reads. JSON numbers are doubles, which hold whole
// numbers exactly up to 2^53, far above seconds or lengths.
QJsonObject toObject(const QHash<QString, State::Entry>& entries)
{
    QJsonObject object;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        object.insert(it.key(), QJsonArray{double(it.value().value), double(it.value().seen)});
    return object;
}

// A missing key reads as an empty list or map, so a file that holds only the service information
// still loads.
State fromObject(const QJsonObject& object)
{
    State state;
    for (const QJsonValue& id : object.value(QLatin1String("channels")).toArray())
        state.channels.insert(id.toString());
    state.filtered = entries(object.value(QLatin1String("filtered")).toObject());
    state.pending = entries(object.value(QLatin1String("pending")).toObject());
    return state;
}
} // namespace

State State::load(const QString& path)
{
    QMutexLocker lock(&fileMutex);
    return fromObject(readObject(path));
}

void State::apply(const QString& path, const Changes& changes, qint64 now)
{
    QMutexLocker lock(&fileMutex);
    QJsonObject object;
    try {
        object = readObject(path);
    } catch (const Common::Exception&) {
        // A damaged file only costs a few lookups again: start it afresh.
    }
    State state = fromObject(object);
    state.channels.unite(changes.channels);
    // A looked-up id leaves both lists first; its new standing, if any, comes in below.
    for (const QString& id : changes.resolved) {
        // For example, a premiere in `pending` that turns out too short is removed here and added
        // to `filtered` below; without the removal it would stand in both.
        state.filtered.remove(id);
        state.pending.remove(id);
    }
    for (auto it = changes.filtered.begin(); it != changes.filtered.end(); ++it)
        state.filtered.insert(it.key(), it.value());
    for (auto it = changes.pending.begin(); it != changes.pending.end(); ++it)
        state.pending.insert(it.key(), it.value());
    // Runs after the merge, so an entry just refreshed by this run is judged by its new `seen`.
    // With keepSeconds at 5184000 and now at 6000000, a `seen` of 815999 is dropped and 816000
    // stays. Channels carry no time and are not aged.
    for (auto* map : {&state.filtered, &state.pending})
        map->removeIf([now](const auto& it) { return it.value().seen < now - keepSeconds; });

    QJsonArray channels;
    for (const QString& id : std::as_const(state.channels))
        channels.append(id);
    // The three keys are replaced inside the object that was read, not in a new one, so that
    // values stored by setValue() survive.
    object.insert(QStringLiteral("channels"), channels);
    object.insert(QStringLiteral("filtered"), toObject(state.filtered));
    object.insert(QStringLiteral("pending"), toObject(state.pending));
    writeObject(path, object, "apply");
}

void State::setValue(const QString& path, const QString& key, const QJsonValue& value)
{
    QMutexLocker lock(&fileMutex);
    QJsonObject object;
    try {
        object = readObject(path);
    } catch (const Common::Exception&) {
    }
    object.insert(key, value);
    writeObject(path, object, "setValue");
}

// A missing key or a damaged file does not throw; callers convert the empty value and get their
// default, such as 0 or an invalid date.
QJsonValue State::value(const QString& path, const QString& key)
{
    QMutexLocker lock(&fileMutex);
    try {
        return readObject(path).value(key);
    } catch (const Common::Exception&) {
        return {};
    }
}

} // namespace Services
