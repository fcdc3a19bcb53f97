/*
 * Manages the one open database of the process: its path, its connections and its schema version.
 * A registry behind a mutex holds one connection per thread, opened when that thread first asks
 * and dropped when the thread ends or the database is closed. The expected order is open(),
 * createTables(), then createIndexes(), since the indexes need the tables. A Pin overrides the
 * registry for its own thread by making connection() return a given connection.
 */
#include "data/Database.h"

#include "data/sqlite/Connection.h"
#include "data/sqlite/Statement.h"
#include "data/sqlite/Transaction.h"

#include <common/Exception.h>

#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Data {

namespace {

const QString source = QStringLiteral("Data/Database");

// Ordered migrations: entry i brings the schema from version i to version i + 1. Released
// entries never change; a new version appends one.
const char* const migrations[] = {
    R"sql(
    CREATE TABLE folders (
        id TEXT PRIMARY KEY NOT NULL CHECK (id <> ''),
        parent TEXT NOT NULL,
        title TEXT NOT NULL,
        removed INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE channels (
        id TEXT PRIMARY KEY NOT NULL CHECK (id <> ''),
        parent TEXT NOT NULL,
        title TEXT NOT NULL,
        thumbnail TEXT,
        subscribed INTEGER,
        removed INTEGER NOT NULL DEFAULT 0
    );
    -- Kept in channel and date order: a channel's videos sit together on disk, whatever order
    -- the downloads brought them in.
    CREATE TABLE videos (
        id TEXT NOT NULL UNIQUE CHECK (id <> ''),
        channel_id TEXT NOT NULL,
        title TEXT NOT NULL,
        duration TEXT NOT NULL,
        published INTEGER NOT NULL,
        watched INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (channel_id, published, id)
    ) WITHOUT ROWID;
    CREATE TABLE channel_metadata (
        id TEXT PRIMARY KEY NOT NULL,
        description TEXT NOT NULL
    );
    CREATE TABLE video_metadata (
        id TEXT PRIMARY KEY NOT NULL,
        description TEXT NOT NULL,
        tags TEXT NOT NULL
    );
    )sql",
};

// Doubles as the newest schema version this build knows, so appending a migration raises it by
// itself.
constexpr int migrationCount = int(std::size(migrations));

// IF NOT EXISTS lets this run again on a file that has the indexes. It also means that a changed
// definition under an old name does not reach existing files; it needs a new name or a drop.
const char* const indexes = R"sql(
    CREATE INDEX IF NOT EXISTS folders_parent ON folders (parent);
    CREATE INDEX IF NOT EXISTS channels_parent ON channels (parent);
    -- Holds `watched` although it is always 0, so the grouped count never reads the table.
    CREATE INDEX IF NOT EXISTS videos_unwatched ON videos (channel_id, watched) WHERE watched = 0;
)sql";

// The mutex guards the other three members. While `open` is false the path and the map are empty.
// Connections are shared pointers so that a caller can finish its work with one that has already
// left the map.
struct Registry {
    std::mutex mutex;
    QString path;
    bool open = false;
    std::unordered_map<std::thread::id, std::shared_ptr<Sqlite::Connection>> connections;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Drops the thread's connection when the thread ends, so pool threads that come and go leave
// no open connections behind.
struct ThreadConnection {
    bool used = false;
    ~ThreadConnection()
    {
        if (!used)
            return;
        // Declared outside the locked block, so if this is the last reference the connection
        // closes after the mutex is released.
        std::shared_ptr<Sqlite::Connection> doomed;
        {
            Registry& r = registry();
            std::lock_guard lock(r.mutex);
            auto found = r.connections.find(std::this_thread::get_id());
            if (found != r.connections.end()) {
                doomed = std::move(found->second);
                r.connections.erase(found);
            }
        }
    }
};

// The first call in a thread creates its guard, whose destructor then runs at thread exit. It has
// to come before the thread gets a connection, or that connection would stay in the registry after
// the thread is gone.
void markThread()
{
    static thread_local ThreadConnection guard;
    guard.used = true;
}

// The caller must hold the mutex. The connections are handed over in `doomed` instead of being
// closed here, so the caller can let go of them after unlocking.
void closeAll(Registry& r, std::vector<std::shared_ptr<Sqlite::Connection>>& doomed)
{
    r.open = false;
    r.path.clear();
    for (auto& [thread, connection] : r.connections)
        doomed.push_back(std::move(connection));
    r.connections.clear();
}

// SQLite reports 0 for a file that never had a version set, which makes a new file start at the
// first migration.
int readVersion(Sqlite::Connection& connection)
{
    auto statement = connection.prepare("PRAGMA user_version");
    return statement.step() ? int(statement.integer(0)) : 0;
}

} // namespace

void Database::open(const QString& path)
{
    if (path.isEmpty())
        throw Common::Exception(QStringLiteral("Cannot open the database: no path given"), source, QStringLiteral("open(_:)"));
    // An empty path is refused before this point and leaves the current database open; a later
    // failure leaves none open.
    close();
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        throw Common::Exception(QStringLiteral("Cannot open the database %1: cannot create its folder").arg(path), source, QStringLiteral("open(_:)"));

    Registry& r = registry();
    // Declared before the lock and therefore destroyed after it: what closeAll() puts here closes
    // with the mutex already released.
    std::vector<std::shared_ptr<Sqlite::Connection>> doomed;
    std::lock_guard lock(r.mutex);
    // Set before the file is known to be usable, but other threads cannot see it: the mutex is
    // held until the first connection works or closeAll() has undone this.
    r.path = path;
    r.open = true;
    try {
        // The first connection checks the file and switches it to WAL, unless a newer version
        // wrote it: createTables() refuses that file, which must then be left as it was.
        markThread();
        auto first = std::make_shared<Sqlite::Connection>(path);
        try {
            // With one known migration, files at version 0 or 1 are switched and a file at version
            // 2 is not touched.
            if (readVersion(*first) <= migrationCount)
                first->execute("PRAGMA journal_mode = WAL");
        } catch (const Common::Exception& error) {
            throw Common::Exception(QStringLiteral("Cannot open the database %1: %2").arg(path, error.message()), source,
                                    QStringLiteral("open(_:)"));
        }
        // Filed under the opening thread, so its next connection() call reuses this connection.
        r.connections[std::this_thread::get_id()] = std::move(first);
    } catch (...) {
        closeAll(r, doomed);
        throw;
    }
}

void Database::createTables()
{
    try {
        auto connection = Database::connection();
        const int stored = readVersion(*connection);
        if (stored > migrationCount)
            throw Common::Exception(QStringLiteral("the file has schema version %1, this version of the application knows %2")
                                        .arg(stored)
                                        .arg(migrationCount));
        // Version i is also the index of the next migration: a file at 0 runs entry 0 and becomes
        // 1, and a file at 1 skips the loop. Each step commits its tables and its version number
        // together, so after a failure the file stands at the last completed version and the next
        // call resumes there.
        for (int version = stored; version < migrationCount; ++version) {
            Sqlite::Transaction transaction(*connection);
            connection->execute(migrations[version]);
            connection->execute("PRAGMA user_version = " + QByteArray::number(version + 1));
            transaction.commit();
        }
    } catch (const Common::Exception& error) {
        throw Common::Exception(QStringLiteral("Cannot create the tables: %1").arg(error.message()), source, QStringLiteral("createTables()"));
    }
}

void Database::createIndexes()
{
    try {
        auto connection = Database::connection();
        Sqlite::Transaction transaction(*connection);
        connection->execute(indexes);
        transaction.commit();
    } catch (const Common::Exception& error) {
        throw Common::Exception(QStringLiteral("Cannot create the indexes: %1").arg(error.message()), source, QStringLiteral("createIndexes()"));
    }
}

void Database::close()
{
    std::vector<std::shared_ptr<Sqlite::Connection>> doomed;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        closeAll(r, doomed);
    }
    // Connections still in use elsewhere close when their call ends; the others close here,
    // outside the lock, since the last one folds the log into the file.
    doomed.clear();
}

// Only a snapshot: another thread may close the database right after, so connection() checks again
// for itself.
bool Database::isOpen()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.open;
}

QString Database::path()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return r.path;
}

int Database::currentVersion() { return migrationCount; }

// The version stored in the open file, whereas currentVersion() is the one this build migrates to.
int Database::version()
{
    try {
        // The temporary shared pointer lives until the whole expression is done, which keeps the
        // connection alive during the read.
        return readVersion(*connection());
    } catch (const Common::Exception& error) {
        throw Common::Exception(QStringLiteral("Cannot read the schema version: %1").arg(error.message()), source, QStringLiteral("version()"));
    }
}

namespace {
// The calling thread's pinned connection, null when there is none. It is returned by reference so
// that Pin can replace it.
std::shared_ptr<Sqlite::Connection>& pinned()
{
    static thread_local std::shared_ptr<Sqlite::Connection> connection;
    return connection;
}
} // namespace

// Remembers the earlier pin, so pins can nest: with A and then B pinned, the end of B brings back
// A. A Pin must end on the thread that made it, innermost first, because the slot belongs to the
// thread.
Database::Pin::Pin(std::shared_ptr<Sqlite::Connection> connection) : _previous(std::exchange(pinned(), std::move(connection))) {}

Database::Pin::~Pin()
{
    pinned() = std::move(_previous);
}

std::shared_ptr<Sqlite::Connection> Database::connection()
{
    // A pinned connection is returned without looking at the registry, even if the database has
    // been closed meanwhile.
    if (const auto& connection = pinned())
        return connection;
    markThread();
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (!r.open)
        throw Common::Exception(QStringLiteral("No database is open"), source, QStringLiteral("connection()"));
    // operator[] adds an empty entry for a new thread, which is why a failed open has to erase it
    // again.
    auto& slot = r.connections[std::this_thread::get_id()];
    if (!slot) {
        try {
            slot = std::make_shared<Sqlite::Connection>(r.path);
        } catch (...) {
            r.connections.erase(std::this_thread::get_id());
            throw;
        }
    }
    // Copied before the lock is released, so a close() on another thread cannot destroy the
    // connection under the caller.
    return slot;
}

} // namespace Data
