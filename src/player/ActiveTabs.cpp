/*
 * Keeps a record of ids and title for each open tab and writes the records to a JSON file that can
 * be read back later. An entry is found by the stored address of its tab, which is only compared,
 * so two tabs with the same video stay apart. The record is a copy, only as fresh as the last
 * append or update. Loading and saving report their exceptions instead of passing them on.
 */
#include "player/ActiveTabs.h"
#include "player/TabItem.h"

#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Report.h>
#include <common/YouTube.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSaveFile>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/ActiveTabs");

TabObj record(const TabItem* tab)
{
    return TabObj{tab->videoId, tab->channelId, tab->title};
}

// The ids go into page addresses: a video id of YouTube's form, a channel id of its letters.
bool hasSafeIds(const TabObj& obj)
{
    // An empty channel id passes, as the pattern takes 0 to 64 characters.
    static const QRegularExpression channel(QStringLiteral("^[A-Za-z0-9_-]{0,64}$"));
    return Common::YouTube::isVideoId(obj.videoId) && channel.match(obj.channelId).hasMatch();
}

QList<TabObj> decode(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError)
        throw Common::Exception(QStringLiteral("The open tabs are no JSON: ") + error.errorString());
    if (!document.isArray())
        throw Common::Exception(QStringLiteral("The open tabs are no array."));
    QList<TabObj> objs;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        const auto obj = TabObj::fromJson(array[i].toObject());
        if (!obj)
            throw Common::Exception(QStringLiteral("Open tab %1 is no object of three texts.").arg(i));
        // One bad record rejects the whole file: with ten tabs and a bad id in the third, load
        // returns no tabs at all, and the message names tab 2, counted from 0.
        if (!hasSafeIds(*obj))
            throw Common::Exception(QStringLiteral("Open tab %1 has an id of the wrong form.").arg(i));
        objs.append(*obj);
    }
    return objs;
}

} // namespace

QList<TabObj> ActiveTabs::objs() const
{
    QList<TabObj> result;
    result.reserve(_entries.size());
    for (const Entry& entry : _entries)
        result.append(entry.obj);
    return result;
}

void ActiveTabs::append(const TabItem* tab)
{
    _entries.append({record(tab), tab});
}

void ActiveTabs::remove(const TabItem* tab)
{
    // A tab without an entry changes nothing. Remove a tab before it is destroyed, as a later tab
    // could get the same address.
    _entries.removeIf([tab](const Entry& entry) { return entry.tab == tab; });
}

void ActiveTabs::update(const TabItem* tab)
{
    for (Entry& entry : _entries)
        if (entry.tab == tab)
            entry.obj = record(tab);
}

QList<TabItem*> ActiveTabs::makeTabItems(const QList<TabObj>& objs)
{
    QList<TabItem*> tabs;
    // The caller takes over the new items; no pointer to them is kept here.
    for (const TabObj& obj : objs)
        tabs.append(new TabItem(obj));
    return tabs;
}

QList<TabObj> ActiveTabs::load()
{
    const QString path = Common::FileSystem::tabs();
    if (!QFileInfo::exists(path))
        return {};
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Common::Exception(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
        return decode(file.readAll());
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("load()"));
        return {};
    }
}

void ActiveTabs::save() const
{
    try {
        QJsonArray array;
        for (const Entry& entry : _entries)
            array.append(entry.obj.toJson());
        const QByteArray json = QJsonDocument(array).toJson(QJsonDocument::Compact);

        const QString path = Common::FileSystem::tabs();
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Written beside the old file and renamed over it: a crash leaves one whole file.
        QSaveFile file(path);
        // The calls run in order and stop at the first failure. Without a successful commit
        // QSaveFile drops its temporary file and the old one stays.
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
            throw Common::Exception(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("save()"));
    }
}

void RemovedTabs::append(const TabItem* tab)
{
    // The record is copied now, so it outlasts the tab.
    objs.append(record(tab));
}

} // namespace quenlark
