#pragma once

#include "extras/DownloadControllerBase.h"

#include <optional>

namespace quenlark {

class DownloadManager;

// Downloads the release into the user's Downloads folder as soon as its view loads, shows the
// progress (a busy bar while the size is unknown) and then the saved file or the error. Closing
// the window stops the transfer.
class DownloadController : public DownloadControllerBase {
    Q_OBJECT
public:
    DownloadController();

    DownloadManager* const downloadManager;

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;

private:
    void showProgress(float share);
    void showOutcome(const std::optional<QString>& file, const std::optional<QString>& error);
};

} // namespace quenlark
