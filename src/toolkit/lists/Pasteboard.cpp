/*
 * Turns a list of pasteboard items into one QMimeData and back. Writing stores the items in a
 * versioned binary container and repeats their strings as plain formats; reading uses only the
 * container. DraggingInfo decodes the items once, when it is built.
 */
#include "toolkit/lists/Pasteboard.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace quenlark {

std::optional<QString> PasteboardItem::stringForType(const QString& type) const
{
    auto it = _strings.constFind(type);
    if (it == _strings.constEnd())
        return std::nullopt;
    return *it;
}

namespace Pasteboard {

namespace {
// Written first in the container; items() returns an empty list for a payload with another number.
constexpr quint32 formatVersion = 1;
}

// The caller owns the result until it passes it on, as startDrag does to QDrag.
QMimeData* mimeData(const QList<PasteboardItem>& items)
{
    auto* data = new QMimeData;
    QByteArray encoded;
    {
        QDataStream out(&encoded, QIODevice::WriteOnly);
        out << formatVersion << quint32(items.size());
        for (const PasteboardItem& item : items) {
            const QStringList types = item.types();
            out << quint32(types.size());
            for (const QString& type : types)
                out << type << item.stringForType(type).value_or(QString());
        }
    }
    data->setData(QString::fromLatin1(itemsFormat), encoded);

    // Two items with "a" and "b" for one type give that format the text "a", a line break, then
    // "b". An item without the type adds no line.
    QMap<QString, QStringList> byType;
    for (const PasteboardItem& item : items)
        for (const QString& type : item.types())
            byType[type].append(item.stringForType(type).value_or(QString()));
    for (auto it = byType.cbegin(); it != byType.cend(); ++it)
        data->setData(it.key(), it.value().join(QLatin1Char('\n')).toUtf8());
    return data;
}

QList<PasteboardItem> items(const QMimeData* mimeData)
{
    QList<PasteboardItem> result;
    if (!mimeData)
        return result;
    const QByteArray encoded = mimeData->data(QString::fromLatin1(itemsFormat));
    if (encoded.isEmpty())
        return result;
    QDataStream in(encoded);
    quint32 version = 0;
    quint32 count = 0;
    in >> version >> count;
    if (version != formatVersion)
        return result;
    // The count comes from the payload itself, so the stream status also ends the loop as soon as
    // the data runs out.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        quint32 typeCount = 0;
        in >> typeCount;
        PasteboardItem item;
        for (quint32 t = 0; t < typeCount && in.status() == QDataStream::Ok; ++t) {
            QString type;
            QString string;
            in >> type >> string;
            item.setString(string, type);
        }
        if (in.status() != QDataStream::Ok)
            break; // a truncated or foreign payload: keep what was read whole
        result.append(item);
    }
    return result;
}

bool hasAnyType(const QMimeData* mimeData, const QStringList& types)
{
    if (!mimeData)
        return false;
    for (const QString& type : types)
        if (mimeData->hasFormat(type))
            return true;
    return false;
}

} // namespace Pasteboard

// The mime data is kept as a plain pointer and must outlive this object; the decoded items are its
// own.
DraggingInfo::DraggingInfo(const QMimeData* mimeData, QPoint location, QObject* source,
                           unsigned sourceOperationMask)
    : _mimeData(mimeData)
    , _items(Pasteboard::items(mimeData))
    , _location(location)
    , _source(source)
    , _mask(sourceOperationMask)
{
}

} // namespace quenlark
