#include "player/WebPage.h"
#include "player/WebView.h"

namespace quenlark {

WebPage::WebPage(QWebEngineProfile* profile, WebView* view) : QWebEnginePage(profile, view), _view(view)
{
}

bool WebPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool)
{
    // Sub-frames are decided like the main frame: an embedded page of another site is refused.
    return _view->decidePolicy(url, type);
}

QWebEnginePage* WebPage::createWindow(WebWindowType)
{
    return nullptr;
}

void WebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&)
{
    // The page scripts' retries fail on purpose until their element exists.
}

} // namespace quenlark
