#include "player/PlayerProfile.h"

#include <common/FileSystem.h>

#include <QWebEngineProfile>

namespace quenlark {

QWebEngineProfile* PlayerProfile::shared()
{
    // Lives as long as the process; the engine writes its cookies out when it shuts down.
    static QWebEngineProfile* const profile = [] {
        const QString name = QString::fromLatin1(storageName);
        auto* made = new QWebEngineProfile(name);
        made->setPersistentStoragePath(Common::FileSystem::applicationFolder() + QLatin1Char('/') + name);
        made->setCachePath(Common::FileSystem::cacheFolder() + QLatin1Char('/') + name);
        // Sign-in cookies are often session cookies; they have to survive a restart as well.
        made->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        return made;
    }();
    return profile;
}

} // namespace quenlark
