#include "data/sqlite/Transaction.h"

#include "data/sqlite/Connection.h"

namespace Data::Sqlite {

Transaction::Transaction(Connection& connection) : _connection(connection)
{
    _connection.execute("BEGIN IMMEDIATE");
}

Transaction::~Transaction()
{
    if (!_done && _connection.inTransaction()) {
        try {
            _connection.execute("ROLLBACK");
        } catch (...) {
            // SQLite may already have rolled back on its own (a full disk, for one).
        }
    }
}

void Transaction::commit()
{
    _connection.execute("COMMIT");
    _done = true;
}

} // namespace Data::Sqlite
