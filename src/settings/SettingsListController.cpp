/*
 * Fills the list of sections and turns a selection into a scroll of the pane column. Each row
 * carries its section's raw value as id; paneSelected converts that back to a Settings value and
 * hands it to the SettingsPaneController it looks up through Common::Views, so neither controller
 * holds a pointer to the other.
 */
#include "settings/SettingsListController.h"

#include "settings/SettingsPaneBase.h"
#include "settings/SettingsPaneController.h"
#include "toolkit/Layout.h"
#include "toolkit/lists/ListView.h"
#include "toolkit/lists/PlainTableView.h"

#include <common/Views.h>

namespace quenlark {

namespace {

// The sections in list order, which is also the order of the panes in the column.
const QList<QPair<QString, Settings>>& sections()
{
    // Kept by hand in the same order as SettingsPaneController::panes(). It is not the order of
    // the enum, where startup comes before interface and subscription before folders.
    static const QList<QPair<QString, Settings>> list = {
        {QStringLiteral("Appearance"), Settings::appearance},
        {QStringLiteral("User Interface"), Settings::interface},
        {QStringLiteral("Application Startup"), Settings::startup},
        {QStringLiteral("Video Downloads"), Settings::download},
        {QStringLiteral("Notifications"), Settings::notifications},
        {QStringLiteral("YouTube Player"), Settings::player},
        {QStringLiteral("Categories"), Settings::folders},
        {QStringLiteral("Subscriptions"), Settings::subscription},
        {QStringLiteral("Videos"), Settings::videos},
        {QStringLiteral("Search"), Settings::search},
        {QStringLiteral("Cache"), Settings::cache},
        {QStringLiteral("User Data"), Settings::data},
    };
    return list;
}

} // namespace

SettingsListController::SettingsListController() : listView(new ListView) {}

void SettingsListController::viewDidLoad()
{
    ViewController::viewDidLoad();
    listView->setParent(view());
    listView->show();
    pinTop(listView, nullptr, 0);
    pinBottom(listView, nullptr, 0);
    pinLeft(listView, nullptr, 0);
    pinRight(listView, nullptr, 0);
    listView->heightOfRow = 30;
    // Nothing is chosen when the window opens.
    listView->tableView->setAllowsEmptySelection(true);
    listView->selectedItemsChaned = [this](const QList<ListItem>& items) { paneSelected(items); };
    listView->items.clear();
    for (const auto& [title, pane] : sections())
        listView->items.append(ListItem{title, settingsRawValue(pane), std::nullopt});
    listView->tableView->reloadData();
}

void SettingsListController::paneSelected(const QList<ListItem>& items)
{
    // The table allows an empty selection, and first() must not be called on an empty list.
    if (items.isEmpty())
        return;
    const std::optional<Settings> pane = settingsFromRawValue(items.first().id);
    if (!pane)
        return;
    // The column registers itself when it appears and is removed when it disappears. If none is
    // found, the choice is dropped.
    if (auto* column = Common::Views::resolve<SettingsPaneController>())
        column->scrollToPane(*pane);
}

} // namespace quenlark
