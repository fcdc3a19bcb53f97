#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// The player pages' options; each page reads them itself when it next needs them.
class PlayerSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit PlayerSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const forceCiname;
    NSCheckBox* const forbidAutoplay;
    NSCheckBox* const autoStop;
    NSCheckBox* const playSound;

public slots:
    void forceCinameClick();
    void forbidAutoplayClick();
    void autoStopClick();
    void playSoundClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
