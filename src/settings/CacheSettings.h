#pragma once

#include "settings/SettingsPaneBase.h"

#include <QFileInfo>
#include <functional>

class QPushButton;

namespace quenlark {

// The disk space of the video and channel thumbnail folders, and their emptying.
class CacheSettings : public SettingsPaneBase {
    Q_OBJECT
public:
    explicit CacheSettings(Settings id);

    NSLabel* const titleLabel;
    NSLabel* const videoLabel;
    NSLabel* const channelLabel;
    QPushButton* const clearButton;

    // Removes one entry of a folder being cleared: a file or link itself, a folder with what is
    // inside it (links inside are removed, not followed). False when it could not.
    std::function<bool(const QFileInfo& entry)> removeEntry = &CacheSettings::remove;
    static bool remove(const QFileInfo& entry);

    // The bytes allocated to the folder's files, one level deep; subfolders are not counted and
    // links count their own size, not their target's. 0 for a folder that cannot be listed.
    static double directorySize(const QString& folder);
    // Empties the folder, entry by entry in name order, stopping at the first that cannot be
    // removed. Only an absolute path inside the application's own folders is touched.
    void clearDirectory(const QString& folder) const;
    // The folder's real path when it lies inside the application's data or cache folder (after
    // resolving links); empty otherwise.
    static QString ownFolder(const QString& folder);

    // Measures both folders and shows the sizes.
    void showSizes();

public slots:
    void clearButtonClick();

protected:
    void viewDidLoad() override;
};

} // namespace quenlark
