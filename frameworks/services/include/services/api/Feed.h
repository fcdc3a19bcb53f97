#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace Services::api {

// A channel's public Atom feed: its newest uploads, newest first.
struct Feed {
    struct Entry {
        QString videoId;
        QString title;
        QDateTime published;
    };
    QString channelId;
    QList<Entry> entries;

    // The feed shows at most this many uploads; a full feed may hide older ones.
    static constexpr int capacity = 15;

    // Nothing when the bytes are not a YouTube channel feed; `error` says why.
    static std::optional<Feed> parse(const QByteArray& xml, QString* error = nullptr);
};

// Video and channel ids go into query strings: letters, digits, "-" and "_" only.
bool isSafeId(const QString& id);

} // namespace Services::api
