/*
 * Lets the user pick the window layout and show or hide parts of the main window. The two layout
 * boxes exclude each other and pass the choice on to the command palette. The other three store
 * their setting first and then ask the live controller, if one resolves, to follow. The progress
 * box depends on the footer box and can be used only while the footer is shown.
 */
#include "settings/InterfaceSettings.h"

#include "core/Services.h"
#include "mainwindow/CommandPalette.h"
#include "mainwindow/MainControllerBase.h"
#include "mainwindow/ProgressController.h"
#include "shared/Settings.h"
#include "toolkit/NSCheckBox.h"
#include "toolkit/NSLabel.h"

#include <common/Views.h>

namespace quenlark {

InterfaceSettings::InterfaceSettings(Settings id)
    : SettingsPaneBase(id), titleLabel(makeTitle(QStringLiteral("User Interface"))),
      doubleLayout(makeCheckBox(QStringLiteral("Double window layout"))),
      tripleLayout(makeCheckBox(QStringLiteral("Triple window layout"))),
      showToolbar(makeCheckBox(QStringLiteral("Show main window toolbar"))),
      showFooter(makeCheckBox(QStringLiteral("Show main window footer"))),
      showProgress(makeCheckBox(QStringLiteral("Show service progress bar")))
{
}

void InterfaceSettings::viewDidLoad()
{
    SettingsPaneBase::viewDidLoad();
    layoutRows({{titleLabel, titleGap}, {doubleLayout, firstGap}, {tripleLayout, itemGap}, {showToolbar, groupGap},
                {showFooter, itemGap}, {showProgress, itemGap}});
    doubleLayout->setChecked(windowLayout == WindowLayout::double_);
    tripleLayout->setChecked(windowLayout == WindowLayout::triple);
    // The checkboxes share their names with the settings, so the namespace prefix is what selects
    // the stored value; without it the box itself would be named.
    showToolbar->setChecked(quenlark::showToolbar);
    showFooter->setChecked(quenlark::showFooter);
    showProgress->setChecked(quenlark::showProgress);
    // A disabled box still shows its stored state, so the user can see what will apply when the
    // footer returns.
    showProgress->setEnabled(quenlark::showFooter);
    connect(doubleLayout, &QAbstractButton::clicked, this, &InterfaceSettings::doubleLayoutClcik);
    connect(tripleLayout, &QAbstractButton::clicked, this, &InterfaceSettings::tripleLayoutClcik);
    connect(showToolbar, &QAbstractButton::clicked, this, &InterfaceSettings::showToolbarClcik);
    connect(showFooter, &QAbstractButton::clicked, this, &InterfaceSettings::showFooterClick);
    connect(showProgress, &QAbstractButton::clicked, this, &InterfaceSettings::showProgressClick);
}

// The palette stores the layout and rebuilds the main window; the pane never writes it.
void InterfaceSettings::doubleLayoutClcik()
{
    // The palette is called only when choose returns true, so a click it turns down does not
    // rebuild the window.
    if (choose(doubleLayout, {tripleLayout}))
        CommandPalette::shared().doubleWindowLayout();
}

void InterfaceSettings::tripleLayoutClcik()
{
    if (choose(tripleLayout, {doubleLayout}))
        CommandPalette::shared().tripleWindowLayout();
}

void InterfaceSettings::showToolbarClcik()
{
    // Stored before updateToolbar, which takes no argument; without a live main window the setting
    // alone changes.
    quenlark::showToolbar = showToolbar->isChecked();
    if (auto* main = Common::Views::resolve<MainControllerBase>())
        main->updateToolbar();
}

void InterfaceSettings::showFooterClick()
{
    quenlark::showFooter = showFooter->isChecked();
    // Only the box's availability changes: the progress setting keeps its value, so hiding and
    // showing the footer brings back the same choice.
    showProgress->setEnabled(quenlark::showFooter);
    if (auto* main = Common::Views::resolve<MainControllerBase>())
        main->updateFooter();
}

// Outside a download started by hand the strip follows the setting at the next one.
void InterfaceSettings::showProgressClick()
{
    quenlark::showProgress = showProgress->isChecked();
    if (!Services::downloadInProgress)
        return;
    // While a download is in progress the strip is switched at once, provided its controller
    // resolves.
    if (auto* progress = Common::Views::resolve<ProgressController>())
        progress->setShown(showProgress->isChecked());
}

} // namespace quenlark
