#pragma once

namespace Data::Sqlite {

class Connection;

// A write transaction (BEGIN IMMEDIATE, so a writer waits for the lock up front instead of
// failing half-way). Rolled back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& _connection;
    bool _done = false;
};

} // namespace Data::Sqlite
