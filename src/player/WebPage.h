#pragma once

#include <QWebEnginePage>

namespace quenlark {

class WebView;

// The page of one web player: it hands every navigation decision to its player, opens no
// windows of its own and keeps the page's console messages out of the application's output.
class WebPage : public QWebEnginePage {
    Q_OBJECT
public:
    WebPage(QWebEngineProfile* profile, WebView* view);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override;

private:
    WebView* _view;
};

} // namespace quenlark
