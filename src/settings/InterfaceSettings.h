#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// The main window's layout and its toolbar, footer and progress strip.
class InterfaceSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit InterfaceSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const doubleLayout;
    NSCheckBox* const tripleLayout;
    NSCheckBox* const showToolbar;
    NSCheckBox* const showFooter;
    NSCheckBox* const showProgress;

public slots:
    void doubleLayoutClcik();
    void tripleLayoutClcik();
    void showToolbarClcik();
    void showFooterClick();
    void showProgressClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
