#pragma once

#include <common/Store.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace quenlark {

// Value enumerations of the settings, stored as their integer raw value.
enum class Appearance { system = 0, dark = 1, light = 2 };
enum class StartupPosition { center = 0, zoomed = 1 };
// `double` is a keyword, hence the trailing underscore.
enum class WindowLayout { double_ = 0, triple = 1 };
enum class VideoListMode { all = 0, unwached = 1 };
enum class ChannelListMode { all = 0, active = 1 };
enum class ChannelSortMode { title = 0, subscribed = 1 };
enum class FolderPosition { folderAbove = 0, folderBelow = 1 };

template <class E>
struct EnumCases;
template <> struct EnumCases<Appearance> { static constexpr int count = 3; };
template <> struct EnumCases<StartupPosition> { static constexpr int count = 2; };
template <> struct EnumCases<WindowLayout> { static constexpr int count = 2; };
template <> struct EnumCases<VideoListMode> { static constexpr int count = 2; };
template <> struct EnumCases<ChannelListMode> { static constexpr int count = 2; };
template <> struct EnumCases<ChannelSortMode> { static constexpr int count = 2; };
template <> struct EnumCases<FolderPosition> { static constexpr int count = 2; };

template <class E>
constexpr int rawValue(E value)
{
    return static_cast<int>(value);
}

// The case with this raw value; nothing for any other number.
template <class E>
constexpr std::optional<E> fromRawValue(int raw)
{
    if (raw < 0 || raw >= EnumCases<E>::count)
        return std::nullopt;
    return static_cast<E>(raw);
}

template <class E>
struct EnumSetting : Common::StoreEnum<E> {
    explicit EnumSetting(const QString& key) : Common::StoreEnum<E>(key, EnumCases<E>::count) {}
    using Common::StoreEnum<E>::operator=;
};

// One value per key, read at the moment of use and written at once. "isFirstRun" is registered
// but has no value: nothing reads or writes it.
inline const Common::StoreValue<bool> isUserLoggedIn{QStringLiteral("isUserLoggedIn")};
inline const Common::StoreValue<QString> user{QStringLiteral("user")};
inline const EnumSetting<Appearance> appearance{QStringLiteral("appearance")};
inline const EnumSetting<StartupPosition> startupPosition{QStringLiteral("startupPosition")};
inline const EnumSetting<WindowLayout> windowLayout{QStringLiteral("windowLayout")};
inline const Common::StoreValue<bool> showToolbar{QStringLiteral("showToolbar")};
inline const Common::StoreValue<bool> showFooter{QStringLiteral("showFooter")};
inline const Common::StoreValue<bool> showProgress{QStringLiteral("showProgress")};
inline const EnumSetting<VideoListMode> videoListMode{QStringLiteral("videoListMode")};
inline const EnumSetting<ChannelListMode> channelListMode{QStringLiteral("channelListMode")};
inline const EnumSetting<ChannelSortMode> channelSort{QStringLiteral("channelSort")};
inline const Common::StoreValue<bool> showChannelActivity{QStringLiteral("showChannelActivity")};
inline const Common::StoreValue<int> channelActivityValue{QStringLiteral("channelActivityValue")};
inline const Common::StoreValue<bool> downloadPeriodically{QStringLiteral("downloadPeriodically")};
inline const Common::StoreValue<bool> durationFilter{QStringLiteral("durationFilter")};
inline const Common::StoreValue<int> durationFilterSeconds{QStringLiteral("durationFilterSeconds")};
inline const EnumSetting<FolderPosition> folderPosition{QStringLiteral("folderPosition")};
inline const Common::StoreValue<bool> channelMetaSearch{QStringLiteral("channelMetaSearch")};
inline const Common::StoreValue<bool> videoMetaSearch{QStringLiteral("videoMetaSearch")};
inline const Common::StoreValue<bool> askMarkWatchedStartup{QStringLiteral("askMarkWatchedStartup")};
inline const Common::StoreValue<bool> autoMarkWatchedStartup{QStringLiteral("autoMarkWatchedStartup")};
inline const Common::StoreValue<bool> autoStartupDownload{QStringLiteral("autoStartupDownload")};
inline const Common::StoreValue<bool> showNotifications{QStringLiteral("showNotifications")};
inline const Common::StoreValue<bool> showDockBadge{QStringLiteral("showDockBadge")};
inline const Common::StoreValue<bool> playSound{QStringLiteral("playSound")};
inline const Common::StoreValue<bool> forceCinema{QStringLiteral("forceCinema")};
inline const Common::StoreValue<bool> forbidAutoplay{QStringLiteral("forbidAutoplay")};
inline const Common::StoreValue<bool> autoStop{QStringLiteral("autoStop")};
inline const Common::StoreValue<QString> updateSkip{QStringLiteral("updateSkip")};
inline const Common::StoreValue<double> updateLastCheck{QStringLiteral("updateLastCheck")};

// The thirty-one keys with their defaults, in registration order.
QList<QPair<QString, QVariant>> defaultSettings();

// Registers the defaults in memory; they answer reads of keys with no stored value and are never
// written to the settings file.
void registerDefaultSettings();

} // namespace quenlark
