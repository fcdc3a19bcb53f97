/*
 * Reads and writes the rows of the channels table, keeping no state between calls. The reading
 * methods build their SQL from fixed fragments (the column list, a condition and an order), while
 * ids and search texts travel as bound parameters. Public methods do their work inside guarded(),
 * so a failure reaches the caller as a Common::Exception that says which operation failed. Writes
 * that need several rows or statements to change together run in one transaction.
 */
#include "data/Channels.h"

#include "data/Support.h"

namespace Data {

using namespace detail;

namespace {

const char* const file = "Data/Channels";
// The text ends in "WHERE ", so whoever uses it must append a complete condition. The column order
// is the one read() indexes by position; change both together.
const QByteArray columns = "SELECT id, parent, title, thumbnail, subscribed, removed FROM channels WHERE ";

// Thumbnail and subscribed may be NULL in the table and are read as optionals; insert() relies on
// that difference when it merges rows.
Channel read(const Sqlite::Statement& s)
{
    return Channel{s.text(0), s.text(1), s.text(2), s.optionalText(3), s.optionalDate(4), s.boolean(5)};
}

QByteArray stateClause(int code)
{
    return detail::stateClause(code, "channel state");
}

// Gives the ORDER BY text for a sort code, or throws for a code it does not know. The id at the
// end settles equal titles, so the order is the same on each run.
QByteArray orderClause(int code)
{
    switch (code) {
    case Sort::none: return "";
    case Sort::title: return " ORDER BY title COLLATE TITLE, id";
    // "subscribed IS NULL" is 0 for a dated row and 1 for an undated one, so undated channels come
    // last: 100, NULL, 200 is returned as 200, 100, NULL.
    case Sort::date: return " ORDER BY subscribed IS NULL, subscribed DESC, title COLLATE TITLE, id";
    }
    unknownCode("channel sort", code);
}

// The condition for "directly in one of these categories", bound as ?1.
QByteArray inParents(const QStringList& parents)
{
    const QByteArray listed = "parent IN (SELECT value FROM json_each(?1))";
    // The root also takes in channels whose parent is missing or removed, so none of them drops
    // out of sight. For the root and A this gives the channels stored under either, plus those
    // orphans. The parentheses are needed because callers append AND conditions, which bind
    // tighter than OR.
    return parents.contains(root()) ? "(" + listed + " OR " + underRoot + ")" : listed;
}

// Leaving out `list` passes a null array, which makes queryRows() bind nothing; pass one exactly
// when the SQL contains ?1.
QList<Channel> query(const QByteArray& sql, const QByteArray& list = {})
{
    return queryRows<Channel>(sql, read, list);
}

} // namespace

// There is no condition on `removed`, so an archived channel is found too.
std::optional<Channel> Channels::get(const QString& id) const
{
    return guarded("Reading a channel", file, "get(id:)", [&] { return rowById<Channel>(columns, id, read); });
}

QList<Channel> Channels::get(int sort, int state) const
{
    return guarded("Reading the channels", file, "get(sort:state:)",
                   [&] { return query(columns + stateClause(state) + orderClause(sort)); });
}

// The result follows `sort`, not the order of `ids`, and a repeated id yields one row. The clauses
// are built before the empty list is noticed, so an unknown code throws even then.
QList<Channel> Channels::getIds(const QStringList& ids, int sort, int state) const
{
    return guarded("Reading channels by id", file, "get(ids:sort:state:)", [&] {
        return rowsByIds<Channel>(columns, ids, stateClause(state) + orderClause(sort), read);
    });
}

QList<Channel> Channels::get(const QString& parent, int sort, int state) const
{
    return guarded("Reading the channels of a category", file, "get(parent:sort:state:)", [&] {
        // A list of one lets inParents() treat the root the same way here as in getParents().
        const QStringList parents{parent};
        return query(columns + inParents(parents) + " AND " + stateClause(state) + orderClause(sort), jsonList(parents));
    });
}

QList<Channel> Channels::getParents(const QStringList& parents, int sort, int state) const
{
    return guarded("Reading the channels of categories", file, "get(parents:sort:state:)", [&] {
        const QByteArray sql = columns + inParents(parents) + " AND " + stateClause(state) + orderClause(sort);
        return parents.isEmpty() ? QList<Channel>() : query(sql, jsonList(parents));
    });
}

// Archived channels are included.
QSet<QString> Channels::identifiers() const
{
    return guarded("Reading the channel ids", file, "identifiers()", [] {
        auto connection = Database::connection();
        auto statement = connection->prepare("SELECT id FROM channels");
        return collectIds(statement);
    });
}

QList<Channel> Channels::search(const QString& text) const
{
    return guarded("Searching channels", file, "search(_:)", [&] {
        const QString pattern = containsPattern(text);
        if (pattern.isEmpty())
            return QList<Channel>();
        auto connection = Database::connection();
        // Both sides are case-folded, the title by fold() and the pattern by containsPattern().
        // The doubled backslash is C++ escaping; SQL sees a single one.
        auto statement = connection->prepare(columns + "removed = 0 AND fold(title) LIKE ?1 ESCAPE '\\'" + orderClause(Sort::title));
        statement.bind(1, pattern);
        return collect<Channel>(statement, read);
    });
}

QList<Channel> Channels::search(const QString& text, const QStringList& in) const
{
    return guarded("Searching channels", file, "search(_:in:)", [&] {
        const QString pattern = containsPattern(text);
        if (pattern.isEmpty() || in.isEmpty())
            return QList<Channel>();
        auto connection = Database::connection();
        // inParents() claims ?1 for the category list, so the pattern has to be ?2.
        auto statement = connection->prepare(columns + inParents(in) + " AND removed = 0 AND fold(title) LIKE ?2 ESCAPE '\\'" + orderClause(Sort::title));
        statement.bind(1, jsonList(in));
        statement.bind(2, pattern);
        return collect<Channel>(statement, read);
    });
}

// Archived channels match as well, unlike in search(). One matching term is enough.
QSet<QString> Channels::searchTitle(const QStringList& str) const
{
    return guarded("Searching channel titles", file, "searchTitle(str:)", [&] {
        const QByteArray terms = searchTerms(str);
        if (terms.isEmpty())
            return QSet<QString>();
        auto connection = Database::connection();
        auto statement = connection->prepare("SELECT id FROM channels WHERE contains_any(title, ?1)");
        statement.bind(1, terms);
        return collectIds(statement);
    });
}

QSet<QString> Channels::searchDescription(const QStringList& str) const
{
    return guarded("Searching channel descriptions", file, "searchDescription(str:)", [&] {
        const QByteArray terms = searchTerms(str);
        if (terms.isEmpty())
            return QSet<QString>();
        auto connection = Database::connection();
        // The join drops descriptions whose channel is no longer stored, so the ids returned
        // belong to existing channels.
        auto statement = connection->prepare(
            "SELECT m.id FROM channel_metadata m JOIN channels c ON c.id = m.id WHERE contains_any(m.description, ?1)");
        statement.bind(1, terms);
        return collectIds(statement);
    });
}

// Adds new channels and refreshes known ones, all or none. For a known id the stored parent and
// removed flag stay as they are, so storing a channel again neither moves nor restores it.
void Channels::insert(const QList<Channel>& channels) const
{
    guarded("Storing channels", file, "insert(_:)", [&] {
        if (channels.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        // coalesce() keeps the stored value when the incoming one is NULL: a stored thumbnail "a"
        // survives an insert without a thumbnail, while "b" replaces it. The title is overwritten
        // regardless.
        auto statement = connection->prepare(
            "INSERT INTO channels (id, parent, title, thumbnail, subscribed, removed) VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
            "ON CONFLICT (id) DO UPDATE SET title = excluded.title, "
            "thumbnail = coalesce(excluded.thumbnail, thumbnail), subscribed = coalesce(excluded.subscribed, subscribed)");
        for (const Channel& channel : channels) {
            // Bindings last until rebound, so all six are set for each channel; skipping an absent
            // value would store the previous channel's.
            statement.bind(1, channel.id).bind(2, storedParent(channel.parent)).bind(3, channel.title);
            statement.bind(4, channel.thumbnail).bind(5, channel.subscribed).bind(6, channel.removed);
            statement.run();
        }
        transaction.commit();
    });
}

void Channels::erase(const QStringList& ids) const
{
    guarded("Deleting channels", file, "delete(_:)", [&] {
        // The order matters: the metadata of the videos is found through the videos table, so it
        // must go before the videos do. With the first two swapped, the subquery would find
        // nothing and the metadata would stay behind.
        runForIds(ids, {
            "DELETE FROM video_metadata WHERE id IN (SELECT id FROM videos WHERE channel_id IN (SELECT value FROM json_each(?1)))",
            "DELETE FROM videos WHERE channel_id IN (SELECT value FROM json_each(?1))",
            "DELETE FROM channel_metadata WHERE id IN (SELECT value FROM json_each(?1))",
            "DELETE FROM channels WHERE id IN (SELECT value FROM json_each(?1))",
        });
    });
}

// Only flips the flag; the channel's videos and metadata stay stored, which is what makes
// restoring possible.
void Channels::remove(const QStringList& ids, bool removed) const
{
    guarded(removed ? "Archiving channels" : "Restoring channels", file, "remove(_:_:)", [&] {
        if (ids.isEmpty())
            return;
        auto connection = Database::connection();
        setRemoved(*connection, "channels", ids, removed);
    });
}

void Channels::remove(const QString& id, bool removed) const
{
    remove(QStringList{id}, removed);
}

void Channels::move(const QStringList& ids, const QString& target) const
{
    guarded("Moving channels", file, "move(_:_:)", [&] {
        if (ids.isEmpty())
            return;
        auto connection = Database::connection();
        // The check and the update share one write transaction, so the target category cannot be
        // deleted between them. If requireCategory() throws, commit() is not reached and nothing
        // moves.
        Sqlite::Transaction transaction(*connection);
        requireCategory(*connection, target);
        setParent(*connection, "channels", ids, target);
        transaction.commit();
    });
}

} // namespace Data
