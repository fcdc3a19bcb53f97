#include "player/YouTubeController.h"
#include "player/TabView.h"

namespace quenlark {

void YouTubeController::loadView()
{
    tabView = new TabView;
    setView(tabView);
}

} // namespace quenlark
