#pragma once

#include "player/WebViewData.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <chrono>
#include <functional>
#include <optional>

class QMenu;
class QShortcut;

namespace quenlark {

class WebPage;

// The embedded web player of one tab. It loads its video's page, follows the page's title to
// learn which video is shown, restricts navigation to YouTube and the sign-in pages, and adds
// the application's items to the page's context menu. Every player shares one persistent web
// profile.
//
// update(), load(), stop() and close() are the player's own operations and hide the base
// classes' names on purpose: stop() pauses the video and close() empties the page; neither stops a
// load or closes the widget.
class WebView : public QWebEngineView {
    Q_OBJECT
public:
    WebView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent = nullptr);

    // True once load() has issued a request; never false again.
    bool isLoaded = false;
    QString channelId;
    QString videoId;
    QString videoUrl;
    // The video of the page as shown, from its address at the last title change.
    QString currentVideoId;
    QSet<WebViewData> container;
    // How long a request of load() or close() may take before it is stopped.
    std::chrono::milliseconds requestTimeout{std::chrono::seconds(60)};

    void update(const QString& channelId, const QString& videoId, const QString& videoUrl);
    void load();
    void stop();
    void close();

    // The page-title step: the enabled page scripts, then the shown video and the tab's title.
    void pageTitleChanged(const QUrl& address, const QString& title);
    // A finished load: remembers the player's own video, or adopts the page's.
    void navigationFinished(const QUrl& address);
    // Gives the player the identity of the page's video: a remembered one, else the page's own.
    void adopt(const QString& videoId, const QString& address);

    // The navigation policy: true allows the navigation.
    bool decidePolicy(const QUrl& url, QWebEnginePage::NavigationType type);
    // Whether the policy admits the address at all.
    static bool isAdmitted(const QUrl& url);
    // The page asked for a new window; none is ever made.
    void openNewWindowRequest(const QUrl& url);

    // Appends the application's items to the page's context menu.
    void buildContextMenu(QMenu* menu);

    // The start time "Open Video in Browser" passes on, from the current-time script's result.
    static std::optional<QString> startSeconds(const QVariant& result);

    // Runs a script in the page, isolated from the page's own scripts.
    virtual void evaluate(const QString& script, const std::function<void(const QVariant&)>& done = {});

public slots:
    void openVideo();
    void openChannel();
    void reopenTab();
    void findChannel();
    void generateQR();
    void copyUrl();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void request(const QUrl& url);
    void setFullScreen(bool on);

    WebPage* _page;
    QTimer _requestTimer;
    QShortcut* _leaveFullScreen;
    QPointer<QWidget> _home; // the player view while the page is full screen
};

} // namespace quenlark
