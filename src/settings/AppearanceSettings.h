#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// The application's look: the desktop's as it is now, fixed dark or fixed light.
class AppearanceSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit AppearanceSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const systemButton;
    NSCheckBox* const darkButton;
    NSCheckBox* const lightButton;

public slots:
    void systemButtonClick();
    void darkButtonClick();
    void lightButtonClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
