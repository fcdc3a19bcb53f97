/*
 * Builds the settings that a run carries with it. The common base looks up the endpoints when a
 * config is constructed, so a later change of the stored settings does not reach a config that
 * already exists.
 */
#include "services/Configs.h"
#include "services/Settings.h"

#include <common/FileSystem.h>
#include <common/Store.h>

#include <QDateTime>

namespace Services {

namespace {
QUrl endpoint(const QString& key, const QString& fallback, bool folder)
{
    QString text = Common::Store::value(key).toString().trimmed();
    if (text.isEmpty())
        text = fallback;
    QUrl url(text);
    // Method names are appended to the API's base: it must end as a folder.
    if (folder && !url.path().endsWith(QLatin1Char('/')))
        url.setPath(url.path() + QLatin1Char('/'));
    return url;
}
} // namespace

ServiceConfig::ServiceConfig(QString token)
    : token(std::move(token)),
      apiEndpoint(endpoint(Settings::apiEndpoint, Settings::defaultApiEndpoint, true)),
      feedEndpoint(endpoint(Settings::feedEndpoint, Settings::defaultFeedEndpoint, false))
{
}

SubscriptionConfig::SubscriptionConfig(QString token, QList<Data::Channel> channels)
    : ServiceConfig(std::move(token)), channels(std::move(channels)), serviceInfo(QDateTime::currentSecsSinceEpoch())
{
}

// The state file is the one ServiceHelper records into as well; the two use different keys in it.
VideoConfig::VideoConfig(QString token, QSet<QString> videoIds, QStringList channelIds, bool durationFilter,
                         int durationFilterSeconds)
    : ServiceConfig(std::move(token)),
      videoIds(std::move(videoIds)),
      channelIds(std::move(channelIds)),
      durationFilter(durationFilter),
      durationFilterSeconds(durationFilterSeconds),
      stateFile(Common::FileSystem::userFolder() + QStringLiteral("/services.json"))
{
}

} // namespace Services
