#include "core/ThumbnailOptions.h"

#include <common/NetworkThread.h>
#include <common/Store.h>
#include <common/ThumbnailCache.h>
#include <services/Settings.h>

#include <QUrl>

namespace quenlark {

namespace {
QString setting(const QString& key)
{
    return Common::Store::value(key).toString().trimmed();
}

// The id and the file name are appended to the base, so it ends in a slash.
QString videoBase()
{
    QString base = setting(::Services::Settings::videoThumbnailEndpoint);
    if (base.isEmpty())
        return ::Services::Settings::defaultVideoThumbnailEndpoint;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base;
}
} // namespace

void applyThumbnailOptions()
{
    const QUrl endpoint(setting(::Services::Settings::apiEndpoint), QUrl::StrictMode);
    Common::ThumbnailCache::Options options = Common::ThumbnailCache::options();
    options.loopbackHttp = Common::isLoopbackHttp(endpoint);
    options.videoBase = videoBase();
    Common::ThumbnailCache::setOptions(options);
}

} // namespace quenlark
