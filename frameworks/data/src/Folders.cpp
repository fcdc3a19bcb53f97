/*
 * Reads and writes the rows of the folders table, with the body of each public method run inside
 * guarded. Reads join the column list, a state condition and an order clause into one statement
 * and turn each row into a Folder. The writes that take a parent, insert and move, run in a
 * transaction and search the ancestors for a loop before they commit, so an exception leaves the
 * commit unreached. The root has no row of its own and appears only as a parent, which is why its
 * id is handled apart.
 */
#include "data/Folders.h"

#include "data/Support.h"

#include <common/Report.h>

namespace Data {

using namespace detail;

namespace {

const char* const file = "Data/Folders";
// The column order is the one read relies on by index. The text ends in WHERE, so a condition must
// follow; that is why even the state "all" yields one.
const QByteArray columns = "SELECT id, parent, title, removed FROM folders WHERE ";
// Whether ?1 is ?2 or one of its ancestors.
const QByteArray aboveOrSelf =
    "WITH RECURSIVE up(id) AS (SELECT ?2 UNION SELECT f.parent FROM folders f JOIN up ON f.id = up.id) "
    "SELECT 1 FROM up WHERE id IN (SELECT value FROM json_each(?1)) LIMIT 1";

Folder read(const Sqlite::Statement& s)
{
    return Folder{s.text(0), s.text(1), s.text(2), s.boolean(3)};
}

QByteArray stateClause(int code)
{
    // The qualified name is needed: a plain stateClause would find only the one-argument function
    // of this namespace.
    return detail::stateClause(code, "category state");
}

QByteArray orderClause(int code)
{
    switch (code) {
    case Sort::none: return "";
    case Sort::title: return " ORDER BY title COLLATE TITLE, id";
    // Row order stands for date here. The upsert in insert updates a known category in place, so
    // storing it again does not change its position.
    case Sort::date: return " ORDER BY rowid";
    }
    unknownCode("category sort", code);
}

QList<Folder> query(const QByteArray& sql, const QByteArray& bound = {})
{
    return queryRows<Folder>(sql, read, bound);
}

// The walk starts at id itself, so an id contained in ids counts as a match. UNION drops repeated
// rows, which ends the recursion even on a loop. With b inside a, the ids {a} and id b walk b, a
// and match; {b} and a do not.
bool isAboveOrSelf(Sqlite::Connection& connection, const QStringList& ids, const QString& id)
{
    auto statement = connection.prepare(aboveOrSelf);
    statement.bind(1, jsonList(ids)).bind(2, id);
    return statement.step();
}

} // namespace

std::optional<Folder> Folders::get(const QString& id) const
{
    return guarded("Reading a category", file, "get(id:)", [&] { return rowById<Folder>(columns, id, read); });
}

QList<Folder> Folders::get(int sort, int state) const
{
    return guarded("Reading the categories", file, "get(sort:state:)",
                   [&] { return query(columns + stateClause(state) + orderClause(sort)); });
}

QList<Folder> Folders::getIds(const QStringList& ids, int sort, int state) const
{
    return guarded("Reading categories by id", file, "get(ids:sort:state:)", [&] {
        return rowsByIds<Folder>(columns, ids, stateClause(state) + orderClause(sort), read);
    });
}

QList<Folder> Folders::get(const QString& parent, int sort, int state) const
{
    return guarded("Reading the categories of a category", file, "get(parent:sort:state:)", [&] {
        if (parent == root())
            return query(columns + underRoot + " AND " + stateClause(state) + orderClause(sort));
        return query(columns + "parent = ?1 AND " + stateClause(state) + orderClause(sort), parent.toUtf8());
    });
}

QList<Folder> Folders::search(const QString& text) const
{
    return guarded("Searching categories", file, "search(_:)", [&] {
        const QString pattern = containsPattern(text);
        // Blank text finds nothing, rather than listing every category.
        if (pattern.isEmpty())
            return QList<Folder>();
        return query(columns + "removed = 0 AND fold(title) LIKE ?1 ESCAPE '\\'" + orderClause(Sort::title), pattern.toUtf8());
    });
}

void Folders::insert(const QList<Folder>& folders) const
{
    guarded("Storing categories", file, "insert(_:)", [&] {
        if (folders.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        // A known id has its removed flag overwritten too, so storing an archived category with
        // removed false restores it.
        auto statement = connection->prepare(
            "INSERT INTO folders (id, parent, title, removed) VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (id) DO UPDATE SET parent = excluded.parent, title = excluded.title, removed = excluded.removed");
        for (const Folder& folder : folders) {
            if (folder.id == root())
                throw Common::Exception(QStringLiteral("the root cannot be stored as a category"));
            statement.bind(1, folder.id).bind(2, storedParent(folder.parent)).bind(3, folder.title).bind(4, folder.removed);
            statement.run();
        }
        // Checked once all are stored, since a list may hold a category before its parent.
        for (const Folder& folder : folders) {
            // The walk begins at the parent, since beginning at the category would always match.
            // For a inside b and b inside a, the walk for a goes b, a and throws, and none of the
            // list is committed.
            if (isAboveOrSelf(*connection, {folder.id}, storedParent(folder.parent)))
                throw Common::Exception(QStringLiteral("the category %1 would be inside itself").arg(folder.id));
        }
        transaction.commit();
    });
}

void Folders::remove(const QStringList& ids, bool removed) const
{
    guarded(removed ? "Archiving categories" : "Restoring categories", file, "remove(_:_:)", [&] {
        if (ids.isEmpty())
            return;
        // The root is no row, so it is never archived.
        auto connection = Database::connection();
        // Only the flag changes, so a restored category still has its old parent; categories
        // inside it are not touched.
        setRemoved(*connection, "folders", ids, removed);
    });
}

void Folders::remove(const QString& id, bool removed) const
{
    remove(QStringList{id}, removed);
}

void Folders::move(const QStringList& ids, const QString& target) const
{
    guarded("Moving categories", file, "move(_:_:)", [&] {
        QStringList moved = ids;
        moved.removeAll(root());
        if (moved.isEmpty())
            return;
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        requireCategory(*connection, target);
        // The root lies below nothing and needs no search. Elsewhere one unfit id rejects the
        // whole move, including a target that is itself among the moved ids.
        if (target != root() && isAboveOrSelf(*connection, moved, target))
            throw Common::Exception(QStringLiteral("a category cannot move into itself or below itself"));
        setParent(*connection, "folders", moved, target);
        transaction.commit();
    });
}

void Folders::rename(const QString& id, const QString& title) const
{
    guarded("Renaming a category", file, "rename(_:_:)", [&] {
        auto connection = Database::connection();
        connection->prepare("UPDATE folders SET title = ?2 WHERE id = ?1").bind(1, id).bind(2, title).run();
    });
}

bool Folders::hasSubFolder() const
{
    // Failures are reported here and not passed on, so false can also mean that the query failed.
    // A category directly under the root does not count, because its parent has no row.
    try {
        return guarded("Looking for sub-categories", file, "hasSubFolder()", [] {
            auto connection = Database::connection();
            auto statement = connection->prepare(
                "SELECT EXISTS (SELECT 1 FROM folders WHERE removed = 0 AND parent IN (SELECT id FROM folders WHERE removed = 0))");
            return statement.step() && statement.boolean(0);
        });
    } catch (const Common::Exception& error) {
        Common::report(error, QLatin1String(file), QStringLiteral("hasSubFolder()"));
        return false;
    }
}

} // namespace Data
