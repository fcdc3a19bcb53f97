#include "core/ThumbnailOptions.h"

#include <common/NetworkThread.h>
#include <common/Store.h>
#include <common/ThumbnailCache.h>
#include <services/Settings.h>

#include <QUrl>

namespace quenlark {

void applyThumbnailOptions()
{
    const QUrl endpoint(Common::Store::value(::Services::Settings::apiEndpoint).toString().trimmed(), QUrl::StrictMode);
    Common::ThumbnailCache::Options options = Common::ThumbnailCache::options();
    options.loopbackHttp = Common::isLoopbackHttp(endpoint);
    Common::ThumbnailCache::setOptions(options);
}

} // namespace quenlark
