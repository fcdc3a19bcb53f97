#pragma once

// Shared pieces of the stores; not part of the framework's interface.

#include "data/Database.h"
#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <common/Exception.h>
#include <common/Identifier.h>

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QStringList>
#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>

namespace Data::detail {

// Runs `work` and turns any failure into a Common::Exception that says what failed.
template <class Work>
auto guarded(const char* what, const char* file, const char* function, Work&& work) -> decltype(work())
{
    try {
        return work();
    } catch (const Common::Exception& error) {
        throw Common::Exception(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), error.message()),
                                QLatin1String(file), QLatin1String(function));
    } catch (const std::exception& error) {
        throw Common::Exception(QStringLiteral("%1 failed: %2").arg(QLatin1String(what), QString::fromLocal8Bit(error.what())),
                                QLatin1String(file), QLatin1String(function));
    }
}

// A list of ids as one JSON array, bound as a single parameter and read with json_each(), so
// lists of any length go through one prepared statement.
QByteArray jsonList(const QStringList& values);
QByteArray jsonList(const QSet<QString>& values);

// `%text%` for LIKE ... ESCAPE '\', case-folded, with the wildcards of the text escaped. Empty
// for a blank text: blank texts match nothing.
QString containsPattern(const QString& text);
// The non-blank terms, trimmed, as one JSON array for contains_any(); empty when none is left.
QByteArray searchTerms(const QStringList& terms);

[[noreturn]] void unknownCode(const char* what, int code);

inline const QString& root() { return Common::Identifier::empty; }

// A stored parent: the root stands for "no parent" and for an empty one.
inline QString storedParent(const QString& parent) { return parent.isEmpty() ? root() : parent; }

template <class T, class Read>
QList<T> collect(Sqlite::Statement& statement, Read&& read)
{
    QList<T> result;
    while (statement.step())
        result.append(read(statement));
    return result;
}

// Every row of a SELECT, with a value (or a JSON list) bound as ?1 unless it is null.
template <class T, class Read>
QList<T> queryRows(const QByteArray& sql, Read&& read, const QByteArray& bound = {})
{
    auto connection = Database::connection();
    auto statement = connection->prepare(sql);
    if (!bound.isNull())
        statement.bind(1, bound);
    return collect<T>(statement, read);
}

// The row with this id; `columns` is the store's SELECT up to its "WHERE ".
template <class T, class Read>
std::optional<T> rowById(const QByteArray& columns, const QString& id, Read&& read)
{
    auto connection = Database::connection();
    auto statement = connection->prepare(columns + "id = ?1");
    statement.bind(1, id);
    if (!statement.step())
        return std::nullopt;
    return read(statement);
}

// The rows of these ids, with `tail` (the state condition and the order) after them; none for
// an empty list.
template <class T, class Read>
QList<T> rowsByIds(const QByteArray& columns, const QStringList& ids, const QByteArray& tail, Read&& read)
{
    if (ids.isEmpty())
        return {};
    return queryRows<T>(columns + "id IN (SELECT value FROM json_each(?1)) AND " + tail, read, jsonList(ids));
}

// The condition of a Data::State code, for the stores whose rows have `removed`; `what` names
// the code in the error.
QByteArray stateClause(int code, const char* what);

// Sets `removed` of the rows of these ids in `table` (a store's own table name).
void setRemoved(Sqlite::Connection& connection, const char* table, const QStringList& ids, bool removed);
// Puts the rows of these ids in `table` under the parent `target`.
void setParent(Sqlite::Connection& connection, const char* table, const QStringList& ids, const QString& target);
// Runs the statements in one transaction, each with the ids bound as ?1 (one JSON list);
// nothing for an empty list.
void runForIds(const QStringList& ids, std::initializer_list<const char*> steps);
// Throws unless `target` is the root or a stored category.
void requireCategory(Sqlite::Connection& connection, const QString& target);

// The children of the root: every row whose parent is not an active category.
inline const QByteArray underRoot = "parent NOT IN (SELECT id FROM folders WHERE removed = 0)";

inline QSet<QString> collectIds(Sqlite::Statement& statement)
{
    QSet<QString> result;
    while (statement.step())
        result.insert(statement.text(0));
    return result;
}

} // namespace Data::detail
