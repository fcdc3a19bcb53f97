#pragma once

#include "settings/SettingsPaneBase.h"
#include "shared/Settings.h"

namespace quenlark {

class EditableNodeController;

// The channels' sort order in the trees, the activity dots of the channel rows and the months
// without a new video after which a channel counts as inactive. Every change applies at once.
class ChannelSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit ChannelSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const sortTitle;
    NSCheckBox* const sortDate;
    const QString activityText = QStringLiteral("Mark subscriptions that have been inactive for more than X months");
    NSCheckBox* const ativityToggle;
    NSLabel* const activityLabel;
    TickSlider* activitySlider = nullptr;

public slots:
    void subSortTitleClick();
    void subSortDateClick();
    void showActivityClick();
    void sliderValueChanged();

protected:
    void viewDidLoad() override;

private:
    void sort(NSCheckBox* clicked, ChannelSortMode mode, NSCheckBox* other);
    void applyActivityEnabled();
    static void showIndicators(EditableNodeController* outline, bool shown);
};

} // namespace quenlark
