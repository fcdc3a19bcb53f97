/*
 * Builds YouTube page addresses from ids and reads video ids back out of addresses. The builders
 * percent-encode what they are given and share page() for scheme and host. videoID() goes the
 * other way: it picks a candidate by host and path shape and lets isVideoId() decide.
 */
#include "common/YouTube.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace Common {

namespace {
QUrl page(const QString& path)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(QStringLiteral("www.youtube.com"));
    // Tolerant mode keeps the escapes made by segment(): "a/b" arrives as "a%2Fb" and stays one
    // segment.
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

// One path segment; an id can never add segments or a query of its own.
QString segment(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

bool isYouTubeHost(const QString& host)
{
    static const QStringList hosts = {QStringLiteral("youtube.com"), QStringLiteral("www.youtube.com"),
                                      QStringLiteral("m.youtube.com"), QStringLiteral("music.youtube.com"),
                                      QStringLiteral("youtube-nocookie.com"), QStringLiteral("www.youtube-nocookie.com")};
    return hosts.contains(host);
}
} // namespace

QUrl YouTube::videoURL(const QString& id)
{
    QUrl url = page(QStringLiteral("/watch"));
    QUrlQuery query;
    // Encoded beforehand because "&" would otherwise end the value: "a&b" becomes v=a%26b.
    query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(QUrl::toPercentEncoding(id)));
    url.setQuery(query);
    return url;
}

QString YouTube::videoURLString(const QString& id)
{
    return videoURL(id).toString(QUrl::FullyEncoded);
}

QUrl YouTube::videoURL(const QString& id, const QString& seconds)
{
    QUrl url = videoURL(id);
    // Starts from the existing query, so "v" is kept and "t" is added after it.
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("t"), QString::fromLatin1(QUrl::toPercentEncoding(seconds)));
    url.setQuery(query);
    return url;
}

QUrl YouTube::channelURL(const QString& id)
{
    return page(QStringLiteral("/channel/") + segment(id));
}

bool YouTube::isVideoId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{11}$"));
    return pattern.match(text).hasMatch();
}

std::optional<QString> YouTube::videoID(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return std::nullopt;
    const QString host = url.host().toLower();
    // Skipping empty parts tolerates doubled and trailing slashes: "/shorts/abcdefghijk/" gives
    // two parts, and the second is the candidate.
    const QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);

    QString id;
    if (host == QLatin1String("youtu.be") || host == QLatin1String("www.youtu.be")) {
        if (parts.size() == 1)
            id = parts.first();
    } else if (isYouTubeHost(host)) {
        if (parts.size() == 1 && parts.first() == QLatin1String("watch")) {
            id = params(url).value(QStringLiteral("v"));
        } else if (parts.size() == 2) {
            static const QStringList prefixes = {QStringLiteral("embed"), QStringLiteral("shorts"), QStringLiteral("live")};
            if (prefixes.contains(parts.first()))
                id = parts.at(1);
        }
    }
    // An address that fits no known shape leaves the id empty, which fails here too.
    if (!isVideoId(id))
        return std::nullopt;
    return id;
}

QMap<QString, QString> params(const QUrl& url)
{
    QMap<QString, QString> result;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    // insert() overwrites, so the last of several equal names wins: "v=a&v=b" gives "b".
    for (const auto& item : items)
        result.insert(item.first, item.second);
    return result;
}

} // namespace Common
