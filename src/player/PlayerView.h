#pragma once

#include <QWidget>

namespace quenlark {

class WebView;

// What a tab puts into the player pane: its web player, filling the view.
class PlayerView : public QWidget {
    Q_OBJECT
public:
    PlayerView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent = nullptr);

    WebView* webView;
};

} // namespace quenlark
