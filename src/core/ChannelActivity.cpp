#include "core/ChannelActivity.h"

namespace quenlark {

void ChannelActivity::start()
{
    if (isRunning)
        return;
    isRunning = true;
}

} // namespace quenlark
