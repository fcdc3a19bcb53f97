#include "extras/GuideController.h"
#include "extras/PageLoad.h"

#include "toolkit/Layout.h"

#include <common/Links.h>

#include <QWebEngineView>

namespace quenlark {

GuideController::GuideController() : webView(new QWebEngineView) {}

GuideController::~GuideController()
{
    // Until the view loads, nothing else owns the web view.
    if (!webView->parent())
        delete webView;
}

void GuideController::viewDidLoad()
{
    ViewController::viewDidLoad();
    webView->setParent(view());
    pinTop(webView);
    pinBottom(webView);
    pinLeft(webView);
    pinRight(webView);
    loadPage(webView, QUrl(Common::signInGuideAddress()));
}

} // namespace quenlark
