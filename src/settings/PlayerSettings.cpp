/*
 * Shows the player options as check boxes and keeps them equal to the stored settings. viewDidLoad
 * lays the boxes out, loads the stored values into them and then connects their clicks; from there
 * on, each click handler writes the state of its box back to the setting it was loaded from.
 */
#include "settings/PlayerSettings.h"

#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

PlayerSettings::PlayerSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("YouTube Player"))),
      forceCiname(makeCheckBox(QStringLiteral("Force cinema mode"))),
      forbidAutoplay(makeCheckBox(QStringLiteral("Forbid autoplay"))),
      autoStop(makeCheckBox(QStringLiteral("Auto start/stop"))),
      playSound(makeCheckBox(QStringLiteral("Play tab opening sound")))
{
}

void PlayerSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {forceCiname, firstGap}, {forbidAutoplay, itemGap}, {autoStop, itemGap},
                {playSound, itemGap}});
    forceCiname->setChecked(forceCinema);
    // The box hides the setting of the same name inside this class, so the setting is reached
    // through the namespace. forceCinema needs no prefix because its box is spelled differently.
    forbidAutoplay->setChecked(quenlark::forbidAutoplay);
    autoStop->setChecked(quenlark::autoStop);
    playSound->setChecked(quenlark::playSound);
    connect(forceCiname, &QAbstractButton::clicked, this, &PlayerSettings::forceCinameClick);
    connect(forbidAutoplay, &QAbstractButton::clicked, this, &PlayerSettings::forbidAutoplayClick);
    connect(autoStop, &QAbstractButton::clicked, this, &PlayerSettings::autoStopClick);
    connect(playSound, &QAbstractButton::clicked, this, &PlayerSettings::playSoundClick);
}

void PlayerSettings::forceCinameClick()
{
    // A box has already toggled when clicked arrives, so isChecked gives the new value.
    forceCinema = forceCiname->isChecked();
}

void PlayerSettings::forbidAutoplayClick()
{
    quenlark::forbidAutoplay = forbidAutoplay->isChecked();
}

void PlayerSettings::autoStopClick()
{
    quenlark::autoStop = autoStop->isChecked();
}

void PlayerSettings::playSoundClick()
{
    quenlark::playSound = playSound->isChecked();
}

} // namespace quenlark
