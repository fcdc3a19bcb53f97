/*
 * Runs one prepared SQLite statement: values are bound, step() moves through the rows, and the
 * column readers take values from the current row. The handle comes from Connection::prepare in
 * one of two ways: with a busy flag it is borrowed from the connection's cache, without one it
 * belongs to this object. The connection must outlive the statement, because errors are read from
 * its handle and the flag lives in its cache.
 */
#include "data/sqlite/Statement.h"

#include "data/sqlite/Connection.h"

#include <common/Exception.h>

#include <sqlite3.h>

namespace Data::Sqlite {

Statement::Statement(Connection& connection, sqlite3_stmt* statement, bool* busy)
    : _connection(&connection), _statement(statement), _busy(busy), _texts(size_t(sqlite3_bind_parameter_count(statement)))
{
}

Statement::Statement(Statement&& other) noexcept
    : _connection(other._connection), _statement(other._statement), _busy(other._busy), _texts(std::move(other._texts))
{
    // Empties the source so that its destructor returns at once; otherwise it would finalize the
    // handle or free the cached entry while this object still uses it.
    other._statement = nullptr;
    other._busy = nullptr;
}

Statement::~Statement()
{
    if (!_statement)
        return;
    if (!_busy) {
        sqlite3_finalize(_statement);
        return;
    }
    // Clearing the bindings matters because the cached handle outlives `_texts`, whose bytes it
    // points to.
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
    *_busy = false;
}

void Statement::fail(int code) const
{
    QString reason = QString::fromUtf8(sqlite3_errmsg(_connection->handle()));
    if (reason.isEmpty())
        reason = QString::fromUtf8(sqlite3_errstr(code));
    throw Common::Exception(reason, QStringLiteral("Data/Sqlite"), QStringLiteral("step()"));
}

Statement& Statement::bind(int index, const QString& value)
{
    return bind(index, value.toUtf8());
}

Statement& Statement::bind(int index, const QByteArray& utf8)
{
    if (index < 1 || size_t(index) > _texts.size())
        fail(SQLITE_RANGE);
    // Shares the bytes (no copy); they stay put until this index is bound again or the
    // statement is reset, which clears the bindings first.
    QByteArray& held = _texts[size_t(index - 1)];
    held = utf8;
    // SQLite counts parameters from 1, so index 1 uses slot 0. A null pointer would bind SQL NULL,
    // so a null array gets a non-null pointer with size 0 and is stored as empty text.
    const int code = sqlite3_bind_text(_statement, index, held.isNull() ? "" : held.constData(), int(held.size()), SQLITE_STATIC);
    if (code != SQLITE_OK)
        fail(code);
    return *this;
}

Statement& Statement::bind(int index, qint64 value)
{
    const int code = sqlite3_bind_int64(_statement, index, value);
    if (code != SQLITE_OK)
        fail(code);
    return *this;
}

Statement& Statement::bind(int index, const std::optional<QString>& value)
{
    return value ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bind(int index, const std::optional<QDateTime>& value)
{
    // An invalid date becomes NULL here, while the plain QDateTime overload stores 0 for it.
    return value && value->isValid() ? bind(index, *value) : bindNull(index);
}

Statement& Statement::bind(int index, const QDateTime& value)
{
    return bind(index, value.isValid() ? value.toSecsSinceEpoch() : qint64(0));
}

Statement& Statement::bindNull(int index)
{
    const int code = sqlite3_bind_null(_statement, index);
    if (code != SQLITE_OK)
        fail(code);
    return *this;
}

bool Statement::step()
{
    const int code = sqlite3_step(_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    // Keep the message before the reset clears it.
    QString reason = QString::fromUtf8(sqlite3_errmsg(_connection->handle()));
    sqlite3_reset(_statement);
    if (reason.isEmpty() || reason == QLatin1String("not an error"))
        reason = QString::fromUtf8(sqlite3_errstr(code));
    throw Common::Exception(reason, QStringLiteral("Data/Sqlite"), QStringLiteral("step()"));
}

void Statement::run()
{
    // Rows are discarded. The reset afterwards is what allows new values to be bound, since SQLite
    // refuses to bind on a statement that has been stepped.
    while (step()) {
    }
    sqlite3_reset(_statement);
}

void Statement::reset()
{
    // Bindings survive this, so a rerun needs to bind only the values that change.
    sqlite3_reset(_statement);
}

bool Statement::isNull(int column) const { return sqlite3_column_type(_statement, column) == SQLITE_NULL; }

qint64 Statement::integer(int column) const { return sqlite3_column_int64(_statement, column); }

QString Statement::text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(_statement, column)) : QString();
}

const char* Statement::rawText(int column) const
{
    // The pointer holds only until the next step or reset.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
    return text ? text : "";
}

int Statement::rawSize(int column) const
{
    return sqlite3_column_bytes(_statement, column);
}

std::optional<QString> Statement::optionalText(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return text(column);
}

QDateTime Statement::date(int column) const
{
    // NULL reads as 0, giving 1970-01-01 00:00 UTC; optionalDate() tells the two apart.
    return QDateTime::fromSecsSinceEpoch(integer(column), Qt::UTC);
}

std::optional<QDateTime> Statement::optionalDate(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return date(column);
}

} // namespace Data::Sqlite
