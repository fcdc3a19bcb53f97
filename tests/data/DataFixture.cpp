/*
 * Opens a database for a test and supplies short helpers for raw SQL and sample records. The
 * constructor opens the file before it creates tables and indexes, and the destructor closes it.
 * The SQL helpers ask for the connection on each call, so a database must be open by then.
 */
#include "DataFixture.h"

#include <common/FileSystem.h>
#include <data/sqlite/Connection.h>
#include <data/sqlite/Statement.h>

DataProfile::DataProfile() : path(Common::FileSystem::database())
{
    Data::Database::open(path);
    Data::Database::createTables();
    Data::Database::createIndexes();
}

DataProfile::~DataProfile()
{
    Data::Database::close();
}

void sql(const QByteArray& statements)
{
    Data::Database::connection()->execute(statements);
}

qint64 scalar(const QByteArray& query)
{
    auto connection = Data::Database::connection();
    auto statement = connection->prepare(query);
    // -1 can never be a count, so a missing row stays distinct from a count of 0.
    return statement.step() ? statement.integer(0) : -1;
}

QString textOf(const QByteArray& query)
{
    auto connection = Data::Database::connection();
    auto statement = connection->prepare(query);
    return statement.step() ? statement.text(0) : QStringLiteral("<no row>");
}

void injectFailure(const QByteArray& table, const QByteArray& operation, const QByteArray& when)
{
    // RAISE(ABORT) undoes only the failing statement and leaves an open transaction open, so
    // rolling back earlier rows is left to the code under test.
    sql("CREATE TRIGGER injected_" + table + "_" + operation + " BEFORE " + operation + " ON " + table + " WHEN " + when +
        " BEGIN SELECT RAISE(ABORT, 'injected failure'); END;");
}

QDateTime day(int n)
{
    return QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).addDays(n);
}

Data::Folder folder(const QString& id, const QString& parent, const QString& title, bool removed)
{
    return Data::Folder{id, parent, title, removed};
}

Data::Channel channel(const QString& id, const QString& parent, const QString& title, bool removed, std::optional<QDateTime> subscribed)
{
    return Data::Channel{id, parent, title, std::nullopt, subscribed, removed};
}

Data::Video video(const QString& id, const QString& channelId, const QString& title, int published, bool watched)
{
    return Data::Video{id, channelId, title, QStringLiteral("1:00"), day(published), watched};
}
