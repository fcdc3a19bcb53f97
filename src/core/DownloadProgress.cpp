#include "core/DownloadProgress.h"
#include "core/Settings.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"

#include <common/Views.h>

namespace quenlark {

using ::Services::ServiceType;

QString DownloadProgress::phaseText(ServiceType type)
{
    return type == ServiceType::subscription ? QStringLiteral("Downloading New Subscriptions")
                                             : QStringLiteral("Downloading New Videos");
}

void DownloadProgress::started(ServiceType type)
{
    refreshToolbar();
    const QString text = phaseText(type);
    if (auto* progress = Common::Views::resolve<ProgressController>())
        progress->reset(type);
    if (!showFooter)
        if (auto* header = Common::Views::resolve<HeaderController>())
            header->mainLabel->setText(text);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->progressLabel->setText(text);
}

void DownloadProgress::progressed(ServiceType type, int value)
{
    refreshToolbar();
    const QString text = phaseText(type);
    if (auto* progress = Common::Views::resolve<ProgressController>()) {
        progress->progressBar->progressValue = qBound(0, value, 100);
        progress->progressBar->update();
    }
    if (auto* header = Common::Views::resolve<HeaderController>())
        header->showProgress(text, value);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->showProgress(text, value);
}

void DownloadProgress::finished(ServiceType type)
{
    const bool last = type == ServiceType::video;
    if (last)
        if (auto* progress = Common::Views::resolve<ProgressController>())
            progress->setShown(false);
    if (auto* header = Common::Views::resolve<HeaderController>())
        header->resetProgress(last);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->progressLabel->setText(QString());
    refreshToolbar();
}

void DownloadProgress::ended()
{
    if (auto* progress = Common::Views::resolve<ProgressController>())
        progress->setShown(false);
    if (auto* header = Common::Views::resolve<HeaderController>())
        header->resetProgress(true);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->progressLabel->setText(QString());
    refreshToolbar();
}

void DownloadProgress::refreshToolbar()
{
    if (auto* toolbar = Common::Views::resolve<ToolbarController>())
        toolbar->updateButtons();
}

} // namespace quenlark
