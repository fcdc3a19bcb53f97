/*
 * Runs one tab's web player: it loads pages, decides which navigations may proceed and tracks
 * which video the tab stands for. Two ids carry that state: `videoId` is the player's own
 * identity, while `currentVideoId` follows the page's address at title changes. A finished load
 * either remembers the own video in `container` or adopts the page's, and a step through the
 * history adopts before the page loads. Context menu actions work on these ids, some after asking
 * the page by script. Full screen moves the view out of its parent and back.
 */
#include "player/WebView.h"
#include "player/PageScripts.h"
#include "player/PlayerCommands.h"
#include "player/PlayerProfile.h"
#include "player/TabBar.h"
#include "player/TabView.h"
#include "player/WebPage.h"

#include "shared/Settings.h"
#include "core/Windows.h"

#include <common/Container.h>
#include <common/Views.h>
#include <common/YouTube.h>

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QLayout>
#include <QMenu>
#include <QShortcut>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <cmath>

namespace quenlark {

namespace {
const QString blankPage = QStringLiteral("about:blank");
const QString youTubeHost = QStringLiteral("www.youtube.com");

// YouTube's pages, its account pages and Google's account pages.
const QStringList admittedHosts = {youTubeHost, QStringLiteral("accounts.youtube.com"), QStringLiteral("accounts.google.com")};

// Google's own country domains: its sign-in also sets its cookies on the account host of the
// user's country.
const QStringList googleCountryDomains =
    QStringLiteral("ae at be ca ch cl co.id co.il co.in co.jp co.kr co.nz co.th co.uk co.za com.ar com.au com.br com.co "
                   "com.eg com.hk com.mx com.my com.pe com.ph com.pk com.sa com.sg com.tr com.tw com.ua com.vn cz de dk "
                   "es fi fr gr hu ie it nl no pl pt ro ru se")
        .split(QLatin1Char(' '));

// Fully encoded, so that comparisons and the video id lookup see one spelling of an address.
QString absolute(const QUrl& url)
{
    return url.toString(QUrl::FullyEncoded);
}
} // namespace

WebView::WebView(const QString& channelId, const QString& videoId, const QString& videoUrl, QWidget* parent)
    : QWebEngineView(parent), channelId(channelId), videoId(videoId), videoUrl(videoUrl), currentVideoId(videoId),
      _page(new WebPage(PlayerProfile::shared(), this)), _leaveFullScreen(new QShortcut(QKeySequence(Qt::Key_Escape), this))
{
    // Comes before the settings below, because settings() returns those of the page currently set.
    setPage(_page);
    settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // The tab view starts playback by script when it shows a tab again.
    settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    connect(this, &QWebEngineView::titleChanged, this, [this] { pageTitleChanged(url(), title()); });
    connect(this, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Stopped for failed loads too, but only a successful one may change the player's
        // identity.
        _requestTimer.stop();
        if (ok)
            navigationFinished(url());
    });
    connect(_page, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest& request) { openNewWindowRequest(request.requestedUrl()); });

    _requestTimer.setSingleShot(true);
    // The base class must be named: the player's own stop() only pauses the video and would leave
    // the load running.
    connect(&_requestTimer, &QTimer::timeout, this, [this] { QWebEngineView::stop(); });

    connect(_page, &QWebEnginePage::fullScreenRequested, this, [this](QWebEngineFullScreenRequest request) {
        request.accept();
        setFullScreen(request.toggleOn());
    });
    // Enabled only in full screen, so that Escape otherwise stays available to the page.
    _leaveFullScreen->setEnabled(false);
    // Asks the page to leave full screen; the page's request then comes back through the handler
    // above and restores the view.
    connect(_leaveFullScreen, &QShortcut::activated, this, [this] { triggerPageAction(QWebEnginePage::ExitFullScreen); });
}

// Changes the identity only; the page stays as it is until load() is called. Resetting
// `currentVideoId` makes the new video count as the one shown until a title change says otherwise.
void WebView::update(const QString& channelId, const QString& videoId, const QString& videoUrl)
{
    this->channelId = channelId;
    this->videoId = videoId;
    this->videoUrl = videoUrl;
    currentVideoId = videoId;
}

void WebView::load()
{
    const QUrl url(videoUrl, QUrl::StrictMode);
    // An unusable address is dropped silently and `isLoaded` keeps its value, so a later load()
    // can still be the first.
    if (!url.isValid() || url.isRelative())
        return;
    request(url);
    isLoaded = true;
}

void WebView::stop()
{
    // The script runs asynchronously, so the video may still be playing when this returns.
    evaluate(PageScripts::pause);
}

void WebView::close()
{
    request(QUrl(blankPage));
}

void WebView::request(const QUrl& url)
{
    QWebEngineView::load(url);
    // Starting a running timer restarts it, so the limit counts from the latest request.
    _requestTimer.start(requestTimeout);
}

void WebView::evaluate(const QString& script, const std::function<void(const QVariant&)>& done)
{
    // A separate script world shares the page's elements but not its script variables. The result
    // reaches `done` later, after this call has returned.
    _page->runJavaScript(script, QWebEngineScript::ApplicationWorld, done);
}

void WebView::pageTitleChanged(const QUrl& address, const QString& title)
{
    // Each evaluation starts a timer in the page; the one an earlier evaluation started goes
    // first, or every title change would leave one more behind.
    if (autoStop) {
        evaluate(PageScripts::stopAutoplaySwitch);
        evaluate(PageScripts::autoplaySwitch);
    }
    if (forceCinema) {
        evaluate(PageScripts::stopCinema);
        evaluate(PageScripts::cinema);
    }

    if (address.isEmpty())
        return;
    const auto params = Common::params(address);
    // Pages without a video parameter, such as a search, leave both the shown video and the tab's
    // title as they were.
    if (!params.contains(QStringLiteral("v")))
        return;
    currentVideoId = params.value(QStringLiteral("v"));
    // While the page shows the player's own video, the tab keeps its title.
    if (currentVideoId == videoId)
        return;
    if (title.isEmpty())
        return;
    // The tab is looked up by the player's own id, not the shown one. If player "a1" shows video
    // "b2", the tab of "a1" receives the title of "b2".
    if (auto* tabBar = Common::Views::resolve<TabBar>())
        tabBar->setTabTitle(videoId, title);
}

void WebView::navigationFinished(const QUrl& address)
{
    if (address.isEmpty())
        return;
    const QString text = absolute(address);
    const auto id = Common::YouTube::videoID(text);
    if (!id)
        return;
    // Remembering the own video keeps its channel, which adopt() can restore when the user returns
    // to it.
    if (*id == videoId)
        container.insert(WebViewData{videoId, videoUrl, channelId});
    else
        adopt(*id, text);
}

// If "a1" with channel "c1" moves on to an unknown "b2", the player becomes "b2" without a
// channel. Going back to "a1" finds the remembered entry and restores "c1". `currentVideoId` is
// left to the next title change.
void WebView::adopt(const QString& videoId, const QString& address)
{
    for (const WebViewData& data : std::as_const(container)) {
        if (data.videoId == videoId) {
            this->videoId = data.videoId;
            videoUrl = data.videoURL;
            channelId = data.channelId;
            return;
        }
    }
    this->videoId = videoId;
    videoUrl = address;
    // The address does not name the channel, and keeping the old one would tie this video to the
    // wrong channel.
    channelId.clear();
}

bool WebView::isAdmitted(const QUrl& url)
{
    // Admitted by name because close() empties the player by loading this page, which would fail
    // the https test below.
    if (absolute(url) == blankPage)
        return true;
    // Decided on the parsed address: a text test would also admit look-alike hosts
    // ("www.youtube.com.example") and other hosts behind user info ("www.youtube.com@example").
    if (url.scheme() != QLatin1String("https") || !url.userInfo().isEmpty())
        return false;
    const QString host = url.host();
    if (admittedHosts.contains(host, Qt::CaseInsensitive))
        return true;
    const QString countryHost = QStringLiteral("accounts.google.");
    // The whole rest of the host must match an entry. "accounts.google.co.uk" leaves "co.uk",
    // which is listed; "accounts.google.de.example" leaves "de.example", which is not.
    return host.startsWith(countryHost, Qt::CaseInsensitive)
           && googleCountryDomains.contains(host.mid(countryHost.size()), Qt::CaseInsensitive);
}

bool WebView::decidePolicy(const QUrl& url, QWebEnginePage::NavigationType type)
{
    if (url.isEmpty() || !isAdmitted(url))
        return false;
    // Other navigations take their identity when the load finishes, in navigationFinished().
    if (type != QWebEnginePage::NavigationTypeBackForward)
        return true;
    const QString text = absolute(url);
    // Adopting before the load means that title changes during it are already compared with the
    // video being returned to.
    if (const auto id = Common::YouTube::videoID(text))
        adopt(*id, text);
    return true;
}

void WebView::openNewWindowRequest(const QUrl& url)
{
    // Requests for other hosts are dropped, including the sign-in hosts that ordinary navigation
    // admits.
    if (url.isEmpty() || url.host() != youTubeHost)
        return;
    // YouTube's outbound links leave the player for the browser.
    if (absolute(url).startsWith(QStringLiteral("https://") + youTubeHost + QStringLiteral("/redirect?")))
        QDesktopServices::openUrl(url);
    else
        QWebEngineView::load(url);
}

void WebView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    buildContextMenu(menu);
    // popup() returns at once while the menu is still open, so the menu has to delete itself when
    // it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void WebView::buildContextMenu(QMenu* menu)
{
    // Returns the action so that a caller can adjust it, as is done for "Find Subscription". The
    // object name identifies an item independently of its text.
    const auto add = [this, menu](const QString& text, const QString& name, void (WebView::*slot)()) {
        QAction* action = menu->addAction(text, this, slot);
        action->setObjectName(name);
        return action;
    };
    menu->addSeparator();
    add(QStringLiteral("Open Video in Browser"), QStringLiteral("openVideo"), &WebView::openVideo);
    add(QStringLiteral("Open Channel in Browser"), QStringLiteral("openChannel"), &WebView::openChannel);
    // The item is left out, not disabled, when there is no tab view or no closed tab to bring
    // back.
    if (auto* tabView = Common::Views::resolve<TabView>(); tabView && !tabView->removedTabs.objs.isEmpty()) {
        menu->addSeparator();
        add(QStringLiteral("Reopen Closed Tab"), QStringLiteral("reopenTab"), &WebView::reopenTab);
    }
    menu->addSeparator();
    // Only while the page shows the player's own video is its channel the one to find.
    add(QStringLiteral("Find Subscription"), QStringLiteral("findChannel"), &WebView::findChannel)->setEnabled(videoId == currentVideoId);
    add(QStringLiteral("Generate QR Code"), QStringLiteral("generateQR"), &WebView::generateQR);
    add(QStringLiteral("Copy URL"), QStringLiteral("copyUrl"), &WebView::copyUrl);
}

std::optional<QString> WebView::startSeconds(const QVariant& result)
{
    switch (result.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return std::nullopt;
    }
    // A position is finite and not negative; anything else would make no start time.
    const double seconds = result.toDouble();
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    // Rounded to whole seconds: 83.6 becomes "84".
    return QString::asprintf("%.0f", seconds);
}

void WebView::openVideo()
{
    // The answer arrives later, when the player may already be gone; the guarded pointer is then
    // null.
    QPointer<WebView> self(this);
    evaluate(PageScripts::currentTime, [self](const QVariant& result) {
        if (!self)
            return;
        // Without a usable position nothing is opened.
        if (const auto seconds = startSeconds(result))
            QDesktopServices::openUrl(Common::YouTube::videoURL(self->currentVideoId, *seconds));
    });
    // Issued after the time script, so the position is asked for before the pause.
    stop();
}

void WebView::openChannel()
{
    QDesktopServices::openUrl(Common::YouTube::channelURL(channelId));
    stop();
}

void WebView::reopenTab()
{
    if (auto* tabView = Common::Views::resolve<TabView>())
        tabView->reopenClosedTab();
}

void WebView::findChannel()
{
    PlayerCommands::revealChannel(channelId);
}

void WebView::generateQR()
{
    // Encodes the player's own video, whereas copyUrl() takes the one shown.
    Common::Container::resolve<Windows>().showQR(absolute(Common::YouTube::videoURL(videoId)));
}

void WebView::copyUrl()
{
    PlayerCommands::copyVideoURL(currentVideoId);
}

void WebView::setFullScreen(bool on)
{
    // A repeated request must not pass: on a second "on" the view has no parent left, and `_home`
    // would be overwritten with null.
    if (on == isFullScreen())
        return;
    _leaveFullScreen->setEnabled(on);
    if (on) {
        // The player leaves its pane for a window of its own that covers the screen.
        _home = parentWidget();
        if (_home)
            setParent(nullptr);
        showFullScreen();
        return;
    }
    // The window state is reset while the view is still a window, before it becomes a child again.
    showNormal();
    // Null if the view had no parent or the parent was destroyed meanwhile; the view then stays a
    // window of its own.
    if (QWidget* home = _home) {
        _home = nullptr;
        setParent(home);
        if (home->layout())
            home->layout()->addWidget(this);
        // Changing the parent hides a widget, so it has to be shown again.
        show();
    }
}

} // namespace quenlark
