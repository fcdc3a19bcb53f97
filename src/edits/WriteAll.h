#pragma once

#include <common/Report.h>
#include <data/Database.h>
#include <data/sqlite/Transaction.h>

#include <QString>
#include <exception>

namespace quenlark {

// Runs the writes of one edit in one transaction: all of them are made or none. False after a
// refusal, reported under `function` as it stands when the refusal comes, so that the work can
// name the step it is at.
template <class Work>
bool writeAll(const QString& file, const QString& function, Work&& work)
{
    try {
        const auto connection = Data::Database::connection();
        Data::Sqlite::Transaction transaction(*connection);
        work();
        transaction.commit();
    } catch (const std::exception& error) {
        Common::report(error, file, function);
        return false;
    }
    return true;
}

} // namespace quenlark
