#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// Where the main window opens, and what happens to the unwatched videos and the download when
// it is first shown; read at the next opening of the main window.
class StartupSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit StartupSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const centerScreen;
    NSCheckBox* const fullScreen;
    NSCheckBox* const askMark;
    NSCheckBox* const autoMark;
    NSCheckBox* const autoStart;

public slots:
    void centerScreenClick();
    void fullScreenClick();
    void askMarkClick();
    void autoMarkClick();
    void autoStartClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
