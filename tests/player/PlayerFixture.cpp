/*
 * Gives the player tests their process set-up, an event-loop wait, a player that records scripts
 * and a catcher of opened addresses. prepareProcess() has to run before the QApplication is made
 * and startEngine() after it. UrlCatcher holds the http and https handlers from its construction
 * to its destruction.
 */
#include "PlayerFixture.h"

#include "player/PlayerProfile.h"
#include "support/ConnectProxy.h"
#include "support/TempProfile.h"

#include <common/YouTube.h>

#include <QDesktopServices>
#include <QEventLoop>
#include <QTimer>

#include <unistd.h>

namespace player_test {

QString watch(const QString& id)
{
    return Common::YouTube::videoURLString(id);
}

void prepareProcess()
{
    TempProfile::isolateProcess();
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    ConnectProxy::prepareProcess();
}

void startEngine()
{
    quenlark::PlayerProfile::shared();
}

bool waitFor(const std::function<bool()>& done, int timeout)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    loop.exec();
    // Asks once more because the timeout may have ended the loop: a condition that came true after
    // the last 5 ms poll still counts.
    return done();
}

void RecordingWebView::evaluate(const QString& script, const std::function<void(const QVariant&)>& done)
{
    scripts.append(script);
    if (done)
        done(result);
}

UrlCatcher::UrlCatcher()
{
    for (const char* scheme : {"https", "http"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char* scheme : {"https", "http"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

} // namespace player_test
