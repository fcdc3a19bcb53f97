#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class TabView;

// Stand-in for the player pane's controller; its view is the tab view.
class YouTubeController : public ViewController {
    Q_OBJECT
public:
    TabView* tabView = nullptr;

protected:
    void loadView() override;
};

} // namespace quenlark
