#pragma once

#include <QString>

// Takes a database file, with its write-ahead log and shared memory, out of the page cache, as
// after a reboot or a long time of other work. Returns false when a file could not be evicted.
bool evictDatabase(const QString& path);
