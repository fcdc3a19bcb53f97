#include "core/Services.h"

namespace quenlark {

void Services::start(bool)
{
    // No download framework yet: a run has nothing to do.
}

} // namespace quenlark
