#pragma once

#include <QDateTime>
#include <QHash>
#include <QJsonValue>
#include <QSet>
#include <QString>

namespace Services {

// What the video runs of one user remember between them, in a small JSON file of the user's
// folder. Without it every run would spend quota again on the same videos: the ones the
// duration filter leaves out, live streams and premieres that have no length yet, ids YouTube
// does not show, and it could not tell a new channel from one with many new uploads.
struct State {
    struct Entry {
        qint64 value = 0; // filtered: the length in seconds; pending: when it was last looked up
        qint64 seen = 0;  // when a feed or playlist last showed it (seconds since 1970)
    };
    QSet<QString> channels;          // channels whose uploads were read completely once
    QHash<QString, Entry> filtered;  // left out by the duration filter
    QHash<QString, Entry> pending;   // live, upcoming or not shown: looked up again later

    // Entries that no feed or playlist showed for this long are forgotten.
    static constexpr qint64 keepSeconds = 60 * 86400;

    // An empty state when the file does not exist; throws Common::Exception when it cannot be
    // read or makes no sense.
    static State load(const QString& path);

    // What one run learnt, merged into the file under a process-wide lock so that two runs side
    // by side lose nothing.
    struct Changes {
        QSet<QString> channels;
        QHash<QString, Entry> filtered;
        QHash<QString, Entry> pending;
        QSet<QString> resolved; // looked up: leaves both lists before the entries above apply
    };
    static void apply(const QString& path, const Changes& changes, qint64 now);

    // Another value of the file (the service information); throws Common::Exception on failure.
    static void setValue(const QString& path, const QString& key, const QJsonValue& value);
    static QJsonValue value(const QString& path, const QString& key);
};

} // namespace Services
