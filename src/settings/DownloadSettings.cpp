/*
 * Connects the download options to their stored settings. The periodic box also restarts or
 * invalidates the shared service timer, whereas the filter controls only store values and update
 * their own look. The filter's on/off state and its seconds are separate settings, so switching it
 * off loses no chosen duration.
 */
#include "settings/DownloadSettings.h"

#include "core/ServiceTimer.h"
#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

#include <common/Container.h>

namespace quenlark {

// filterText is declared ahead of filterLabel in the class, so it is ready when makeSliderLabel
// reads it here.
DownloadSettings::DownloadSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Download Videos"))),
      downloadPeriodically(makeCheckBox(QStringLiteral("Download new videos every 15 minutes"))),
      filterToggle(makeCheckBox(QStringLiteral("Filter video download by duration"))),
      filterLabel(makeSliderLabel(filterText))
{
}

void DownloadSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    const int seconds = durationFilterSeconds;
    filterSlider = new TickSlider(30, 300, 10);
    // Set before valueChanged is connected further down, so showing the stored seconds does not
    // write them back.
    filterSlider->setValue(seconds);
    filterLabel->setText(filled(filterText, seconds));
    layoutRows({{titleLabel, titleGap}, {downloadPeriodically, firstGap}, {filterToggle, 16},
                {filterLabel, itemGap, sliderLabelWidth}, {filterSlider, itemGap, sliderWidth}});
    // Inside the class the bare name means the checkbox; the qualified one is the stored setting.
    downloadPeriodically->setChecked(quenlark::downloadPeriodically);
    filterToggle->setChecked(durationFilter);
    applyFilterEnabled();
    connect(downloadPeriodically, &QAbstractButton::clicked, this, &DownloadSettings::downloadPeriodicallyClick);
    connect(filterToggle, &QAbstractButton::clicked, this, &DownloadSettings::filterToggleClick);
    connect(filterSlider, &QSlider::valueChanged, this, &DownloadSettings::sliderValueChanged);
}

// A download already running goes on either way.
void DownloadSettings::downloadPeriodicallyClick()
{
    auto& timer = Common::Container::resolve<ServiceTimer>();
    // Either way the setting is written before the timer is touched, so the two agree once the
    // handler returns.
    if (downloadPeriodically->isChecked()) {
        quenlark::downloadPeriodically = true;
        timer.restart();
    } else {
        quenlark::downloadPeriodically = false;
        timer.invalidate();
    }
}

void DownloadSettings::filterToggleClick()
{
    durationFilter = filterToggle->isChecked();
    applyFilterEnabled();
}

void DownloadSettings::applyFilterEnabled()
{
    // Reads the setting, not the box, so it must run after the setting is stored, and only once
    // the slider exists.
    setDimmed(filterLabel, !durationFilter);
    filterSlider->setEnabled(durationFilter);
}

void DownloadSettings::sliderValueChanged()
{
    const int seconds = filterSlider->value();
    filterLabel->setText(filled(filterText, seconds));
    durationFilterSeconds = seconds;
}

} // namespace quenlark
