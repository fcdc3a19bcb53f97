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
// Opens the database and builds the in-memory tree from it: a damaged file can open and fail
// only once its rows are read. On failure the database is closed and the tree left empty, with
// the failure's text in `reason`. Main thread.
bool load(QString* reason = nullptr);
void close();

} // namespace DataConnection
} // namespace quenlark
