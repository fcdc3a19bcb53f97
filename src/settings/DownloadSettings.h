#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// The 15-minute automatic download, switched at once, and the shortest video a download keeps.
class DownloadSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit DownloadSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const downloadPeriodically;
    const QString filterText = QStringLiteral("Do not download videos shorter than X seconds");
    NSCheckBox* const filterToggle;
    NSLabel* const filterLabel;
    TickSlider* filterSlider = nullptr;

public slots:
    void downloadPeriodicallyClick();
    void filterToggleClick();
    void sliderValueChanged();

protected:
    void viewDidLoad() override;

private:
    void applyFilterEnabled();
};

} // namespace quenlark
