#pragma once

#include "settings/SettingsPaneBase.h"
#include "shared/Settings.h"

namespace quenlark {

// All videos or only the unwatched ones in the video list, applied to the live list at once.
class VideoSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit VideoSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const showAll;
    NSCheckBox* const showUnwatched;

public slots:
    void showAllClick();
    void showUnwatchedClick();

protected:
    void viewDidLoad() override;

private:
    void setMode(VideoListMode mode);
};

} // namespace quenlark
