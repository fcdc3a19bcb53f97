#pragma once

#include "settings/SettingsPaneBase.h"
#include "toolkit/ViewController.h"

#include <QList>

namespace quenlark {

class AppearanceSettings;
class CacheSettings;
class ChannelSettings;
class DataSettings;
class DownloadSettings;
class FolderSettings;
class InterfaceSettings;
class NotificationSettingsPane;
class PlayerSettings;
class SearchSettings;
class StartupSettings;
class TransparentScrollView;
class VideoSettings;

// The scrolling column of the twelve panes, stacked in list order. A section choice scrolls its
// pane to the top and dims the others until the pointer next enters the column.
class SettingsPaneController : public ViewController {
    Q_OBJECT
public:
    static constexpr int unhighlightMsecs = 500;

    SettingsPaneController();
    ~SettingsPaneController() override;

    // Made on first use.
    TransparentScrollView* scrollView();
    // The scroll view's document, holding the panes' views.
    QWidget* documentView();
    bool isFocused = false;
    bool isLoaded = false;

    AppearanceSettings* const appearanceSettings;
    StartupSettings* const startupSettings;
    DownloadSettings* const downloadSettings;
    InterfaceSettings* const interfaceSettings;
    NotificationSettingsPane* const notificationSettings;
    PlayerSettings* const playerSettings;
    FolderSettings* const folderSettings;
    ChannelSettings* const subscriptionSettings;
    VideoSettings* const videoSettings;
    SearchSettings* const searchSettings;
    CacheSettings* const cacheSettings;
    DataSettings* const dataSettings;

    // The panes in column order.
    QList<SettingsPaneBase*> panes() const;
    SettingsPaneBase* pane(Settings id) const;

    void scrollToPane(Settings id);
    void highlightPane(QWidget* paneView);
    void unhighlightPanes();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewDidDisappear() override;

private:
    TransparentScrollView* _scrollView = nullptr;
};

} // namespace quenlark
