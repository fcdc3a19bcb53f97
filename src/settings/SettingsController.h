#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class SettingsListController;
class SettingsPaneController;

// The settings window's content: the section list on the left, 170 wide, and the column of
// panes beside it. Escape closes the window; the pointer entering the column undims the panes.
class SettingsController : public ViewController {
    Q_OBJECT
public:
    static constexpr int listWidth = 170;

    SettingsController();
    ~SettingsController() override;

    SettingsListController* const settingsList;
    SettingsPaneController* const settingsPane;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quenlark
