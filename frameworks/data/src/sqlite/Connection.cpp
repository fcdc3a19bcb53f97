#include "data/sqlite/Connection.h"

#include "data/sqlite/Statement.h"

#include <common/Exception.h>

#include <QFile>
#include <QThreadPool>
#include <QJsonArray>
#include <QJsonDocument>
#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <sqlite3.h>

namespace Data::Sqlite {

namespace {

const QString source = QStringLiteral("Data/Sqlite");

// Unicode case folding for searches; SQLite's own LIKE folds ASCII only.
void fold(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[0]));
    const int size = sqlite3_value_bytes(values[0]);
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) {
        // LIKE folds ASCII itself, so plain ASCII needs no copy.
        sqlite3_result_value(context, values[0]);
        return;
    }
    const QByteArray folded = QString::fromUtf8(text, size).toCaseFolded().toUtf8();
    sqlite3_result_text(context, folded.constData(), int(folded.size()), SQLITE_TRANSIENT);
}

// The text in case-folded UTF-8; ASCII goes through `buffer` without a conversion.
std::string_view folded(const char* text, int size, std::string& buffer, QByteArray& wide)
{
    bool ascii = true;
    for (int i = 0; i < size && ascii; ++i)
        ascii = static_cast<unsigned char>(text[i]) < 0x80;
    if (!ascii) {
        wide = QString::fromUtf8(text, size).toCaseFolded().toUtf8();
        return std::string_view(wide.constData(), size_t(wide.size()));
    }
    buffer.resize(size_t(size));
    for (int i = 0; i < size; ++i) {
        const char c = text[i];
        buffer[size_t(i)] = (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
    }
    return buffer;
}

// contains_any(text, terms): whether the text holds any of the terms (a JSON array of texts),
// ignoring case. Plain substring search, so no character of a term is a wildcard. The terms are
// parsed once per statement run.
void containsAny(sqlite3_context* context, int, sqlite3_value** values)
{
    using Terms = std::vector<QByteArray>;
    auto* terms = static_cast<Terms*>(sqlite3_get_auxdata(context, 1));
    std::unique_ptr<Terms> parsed;
    if (!terms) {
        parsed = std::make_unique<Terms>();
        const QByteArray json(reinterpret_cast<const char*>(sqlite3_value_text(values[1])), sqlite3_value_bytes(values[1]));
        for (const QJsonValue term : QJsonDocument::fromJson(json).array()) {
            QByteArray text = term.toString().toCaseFolded().toUtf8();
            if (!text.isEmpty())
                parsed->push_back(std::move(text));
        }
        terms = parsed.get();
    }
    bool found = false;
    if (sqlite3_value_type(values[0]) != SQLITE_NULL && !terms->empty()) {
        thread_local std::string buffer;
        QByteArray wide;
        const std::string_view text = folded(reinterpret_cast<const char*>(sqlite3_value_text(values[0])), sqlite3_value_bytes(values[0]), buffer, wide);
        for (const QByteArray& term : *terms) {
            if (text.find(std::string_view(term.constData(), size_t(term.size()))) != std::string_view::npos) {
                found = true;
                break;
            }
        }
    }
    sqlite3_result_int(context, found);
    if (parsed)
        sqlite3_set_auxdata(context, 1, parsed.release(), [](void* data) { delete static_cast<Terms*>(data); });
}

// Beyond ASCII, titles compare without accents and case ("Äpfel" sorts among the a's).
QString titleKey(const char* text, int size)
{
    QString key = QString::fromUtf8(text, size).normalized(QString::NormalizationForm_D);
    key.removeIf([](QChar c) { return c.category() == QChar::Mark_NonSpacing; });
    return key.toCaseFolded();
}

// Title order: case-insensitive, with a byte-wise pass for the common ASCII case.
int compareTitles(void*, int leftSize, const void* left, int rightSize, const void* right)
{
    const auto* a = static_cast<const unsigned char*>(left);
    const auto* b = static_cast<const unsigned char*>(right);
    const int common = std::min(leftSize, rightSize);
    for (int i = 0; i < common; ++i) {
        if (a[i] >= 0x80 || b[i] >= 0x80) {
            const auto* l = reinterpret_cast<const char*>(a);
            const auto* r = reinterpret_cast<const char*>(b);
            const int order = titleKey(l, leftSize).compare(titleKey(r, rightSize));
            if (order != 0)
                return order;
            const int exact = std::memcmp(a, b, size_t(common));
            return exact != 0 ? exact : leftSize - rightSize;
        }
        const int x = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int y = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (x != y)
            return x - y;
    }
    // Equal but for case: the shorter first, then a fixed order of the cases.
    if (leftSize != rightSize)
        return leftSize - rightSize;
    return std::memcmp(a, b, size_t(common));
}

// What SQLite's own automatic checkpoint waits for, in pages of the log.
constexpr int checkpointPages = 1000;
// A checkpoint is asked for and not started yet: the one queued will take the new pages too.
std::atomic<bool> queued = false;

// Folds the log back into the file on a pool thread, over a connection of its own. SQLite would
// do it inside the commit that filled the log, so a bulk marking on the main thread would also
// pay for copying each page it changed a second time. A passive checkpoint never waits for a
// lock.
int checkpointLater(void*, sqlite3* db, const char* name, int pages)
{
    if (pages < checkpointPages || queued.exchange(true))
        return SQLITE_OK;
    const QByteArray file(sqlite3_db_filename(db, name));
    QThreadPool::globalInstance()->start([file] {
        queued = false;
        sqlite3* own = nullptr;
        // A fresh connection learns that the file is in WAL mode on its first read only.
        if (sqlite3_open_v2(file.constData(), &own, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK
            && sqlite3_exec(own, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
            // The committing connection can still hold the snapshot it wrote from for a moment,
            // which keeps the new pages out of reach; a few tries get past it.
            for (int attempt = 0; attempt < 50; ++attempt) {
                int log = 0;
                int folded = 0;
                const int code = sqlite3_wal_checkpoint_v2(own, nullptr, SQLITE_CHECKPOINT_PASSIVE, &log, &folded);
                if (code != SQLITE_OK && code != SQLITE_BUSY)
                    break;
                if (code == SQLITE_OK && folded >= log)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        sqlite3_close_v2(own);
    });
    return SQLITE_OK;
}

} // namespace

Connection::Connection(const QString& path) : _path(path)
{
    const QByteArray file = QFile::encodeName(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int code = sqlite3_open_v2(file.constData(), &_db, flags, nullptr);
    if (code != SQLITE_OK) {
        const QString reason = _db ? QString::fromUtf8(sqlite3_errmsg(_db)) : QString::fromUtf8(sqlite3_errstr(code));
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw Common::Exception(QStringLiteral("Cannot open the database %1: %2").arg(path, reason), source, QStringLiteral("open(_:)"));
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_busy_timeout(_db, 10000);
    sqlite3_wal_hook(_db, checkpointLater, nullptr);
    sqlite3_create_function_v2(_db, "fold", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, fold, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(_db, "contains_any", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, containsAny, nullptr,
                               nullptr, nullptr);
    sqlite3_create_collation_v2(_db, "TITLE", SQLITE_UTF8, nullptr, compareTitles, nullptr);
    try {
        // A file that is not a database fails here, on the first read. The journal mode is left
        // alone: switching to WAL writes to the file, which is Database's call.
        execute("PRAGMA foreign_keys = ON; PRAGMA synchronous = NORMAL; PRAGMA cache_size = -16384;"
                "PRAGMA temp_store = MEMORY; SELECT count(*) FROM sqlite_master;");
    } catch (const Common::Exception& error) {
        sqlite3_close_v2(_db);
        _db = nullptr;
        throw Common::Exception(QStringLiteral("Cannot open the database %1: %2").arg(path, error.message()), source, QStringLiteral("open(_:)"));
    }
}

Connection::~Connection()
{
    for (const auto& [sql, cached] : _statements)
        sqlite3_finalize(cached.statement);
    if (_db)
        sqlite3_close_v2(_db);
}

Statement Connection::prepare(const QByteArray& sql)
{
    auto make = [this, &sql](unsigned flags) {
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v3(_db, sql.constData(), int(sql.size()), flags, &statement, nullptr);
        if (code != SQLITE_OK) {
            const QString reason = QString::fromUtf8(sqlite3_errmsg(_db));
            sqlite3_finalize(statement);
            throw Common::Exception(QStringLiteral("Cannot prepare a statement: %1").arg(reason), source, QStringLiteral("prepare(_:)"));
        }
        return statement;
    };
    auto found = _statements.find(sql);
    if (found == _statements.end())
        found = _statements.emplace(sql, Cached{make(SQLITE_PREPARE_PERSISTENT), false}).first;
    Cached& cached = found->second;
    if (cached.busy)
        return Statement(*this, make(0), nullptr);
    cached.busy = true;
    return Statement(*this, cached.statement, &cached.busy);
}

void Connection::execute(const QByteArray& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(_db, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString reason = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(_db));
        sqlite3_free(message);
        throw Common::Exception(reason, source, QStringLiteral("execute(_:)"));
    }
}

int Connection::changes() const { return sqlite3_changes(_db); }
qint64 Connection::lastInsertRowId() const { return sqlite3_last_insert_rowid(_db); }
bool Connection::inTransaction() const { return sqlite3_get_autocommit(_db) == 0; }

} // namespace Data::Sqlite
