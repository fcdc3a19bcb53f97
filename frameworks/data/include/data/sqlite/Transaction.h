#pragma once

namespace Data::Sqlite {

class Connection;

// A write transaction (BEGIN IMMEDIATE, so a writer waits for the lock up front instead of
// failing half-way). Rolled back unless commit() was called. Made while the connection is
// already in a transaction, it is a savepoint inside that one: its commit keeps its work for
// the outer transaction to commit or roll back, and its rollback undoes only its own work. So
// several store calls can be made one transaction by opening one around them.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    bool isNested() const { return _nested; }

private:
    Connection& _connection;
    bool _nested = false;
    bool _done = false;
};

} // namespace Data::Sqlite
