/*
 * Shows the startup options and stores them on each click. The two window position boxes are two
 * views of the single startupPosition setting, so their handlers set both boxes and store one
 * value. The two marking boxes have a setting each and go through markOption, which keeps them
 * from both being on. The download box stands alone and is just copied to its setting.
 */
#include "settings/StartupSettings.h"

#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

namespace {

// The two marking options exclude each other; unticking one only stores false for it.
void markOption(NSCheckBox* clicked, const Common::StoreValue<bool>& setting, NSCheckBox* other,
                const Common::StoreValue<bool>& otherSetting)
{
    // With askMark on, a click on autoMark unticks askMark, stores false for it and then stores
    // true for autoMark. Unticking autoMark afterwards skips this block, so both may be off.
    if (clicked->isChecked()) {
        other->setChecked(false);
        // setChecked does not emit clicked, so the other box's handler does not run and its
        // setting has to be stored here.
        otherSetting = false;
    }
    setting = clicked->isChecked();
}

} // namespace

StartupSettings::StartupSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Application Startup"))),
      centerScreen(makeCheckBox(QStringLiteral("Show window in the center of the screen"))),
      fullScreen(makeCheckBox(QStringLiteral("Show window in zoomed state"))),
      askMark(makeCheckBox(QStringLiteral("Ask to mark all videos as watched"))),
      autoMark(makeCheckBox(QStringLiteral("Automatically mark all videos as watched"))),
      autoStart(makeCheckBox(QStringLiteral("Automatically start downloading new videos")))
{
}

void StartupSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {centerScreen, firstGap}, {fullScreen, itemGap}, {askMark, groupGap},
                {autoMark, itemGap}, {autoStart, groupGap}});
    // A position other than center or zoomed leaves both boxes unticked.
    centerScreen->setChecked(startupPosition == StartupPosition::center);
    fullScreen->setChecked(startupPosition == StartupPosition::zoomed);
    askMark->setChecked(askMarkWatchedStartup);
    autoMark->setChecked(autoMarkWatchedStartup);
    autoStart->setChecked(autoStartupDownload);
    connect(centerScreen, &QAbstractButton::clicked, this, &StartupSettings::centerScreenClick);
    connect(fullScreen, &QAbstractButton::clicked, this, &StartupSettings::fullScreenClick);
    connect(askMark, &QAbstractButton::clicked, this, &StartupSettings::askMarkClick);
    connect(autoMark, &QAbstractButton::clicked, this, &StartupSettings::autoMarkClick);
    connect(autoStart, &QAbstractButton::clicked, this, &StartupSettings::autoStartClick);
}

// Stored on every click, also when the option was already chosen.
void StartupSettings::centerScreenClick()
{
    // A click on the box that was already ticked has just unticked it. Ticking it again means a
    // click can switch between the two positions but never clear both.
    centerScreen->setChecked(true);
    fullScreen->setChecked(false);
    startupPosition = StartupPosition::center;
}

void StartupSettings::fullScreenClick()
{
    fullScreen->setChecked(true);
    centerScreen->setChecked(false);
    startupPosition = StartupPosition::zoomed;
}

void StartupSettings::askMarkClick()
{
    // The clicked box and its setting come first, the pair to be cleared second; autoMarkClick
    // passes them the other way round.
    markOption(askMark, askMarkWatchedStartup, autoMark, autoMarkWatchedStartup);
}

void StartupSettings::autoMarkClick()
{
    markOption(autoMark, autoMarkWatchedStartup, askMark, askMarkWatchedStartup);
}

void StartupSettings::autoStartClick()
{
    // Excludes no other option, so the state is stored as it is.
    autoStartupDownload = autoStart->isChecked();
}

} // namespace quenlark
