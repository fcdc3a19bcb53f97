/*
 * Turns a YouTube channel's Atom feed into a Feed in one forward pass over the XML. The outer loop
 * looks at start elements: the first must be the Atom root, later ones give the channel id or open
 * an entry, which an inner loop reads to its end. isSafeId then decides whether the entry is kept,
 * and the JSON parsers in Parse.cpp use the same check.
 */
#include "services/api/Feed.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

namespace Services::api {

namespace {
const QString atom = QStringLiteral("http://www.w3.org/2005/Atom");
const QString yt = QStringLiteral("http://www.youtube.com/xml/schemas/2015");
} // namespace

bool isSafeId(const QString& id)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return safe.match(id).hasMatch();
}

std::optional<Feed> Feed::parse(const QByteArray& xml, QString* error)
{
    QXmlStreamReader reader(xml);
    Feed feed;
    bool root = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (!root) {
            if (reader.name() != QLatin1String("feed") || reader.namespaceUri() != atom) {
                if (error)
                    *error = QStringLiteral("not an Atom feed");
                return std::nullopt;
            }
            root = true;
            continue;
        }
        if (reader.namespaceUri() == yt && reader.name() == QLatin1String("channelId")) {
            // The inner loop skips this element inside an entry, so the value comes from outside
            // the entries; if it occurs more than once, the last one stays.
            feed.channelId = reader.readElementText();
            continue;
        }
        if (reader.namespaceUri() != atom || reader.name() != QLatin1String("entry")) {
            if (reader.namespaceUri() == atom && reader.name() != QLatin1String("feed"))
                reader.skipCurrentElement();
            continue;
        }
        Entry entry;
        // This ends at the entry's own end tag only because each branch consumes its child
        // completely; a child left half read would end the loop early and lose the fields after
        // it.
        while (reader.readNextStartElement()) {
            if (reader.namespaceUri() == yt && reader.name() == QLatin1String("videoId"))
                entry.videoId = reader.readElementText().trimmed();
            else if (reader.namespaceUri() == atom && reader.name() == QLatin1String("title"))
                entry.title = reader.readElementText();
            else if (reader.namespaceUri() == atom && reader.name() == QLatin1String("published"))
                entry.published = QDateTime::fromString(reader.readElementText().trimmed(), Qt::ISODate);
            else
                reader.skipCurrentElement();
        }
        // An entry without a usable id cannot be looked up; the rest of the feed still counts.
        if (isSafeId(entry.videoId))
            feed.entries.append(entry);
    }
    // Broken or truncated XML discards the entries already gathered. Without a root the text is
    // "empty feed", even if the reader has an error of its own.
    if (reader.hasError() || !root) {
        if (error)
            *error = root ? reader.errorString() : QStringLiteral("empty feed");
        return std::nullopt;
    }
    return feed;
}

} // namespace Services::api
