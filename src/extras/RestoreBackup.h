#pragma once

namespace quenlark {

// Stand-in: backups are not read yet.
namespace RestoreBackup {
inline void start() {}
} // namespace RestoreBackup

} // namespace quenlark
