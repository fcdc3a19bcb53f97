#pragma once

#include "settings/SettingsPaneBase.h"

class QPushButton;

namespace quenlark {

// The application's folder and the signed-in user's folder: their paths to the clipboard, or
// opened in the file browser.
class DataSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit DataSettings(Settings id);

    NSLabel* const titleLabel;
    NSLabel* const appTitleLabel;
    QPushButton* const copyAppFolderButton;
    QPushButton* const openAppFolderButton;
    NSLabel* const userTitleLabel;
    QPushButton* const copyUserFolderButton;
    QPushButton* const openUserFolderButton;

public slots:
    void copyAppFolderPathClick();
    void openAppFolderClick();
    void copyUserFolderPathClick();
    void openUserFolderClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
