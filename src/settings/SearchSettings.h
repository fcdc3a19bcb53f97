#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// Whether the subscription and video searches also look at descriptions and tags; read by the
// next search.
class SearchSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit SearchSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const channelMetaSearch;
    NSCheckBox* const videoMetaSearch;

public slots:
    void subscriptionMetaSearchClick();
    void videoMetaSearchClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
