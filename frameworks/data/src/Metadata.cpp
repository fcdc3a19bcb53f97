/*
 * Stores descriptions for channels, and descriptions with tags for videos, and deletes both by id.
 * Each insert runs one prepared upsert over its list inside a single transaction, so an exception
 * part-way leaves nothing committed. An empty list returns before a connection is opened.
 */
#include "data/Metadata.h"

#include "data/Support.h"

namespace Data {

using namespace detail;

namespace {

const char* const file = "Data/Metadata";
// Tags are kept as one text; the unit separator never occurs in a tag or a search term.
const QString tagSeparator = QStringLiteral("\x1f");

} // namespace

void Metadata::insert(const QList<ChannelMetadata>& metadata) const
{
    guarded("Storing channel metadata", file, "insert(_:)", [&] {
        if (metadata.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        auto statement = connection->prepare("INSERT INTO channel_metadata (id, description) VALUES (?1, ?2) "
                                             "ON CONFLICT (id) DO UPDATE SET description = excluded.description");
        for (const ChannelMetadata& entry : metadata) {
            statement.bind(1, entry.id).bind(2, entry.description);
            statement.run();
        }
        transaction.commit();
    });
}

void Metadata::insert(const QList<VideoMetadata>& metadata) const
{
    guarded("Storing video metadata", file, "insert(_:)", [&] {
        if (metadata.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        auto statement = connection->prepare("INSERT INTO video_metadata (id, description, tags) VALUES (?1, ?2, ?3) "
                                             "ON CONFLICT (id) DO UPDATE SET description = excluded.description, tags = excluded.tags");
        for (const VideoMetadata& entry : metadata) {
            QStringList tags = entry.tags;
            // Works on a copy, as the replacement is done in place. A separator inside a tag would
            // split it in two when the text is taken apart, so it becomes a space: "a\x1fb" and
            // "c" are stored as "a b\x1fc".
            tags.replaceInStrings(tagSeparator, QStringLiteral(" "));
            statement.bind(1, entry.id).bind(2, entry.description).bind(3, tags.join(tagSeparator));
            statement.run();
        }
        transaction.commit();
    });
}

void Metadata::erase(const QStringList& ids) const
{
    guarded("Deleting metadata", file, "delete(_:)", [&] {
        // An id may name a channel or a video. The second statement finds a channel's videos
        // through the videos table, so it must run while those rows still exist; once they are
        // gone, their metadata is no longer reached by channel id.
        runForIds(ids, {
            "DELETE FROM channel_metadata WHERE id IN (SELECT value FROM json_each(?1))",
            "DELETE FROM video_metadata WHERE id IN (SELECT value FROM json_each(?1)) "
            "OR id IN (SELECT id FROM videos WHERE channel_id IN (SELECT value FROM json_each(?1)))",
        });
    });
}

} // namespace Data
