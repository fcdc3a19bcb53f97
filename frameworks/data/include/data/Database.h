#pragma once

#include <QString>
#include <memory>

namespace Data {

namespace Sqlite {
class Connection;
}

// The signed-in user's database. One file; every thread that touches it gets a connection of its
// own (WAL), so background writes never block reads on the main thread. All calls throw
// Common::Exception.
class Database {
public:
    // Opens the file at `path`, creating it and its folder when needed, and switches it to WAL.
    // A file of a newer schema version is not written to. An open database is closed first.
    static void open(const QString& path);
    // Brings the tables to the current schema version, running the pending migrations in order.
    static void createTables();
    static void createIndexes();
    // Closes every connection; calls still running finish on their own connection first.
    static void close();

    static bool isOpen();
    static QString path();
    // The schema version this build writes.
    static int currentVersion();
    // The stored schema version of the open database.
    static int version();

    // The calling thread's connection to the open database; throws when none is open.
    static std::shared_ptr<Sqlite::Connection> connection();

    // While it lives, connection() on this thread returns `connection`, also after a close or
    // the open of another file: the calls of one transaction stay on the connection that holds
    // it instead of reaching another user's database.
    class Pin {
    public:
        explicit Pin(std::shared_ptr<Sqlite::Connection> connection);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        std::shared_ptr<Sqlite::Connection> _previous;
    };
};

} // namespace Data
