/*
 * Holds the default of each setting in one ordered list and hands them to the store as a map. The
 * keys must match those of the setting objects in the header, or a read finds no default.
 */
#include "shared/Settings.h"

namespace quenlark {

QList<QPair<QString, QVariant>> defaultSettings()
{
    // Enumerated settings hold the raw value of their case, so 0 is the first case, such as
    // VideoListMode::all. The last entry is 0.0 and not 0, which makes the variant a double like
    // its setting.
    return {
        {QStringLiteral("isFirstRun"), true},
        {QStringLiteral("isUserLoggedIn"), false},
        {QStringLiteral("user"), QStringLiteral("default")},
        {QStringLiteral("appearance"), 0},
        {QStringLiteral("startupPosition"), 0},
        {QStringLiteral("windowLayout"), 0},
        {QStringLiteral("showToolbar"), true},
        {QStringLiteral("showFooter"), true},
        {QStringLiteral("showProgress"), true},
        {QStringLiteral("videoListMode"), 0},
        {QStringLiteral("channelListMode"), 0},
        {QStringLiteral("channelSort"), 0},
        {QStringLiteral("showChannelActivity"), false},
        {QStringLiteral("channelActivityValue"), 3},
        {QStringLiteral("downloadPeriodically"), true},
        {QStringLiteral("durationFilter"), false},
        {QStringLiteral("durationFilterSeconds"), 90},
        {QStringLiteral("folderPosition"), 0},
        {QStringLiteral("channelMetaSearch"), true},
        {QStringLiteral("videoMetaSearch"), true},
        {QStringLiteral("askMarkWatchedStartup"), false},
        {QStringLiteral("autoMarkWatchedStartup"), false},
        {QStringLiteral("autoStartupDownload"), true},
        {QStringLiteral("showNotifications"), false},
        {QStringLiteral("showDockBadge"), false},
        {QStringLiteral("playSound"), false},
        {QStringLiteral("forceCinema"), true},
        {QStringLiteral("forbidAutoplay"), true},
        {QStringLiteral("autoStop"), true},
        {QStringLiteral("updateSkip"), QString()},
        {QStringLiteral("updateLastCheck"), 0.0},
    };
}

void registerDefaultSettings()
{
    // The map sorts by key, so registration order exists only in the list; a repeated key would
    // keep its last value.
    QVariantMap defaults;
    for (const auto& [key, value] : defaultSettings())
        defaults.insert(key, value);
    Common::Store::registerDefaults(defaults);
}

} // namespace quenlark
