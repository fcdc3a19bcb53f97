#pragma once

namespace quenlark {

// Stand-in: the channel list is not exported yet.
namespace Export {
inline void exportAs(bool markdown) { (void)markdown; }
} // namespace Export

} // namespace quenlark
