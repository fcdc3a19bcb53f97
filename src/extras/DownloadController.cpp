/*
 * Starts the update download as soon as the view has loaded, and shows its progress and its
 * outcome. The download manager reports through two callbacks, which are set before start() so
 * that even an immediate report finds them. When the view is about to disappear, the download is
 * cancelled.
 */
#include "extras/DownloadController.h"
#include "extras/DownloadManager.h"
#include "extras/UpdateChecker.h"

#include "toolkit/NSLabel.h"

#include <common/Links.h>

#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QStandardPaths>

namespace quenlark {

DownloadController::DownloadController() : downloadManager(new DownloadManager(this)) {}

void DownloadController::viewDidLoad()
{
    DownloadControllerBase::viewDidLoad();
    downloadManager->onProgress = [this](float share) { showProgress(share); };
    downloadManager->onComplete = [this](const std::optional<QString>& file, const std::optional<QString>& error) {
        showOutcome(file, error);
    };
    downloadManager->start(QUrl(Common::Links::quenlark()), QStandardPaths::writableLocation(QStandardPaths::DownloadLocation),
                           cachedLatestChecksum());
}

void DownloadController::viewWillDisappear()
{
    downloadManager->cancel();
}

void DownloadController::showProgress(float share)
{
    // A negative share means the progress is unknown; a range of 0 to 0 turns a QProgressBar into
    // a busy indicator.
    if (share < 0) {
        progressIndicator->setRange(0, 0);
        return;
    }
    // The range is set each time because an earlier negative share may have left the bar busy. The
    // percentage is cut, not rounded, so 0.456 shows 45, and it is held within 0 to 100.
    progressIndicator->setRange(0, 100);
    progressIndicator->setValue(qBound(0, int(share * 100), 100));
}

void DownloadController::showOutcome(const std::optional<QString>& file, const std::optional<QString>& error)
{
    // Ends a busy state left by showProgress(), so that the final 100 or 0 can show.
    progressIndicator->setRange(0, 100);
    if (file) {
        progressIndicator->setValue(100);
        titleLabel->setText(QStringLiteral("Quenlark Update Downloaded"));
        statusLabel->setText(QStringLiteral("Saved as ") + QDir::toNativeSeparators(*file));
        statusLabel->setToolTip(QDir::toNativeSeparators(*file));
    } else {
        progressIndicator->setValue(0);
        titleLabel->setText(QStringLiteral("Quenlark Update Not Downloaded"));
        statusLabel->setText(error.value_or(QString()));
        statusLabel->setToolTip(error.value_or(QString()));
    }
}

} // namespace quenlark
