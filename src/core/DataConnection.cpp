/*
 * Opens and closes the database around sign-in and sign-out. load() opens the file, creates tables
 * and indexes and then sets the schema; a failure at any step closes the database again and
 * returns false. Authentication sets the user first and calls load() afterwards.
 */
#include "core/DataConnection.h"

#include <common/Container.h>
#include <common/Exception.h>
#include <common/FileSystem.h>
#include <common/Report.h>
#include <data/Database.h>
#include <data/Schema.h>

namespace quenlark::DataConnection {

namespace {
const QString source = QStringLiteral("Quenlark/DataConnection");

QString describe(const std::exception& error)
{
    // The application's own exceptions carry a QString, which is used as it is; what() gives bytes
    // that must be decoded.
    if (const auto* own = dynamic_cast<const Common::Exception*>(&error))
        return own->message();
    return QString::fromLocal8Bit(error.what());
}
} // namespace

bool open(QString* reason)
{
    try {
        Data::Database::open(Common::FileSystem::database());
        Data::Database::createTables();
        Data::Database::createIndexes();
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("open()"));
        if (reason)
            *reason = describe(error);
        // Nothing may use, or clean up, a file that was refused.
        close();
        return false;
    }
    return true;
}

bool load(QString* reason)
{
    if (!open(reason))
        return false;
    if (Common::Container::resolve<Data::Schema>().set(reason))
        return true;
    close();
    return false;
}

void close()
{
    // A failure is reported and goes no further, so a sign-out or a failed open() can finish its
    // remaining steps.
    try {
        Data::Database::close();
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("close()"));
    }
}

} // namespace quenlark::DataConnection
