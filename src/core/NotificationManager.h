#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace quenlark {

// What the user's notification settings allow for this application.
enum class NotificationSetting { notSupported = 0, disabled = 1, enabled = 2 };

struct NotificationSettings {
    NotificationSetting badgeSetting = NotificationSetting::notSupported;
};

// The platform's user-notification centre: the settings it grants and the badge it draws.
class UserNotificationCenter {
public:
    virtual ~UserNotificationCenter() = default;
    // The completion may run on any thread.
    virtual void getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler) = 0;
    virtual void setBadgeCount(qint64 count) = 0;
    // Asks for permission to notify (badge, sound and alert). Granted when a notification server
    // answers on the session bus; the completion runs from the event loop of the calling thread.
    virtual void requestAuthorization(std::function<void(bool granted)> completionHandler);
};

// The badge through the Unity launcher-entry signal on the session bus, which the docks of KDE
// and of GNOME's dock extensions draw. Without a session bus badges are not supported and
// nothing is sent.
class LauncherEntryCenter : public UserNotificationCenter {
public:
    static inline const char* const appUri = "application://quenlark.desktop";
    static inline const char* const objectPath = "/com/canonical/unity/launcherentry/quenlark";
    static inline const char* const interface = "com.canonical.Unity.LauncherEntry";

    void getNotificationSettings(std::function<void(const NotificationSettings&)> completionHandler) override;
    void setBadgeCount(qint64 count) override;
};

// The Dock badge with the number of unwatched videos.
class NotificationManager {
public:
    NotificationManager() = delete;

    static UserNotificationCenter& center();
    // Replaces the centre (tests); nothing restores the platform one but another call.
    static void setCenter(std::unique_ptr<UserNotificationCenter> center);

    // The number the badge is to show; main thread only.
    static inline int badgeCount = 0;

    // Both leave "showDockBadge" to the caller.
    static void showBadge(const NotificationSettings& settings);
    static void clearBadge(const NotificationSettings& settings);

    // These do nothing while "showDockBadge" is off.
    static void decreaseBadge();
    static void increaseBadge();
    static void refreshBadge();
};

} // namespace quenlark
