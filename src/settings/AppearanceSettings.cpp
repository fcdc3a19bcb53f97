/*
 * Presents three checkboxes as one exclusive choice and applies it at once. Each click handler
 * first passes its own box and the other two to choose and goes on only when that returns true. It
 * then stores the setting and hands the shared appearance service a concrete mode.
 */
#include "settings/AppearanceSettings.h"

#include "shared/Settings.h"
#include "toolkit/Appearance.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

AppearanceSettings::AppearanceSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Application Appearance"))),
      systemButton(makeCheckBox(QStringLiteral("System appearance"))),
      darkButton(makeCheckBox(QStringLiteral("Dark appearance"))),
      lightButton(makeCheckBox(QStringLiteral("Light appearance")))
{
}

void AppearanceSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {systemButton, firstGap}, {darkButton, itemGap}, {lightButton, itemGap}});
    // Read once, so all three boxes are compared with the same value and at most one ends up
    // checked.
    const Appearance stored = appearance;
    systemButton->setChecked(stored == Appearance::system);
    darkButton->setChecked(stored == Appearance::dark);
    lightButton->setChecked(stored == Appearance::light);
    // The clicked signal is not emitted by setChecked, so filling in the stored choice above runs
    // no handler.
    connect(systemButton, &QAbstractButton::clicked, this, &AppearanceSettings::systemButtonClick);
    connect(darkButton, &QAbstractButton::clicked, this, &AppearanceSettings::darkButtonClick);
    connect(lightButton, &QAbstractButton::clicked, this, &AppearanceSettings::lightButtonClick);
}

// "System" takes the desktop's look of this moment; it is followed again from the next launch.
void AppearanceSettings::systemButtonClick()
{
    if (!choose(systemButton, {darkButton, lightButton}))
        return;
    appearance = Appearance::system;
    AppearanceService& service = AppearanceService::shared();
    // The setting and the mode differ here: on a dark desktop the setting holds system while the
    // service is given dark.
    service.setMode(service.isSystemDark() ? AppearanceMode::dark : AppearanceMode::light);
}

void AppearanceSettings::darkButtonClick()
{
    if (!choose(darkButton, {systemButton, lightButton}))
        return;
    appearance = Appearance::dark;
    AppearanceService::shared().setMode(AppearanceMode::dark);
}

void AppearanceSettings::lightButtonClick()
{
    if (!choose(lightButton, {systemButton, darkButton}))
        return;
    appearance = Appearance::light;
    AppearanceService::shared().setMode(AppearanceMode::light);
}

} // namespace quenlark
