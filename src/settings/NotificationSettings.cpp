/*
 * Stores whether new videos are announced and whether the icon carries a badge, asking the
 * notification centre for permission when either is switched on. The answers come through
 * callbacks that write the settings and never touch the pane, so they do not need it to be alive.
 * Switching off asks for no permission. The button starts the first desktop settings program
 * found, and is hidden when there is none.
 */
#include "settings/NotificationSettings.h"

#include "core/NotificationManager.h"
#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>

namespace quenlark {

namespace {

// Asks the centre for what it allows and hands the answer to the badge operation.
void withBadgeSettings(void (*operation)(const NotificationSettings&))
{
    // The operation is captured by value as a plain function pointer, so the callback does not
    // depend on this call's stack.
    NotificationManager::center().getNotificationSettings(
        [operation](const NotificationSettings& settings) { operation(settings); });
}

} // namespace

NotificationSettingsPane::NotificationSettingsPane(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Application Notifications"))),
      showNotifications(makeCheckBox(QStringLiteral("Show notifications of new videos"))),
      showDockBadge(makeCheckBox(QStringLiteral("Show icon badge of unwatched videos count"))),
      notificationButton(makeButton(QStringLiteral("Open desktop notification settings")))
{
}

// Each list holds a program's name followed by its arguments. The order is the order of
// preference, since the search stops at the first one installed.
const QList<QStringList>& NotificationSettingsPane::settingsPrograms()
{
    static const QList<QStringList> programs = {
        {QStringLiteral("gnome-control-center"), QStringLiteral("notifications")},
        {QStringLiteral("systemsettings"), QStringLiteral("kcm_notifications")},
        {QStringLiteral("systemsettings5"), QStringLiteral("kcm_notifications")},
    };
    return programs;
}

// Returns the full path followed by the arguments, for example /usr/bin/systemsettings and
// kcm_notifications, or an empty list when no program is found.
QStringList NotificationSettingsPane::installedSettingsProgram()
{
    for (const QStringList& program : settingsPrograms()) {
        const QString path = QStandardPaths::findExecutable(program.first());
        if (!path.isEmpty())
            return QStringList{path} + program.mid(1);
    }
    return {};
}

void NotificationSettingsPane::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    QList<Row> rows = {{titleLabel, titleGap}, {showNotifications, firstGap}, {showDockBadge, itemGap}};
    // Without a known settings program there is nothing to open, and the pane ends above it.
    const bool canOpen = !installedSettingsProgram().isEmpty();
    if (canOpen)
        rows.append({notificationButton, 10, 0, buttonHeight});
    layoutRows(rows);
    if (!canOpen) {
        // Left out of the rows, the button still needs a parent, which deletes it along with the
        // view; hiding it keeps it from appearing there without a place.
        notificationButton->setParent(view());
        notificationButton->hide();
    }
    // The prefix names the stored setting; the bare name is the checkbox.
    showNotifications->setChecked(quenlark::showNotifications);
    showDockBadge->setChecked(quenlark::showDockBadge);
    connect(showNotifications, &QAbstractButton::clicked, this, &NotificationSettingsPane::showNotificationsClick);
    connect(showDockBadge, &QAbstractButton::clicked, this, &NotificationSettingsPane::showDockBadgeClick);
    connect(notificationButton, &QPushButton::clicked, this, &NotificationSettingsPane::openNotifications);
}

// The answer only records the permission; the box keeps what the user clicked.
void NotificationSettingsPane::showNotificationsClick()
{
    if (!showNotifications->isChecked()) {
        quenlark::showNotifications = false;
        return;
    }
    // The setting keeps its former value until the answer arrives, and a refusal stores false.
    NotificationManager::center().requestAuthorization([](bool granted) { quenlark::showNotifications = granted; });
}

void NotificationSettingsPane::showDockBadgeClick()
{
    if (!showDockBadge->isChecked()) {
        // A badge left on the icon would go on counting nothing.
        quenlark::showDockBadge = false;
        withBadgeSettings(&NotificationManager::clearBadge);
        return;
    }
    // Set ahead of the answer and then overwritten by it: on a refusal it goes from true to false
    // and the badge is cleared.
    quenlark::showDockBadge = true;
    NotificationManager::center().requestAuthorization([](bool granted) {
        quenlark::showDockBadge = granted;
        // Runs after the setting has its final value, so the badge operation finds the setting and
        // the permission in agreement.
        withBadgeSettings(granted ? &NotificationManager::showBadge : &NotificationManager::clearBadge);
    });
}

void NotificationSettingsPane::openNotifications()
{
    // Searched again at each click, because the program may have been removed since the pane
    // loaded; in that case nothing is started.
    const QStringList program = installedSettingsProgram();
    if (!program.isEmpty())
        QProcess::startDetached(program.first(), program.mid(1));
}

} // namespace quenlark
