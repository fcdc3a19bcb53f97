#pragma once

#include "toolkit/ViewController.h"
#include "toolkit/lists/ListItem.h"

#include <QList>

namespace quenlark {

class ListView;

// The list of the twelve sections; choosing one scrolls the column of panes to it.
class SettingsListController : public ViewController {
    Q_OBJECT
public:
    SettingsListController();

    ListView* const listView;

    void paneSelected(const QList<ListItem>& items);

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
