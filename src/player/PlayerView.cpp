#include "player/PlayerView.h"
#include "player/WebView.h"

#include <QVBoxLayout>

namespace quenlark {

PlayerView::PlayerView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent)
    : QWidget(parent), webView(new WebView(channelId, videoId, videoUrl, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(webView);
}

} // namespace quenlark
