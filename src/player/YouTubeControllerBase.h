#pragma once

#include "toolkit/ViewController.h"

#include <QPointer>

namespace quenlark {

class TabView;

// The player pane's view: the tab view over the pane's background, which shows as a strip one
// point wide at the left of the tabs.
class YouTubeControllerBase : public ViewController {
    Q_OBJECT
public:
    explicit YouTubeControllerBase(QObject* parent = nullptr);
    ~YouTubeControllerBase() override;

    // Made with the controller; the view owns it once it has loaded.
    QPointer<TabView> tabView;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
