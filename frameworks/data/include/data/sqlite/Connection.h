#pragma once

#include <QByteArray>
#include <map>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace Data::Sqlite {

class Statement;

// One SQLite connection, used by one thread at a time. Prepared statements are kept per
// connection and reused: prepare() hands out the cached statement for the same SQL text.
class Connection {
public:
    // Opens (and creates) the file; throws Common::Exception naming the path on failure.
    explicit Connection(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // A statement for `sql`, prepared once per connection and reused; while the cached one is in
    // use a second, one-off statement is made. Only bound parameters carry values.
    Statement prepare(const QByteArray& sql);
    // Runs one or more statements without parameters (schema, pragmas, transaction control).
    void execute(const QByteArray& sql);

    int changes() const;
    qint64 lastInsertRowId() const;
    bool inTransaction() const;
    QString path() const { return _path; }
    sqlite3* handle() const { return _db; }

private:
    sqlite3* _db = nullptr;
    QString _path;
    struct Cached {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    // Node-based, so a statement's in-use flag stays put while others are added.
    std::map<QByteArray, Cached> _statements;
};

} // namespace Data::Sqlite
