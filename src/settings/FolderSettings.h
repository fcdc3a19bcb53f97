#pragma once

#include "settings/SettingsPaneBase.h"

namespace quenlark {

// Categories above or below the channels of the two-column tree; the tree reads it when it
// next loads a level.
class FolderSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit FolderSettings(Settings id);

    NSLabel* const titleLabel;
    NSCheckBox* const folderAbove;
    NSCheckBox* const folderBelow;

public slots:
    void folderAboveClick();
    void folderBelowClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
