/*
 * Turns the steps of a download run into texts and bar positions in the main window. DownloadRun
 * posts started, progressed and finished to the main thread for each service, and ended closes the
 * display whatever phase the run had reached. Nothing is kept between calls: the controllers are
 * looked up anew each time, so a window that comes or goes during a run needs no special handling.
 * failureText and resumeTime only build wording and touch no controller.
 */
#include "core/DownloadProgress.h"
#include "core/DownloadRun.h"
#include "shared/Settings.h"
#include "mainwindow/FooterController.h"
#include "mainwindow/HeaderController.h"
#include "mainwindow/ProgressController.h"
#include "mainwindow/ToolbarController.h"
#include "toolkit/NSLabel.h"
#include "toolkit/ProgressBar.h"

#include <common/Views.h>
#include <services/ServiceHelper.h>

namespace quenlark {

using ::Services::ServiceType;

// Two phases only: a type other than subscription reads as the video phase.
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
    // The header's label gives up its text only while the footer is hidden; the footer's label
    // below is written either way, so it is already right if the footer is shown later.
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
        // The bar gets the clamped value, the texts the raw one: 130 draws a full bar at 100 while
        // header and footer are handed 130.
        progress->progressBar->progressValue = qBound(0, value, 100);
        // The value is assigned as a plain field, so the repaint is asked for separately.
        progress->progressBar->update();
    }
    if (auto* header = Common::Views::resolve<HeaderController>())
        header->showProgress(text, value);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->showProgress(text, value);
}

void DownloadProgress::finished(ServiceType type)
{
    // The subscription service is followed by the video step of the same run, so its end keeps the
    // strip in place; only the video service's end hides it and passes true to the header.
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

// Takes no service type because a run can end in either phase or before one began, for instance
// when it is cancelled early.
void DownloadProgress::ended(const QString& failure)
{
    if (auto* progress = Common::Views::resolve<ProgressController>())
        progress->setShown(false);
    if (auto* header = Common::Views::resolve<HeaderController>())
        header->resetProgress(true);
    if (auto* footer = Common::Views::resolve<FooterController>())
        footer->progressLabel->setText(failure);
    refreshToolbar();
}

QString DownloadProgress::failureText(const DownloadFailure& failure)
{
    QString why;
    switch (failure.kind) {
    // Returns before the common prefix is added, so a run without a failure gives an empty text,
    // not a bare "Download failed."
    case DownloadFailure::none:
        return {};
    case DownloadFailure::signIn:
        why = failure.message;
        break;
    case DownloadFailure::reading:
        why = QStringLiteral("Your subscriptions on this computer could not be read.");
        break;
    case DownloadFailure::saving:
        why = QStringLiteral("What was downloaded could not be saved on this computer.");
        break;
    // A quota pause explains both kinds better than their own texts, so it is asked for first.
    // With a pause until nine the next morning, either kind gives "Download failed. YouTube's
    // daily quota is used up; downloads resume tomorrow at 09:00."
    case DownloadFailure::listing:
    case DownloadFailure::videos:
        // The services' errors then only say that they did not ask.
        if (const QDateTime until = ::Services::ServiceHelper::pausedUntil(); until.isValid())
            why = QStringLiteral("YouTube's daily quota is used up; downloads resume ") + resumeTime(until) + QStringLiteral(".");
        else if (failure.kind == DownloadFailure::listing)
            why = QStringLiteral("YouTube did not send the whole list of your subscriptions.");
        else
            why = QStringLiteral("YouTube did not send the new videos of every channel.");
        break;
    }
    return QStringLiteral("Download failed. ") + why;
}

QString DownloadProgress::resumeTime(const QDateTime& until)
{
    // Converted before any date is compared, since the local day can differ: 23:30 UTC is 01:30 of
    // the next day at UTC+2, which must read as tomorrow.
    const QDateTime local = until.toLocalTime();
    const QString time = local.toString(QStringLiteral("HH:mm"));
    const QDate today = QDate::currentDate();
    if (local.date() == today)
        return QStringLiteral("at ") + time;
    if (local.date() == today.addDays(1))
        return QStringLiteral("tomorrow at ") + time;
    return QStringLiteral("on ") + local.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" at ") + time;
}

void DownloadProgress::refreshToolbar()
{
    if (auto* toolbar = Common::Views::resolve<ToolbarController>())
        toolbar->updateButtons();
}

} // namespace quenlark
