#pragma once

namespace quenlark {

// Stand-in: backups are not written yet.
namespace CreateBackup {
inline void start() {}
} // namespace CreateBackup

} // namespace quenlark
