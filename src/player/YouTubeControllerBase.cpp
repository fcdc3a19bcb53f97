/*
 * Creates the tab view before the pane loads, then on load colours the background and pins the
 * tabs over it.
 */
#include "player/YouTubeControllerBase.h"
#include "player/TabView.h"
#include "toolkit/Colors.h"
#include "toolkit/Layout.h"

namespace quenlark {

YouTubeControllerBase::YouTubeControllerBase(QObject* parent) : ViewController(parent), tabView(new TabView) {}

YouTubeControllerBase::~YouTubeControllerBase()
{
    // Once viewDidLoad has run, the tab view has a parent that deletes it; before that, nothing
    // else here would.
    if (tabView && !tabView->parent())
        delete tabView.data();
}

void YouTubeControllerBase::viewDidLoad()
{
    ViewController::viewDidLoad();
    appearanceChanged();
    tabView->setParent(view());
    pinTop(tabView, nullptr, 0);
    pinBottom(tabView, nullptr, 0);
    pinRight(tabView, nullptr, 0);
    pinLeft(tabView, nullptr, 1);
    tabView->show();
}

void YouTubeControllerBase::appearanceChanged()
{
    setBackgroundColor(view(), Colors::pick(Colors::backgroundLight(), Colors::backgroundDark()));
}

} // namespace quenlark
