/*
 * Ties two exclusive checkboxes to the stored folder position. Loading checks the box that matches
 * it, and a click stores the other position only when choose accepts it. No tree is reloaded from
 * here.
 */
#include "settings/FolderSettings.h"

#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

namespace quenlark {

FolderSettings::FolderSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("Category"))),
      folderAbove(makeCheckBox(QStringLiteral("Show category above subscriptions"))),
      folderBelow(makeCheckBox(QStringLiteral("Show category below subscriptions")))
{
}

void FolderSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {folderAbove, firstGap}, {folderBelow, itemGap}});
    // The bare folderAbove is the checkbox; the qualified one is the stored value of the same
    // name.
    folderAbove->setChecked(folderPosition == FolderPosition::folderAbove);
    folderBelow->setChecked(folderPosition == FolderPosition::folderBelow);
    connect(folderAbove, &QAbstractButton::clicked, this, &FolderSettings::folderAboveClick);
    connect(folderBelow, &QAbstractButton::clicked, this, &FolderSettings::folderBelowClick);
}

void FolderSettings::folderAboveClick()
{
    // When choose returns false the stored position stays as it was.
    if (choose(folderAbove, {folderBelow}))
        folderPosition = FolderPosition::folderAbove;
}

void FolderSettings::folderBelowClick()
{
    if (choose(folderBelow, {folderAbove}))
        folderPosition = FolderPosition::folderBelow;
}

} // namespace quenlark
