#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

struct sqlite3_stmt;

namespace Data::Sqlite {

class Connection;

// A borrowed, cached prepared statement. Parameters are 1-based, columns 0-based. The statement
// is reset and its bindings cleared when this object goes away, so the next user starts clean.
class Statement {
public:
    // `busy` is the cache's in-use flag; without one the statement is owned and finalized here.
    Statement(Connection& connection, sqlite3_stmt* statement, bool* busy);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const QByteArray& utf8);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bind(int index, const std::optional<QString>& value);
    Statement& bind(int index, const std::optional<QDateTime>& value);
    Statement& bind(int index, const QDateTime& value); // as seconds since the epoch, UTC
    Statement& bindNull(int index);

    // Steps once: true while a row is ready, false when done. Throws on an error.
    bool step();
    // Steps to the end, for statements that return no rows.
    void run();
    // Reset for another run with new bindings (bindings are kept until rebound).
    void reset();

    bool isNull(int column) const;
    qint64 integer(int column) const;
    bool boolean(int column) const { return integer(column) != 0; }
    QString text(int column) const;
    // The column's UTF-8 bytes, valid until the next step.
    const char* rawText(int column) const;
    int rawSize(int column) const;
    std::optional<QString> optionalText(int column) const;
    QDateTime date(int column) const;
    std::optional<QDateTime> optionalDate(int column) const;

private:
    [[noreturn]] void fail(int code) const;

    Connection* _connection;
    sqlite3_stmt* _statement;
    bool* _busy;
    // The bound texts, kept alive here so SQLite can use them without a copy of its own.
    std::vector<QByteArray> _texts;
};

} // namespace Data::Sqlite
