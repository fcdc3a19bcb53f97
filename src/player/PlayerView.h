#pragma once

#include <QWidget>

namespace quenlark {

class WebView;

// What a tab puts into the player pane: its web player, filling the view. The tabs drive it
// through the operations below only, so that a player without an engine can stand in for it.
class PlayerView : public QWidget {
    Q_OBJECT
public:
    PlayerView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent = nullptr);

    // None in a player made without an engine.
    WebView* webView = nullptr;

    // Whether the page has been asked for once; it is then played and paused, not loaded again.
    virtual bool isLoaded() const;
    virtual void load();
    // Pauses the video; the page stays.
    virtual void stop();
    virtual void play();
    // Empties the page.
    virtual void close();
    virtual void update(const QString& channelId, const QString& videoId, const QString& videoUrl);
    virtual bool canGoBack() const;
    virtual bool canGoForward() const;
    virtual void goBack();
    virtual void goForward();

protected:
    // A player without an engine; it overrides every operation above.
    explicit PlayerView(QWidget* parent) : QWidget(parent) {}
};

} // namespace quenlark
