#include "data/sqlite/Transaction.h"

#include "data/sqlite/Connection.h"

namespace Data::Sqlite {

Transaction::Transaction(Connection& connection) : _connection(connection), _nested(connection.inTransaction())
{
    _connection.execute(_nested ? "SAVEPOINT nested" : "BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (_done || !_connection.inTransaction())
        return;
    try {
        // A savepoint that is rolled back stays open until it is released.
        _connection.execute(_nested ? "ROLLBACK TO nested; RELEASE nested" : "ROLLBACK");
    } catch (...) {
        // SQLite may already have rolled back on its own (a full disk, for one).
    }
}

void Transaction::commit()
{
    _connection.execute(_nested ? "RELEASE nested" : "COMMIT");
    _done = true;
}

} // namespace Data::Sqlite
