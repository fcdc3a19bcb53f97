/*
 * Wraps one web view in a plain widget and forwards each operation to it. The wrapper keeps no
 * state: whether the page is loaded and where its history stands are read from the web view at
 * each call.
 */
#include "player/PlayerView.h"
#include "player/PageScripts.h"
#include "player/WebView.h"

#include <QVBoxLayout>
#include <QWebEngineHistory>

namespace quenlark {

// The web view is created as a child of this widget, so it is destroyed with it.
PlayerView::PlayerView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent)
    : QWidget(parent), webView(new WebView(channelId, videoId, videoUrl, this))
{
    // Without the zero margins and spacing, the style's defaults would leave a frame around the
    // page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(webView);
}

bool PlayerView::isLoaded() const
{
    return webView->isLoaded;
}

void PlayerView::load()
{
    webView->load();
}

void PlayerView::stop()
{
    webView->stop();
}

void PlayerView::play()
{
    webView->evaluate(PageScripts::play);
}

void PlayerView::close()
{
    webView->close();
}

void PlayerView::update(const QString& channelId, const QString& videoId, const QString& videoUrl)
{
    webView->update(channelId, videoId, videoUrl);
}

bool PlayerView::canGoBack() const
{
    return webView->history()->canGoBack();
}

bool PlayerView::canGoForward() const
{
    return webView->history()->canGoForward();
}

void PlayerView::goBack()
{
    webView->back();
}

void PlayerView::goForward()
{
    webView->forward();
}

} // namespace quenlark
