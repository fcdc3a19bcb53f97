#pragma once

#include <QString>

namespace quenlark {

// Opening and closing the signed-in user's database.
namespace DataConnection {

// Opens the database of `Common::FileSystem::user` and makes sure its tables and indexes exist.
// Each step runs only when the one before succeeded; the first failure is reported once and
// ends the sequence. Returns false then, with the failure's text in `reason` and the database
// closed.
bool open(QString* reason = nullptr);
void close();

} // namespace DataConnection
} // namespace quenlark
