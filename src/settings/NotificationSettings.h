#pragma once

#include "settings/SettingsPaneBase.h"

#include <QStringList>

class QPushButton;

namespace quenlark {

// Permission to notify, the launcher badge of unwatched videos, and the desktop's own
// notification settings.
class NotificationSettingsPane : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit NotificationSettingsPane(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const showNotifications;
    NSCheckBox* const showDockBadge;
    QPushButton* const notificationButton;

    // The desktops' notification settings, tried in order: program and arguments.
    static const QList<QStringList>& settingsPrograms();
    // The first of them installed, or an empty list.
    static QStringList installedSettingsProgram();

public slots:
    void showNotificationsClick();
    void showDockBadgeClick();
    void openNotifications();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
