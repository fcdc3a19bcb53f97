/*
 * Shows two search options as check boxes and stores each one as soon as it is clicked.
 * viewDidLoad fills the boxes from the stored values before it connects the handlers, which copy a
 * box's state back.
 */
#include "settings/SearchSettings.h"

#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

SearchSettings::SearchSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Search"))),
      channelMetaSearch(makeCheckBox(QStringLiteral("Enable subscriptions meta search"))),
      videoMetaSearch(makeCheckBox(QStringLiteral("Enable video meta search")))
{
}

void SearchSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {channelMetaSearch, firstGap}, {videoMetaSearch, itemGap}});
    // Inside the class the bare name means the check box; the qualified one is the stored setting.
    // setChecked does not emit clicked, so loading stores nothing.
    channelMetaSearch->setChecked(quenlark::channelMetaSearch);
    videoMetaSearch->setChecked(quenlark::videoMetaSearch);
    connect(channelMetaSearch, &QAbstractButton::clicked, this, &SearchSettings::subscriptionMetaSearchClick);
    connect(videoMetaSearch, &QAbstractButton::clicked, this, &SearchSettings::videoMetaSearchClick);
}

void SearchSettings::subscriptionMetaSearchClick()
{
    quenlark::channelMetaSearch = channelMetaSearch->isChecked();
}

void SearchSettings::videoMetaSearchClick()
{
    quenlark::videoMetaSearch = videoMetaSearch->isChecked();
}

} // namespace quenlark
