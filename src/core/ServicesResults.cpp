// What a finished service brings: its errors reported, its result stored in one transaction,
// then the in-memory tree, the outlines, the video list, the footer and the Dock badge brought
// up to date on the main thread.

#include "core/ChannelActivity.h"
#include "core/DownloadRun.h"
#include "core/NotificationManager.h"
#include "core/Services.h"
#include "edits/ArchiveController.h"
#include "shared/Settings.h"
#include "mainwindow/FooterController.h"
#include "player/VideoController.h"
#include "tree/ChannelNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/MixedNodeController.h"
#include "tree/NodeHelperBase.h"
#include "shared/TreeState.h"

#include <common/Container.h>
#include <common/Dispatch.h>
#include <common/Exception.h>
#include <common/Report.h>
#include <common/Views.h>
#include <data/Database.h>
#include <data/Repository.h>
#include <data/Schema.h>
#include <data/sqlite/Transaction.h>
#include <services/ServiceHelper.h>
#include <services/SubscriptionService.h>
#include <services/VideoService.h>

#include <QtConcurrent/QtConcurrentRun>

namespace quenlark {

namespace {

const QString source = QStringLiteral("Quenlark/Services");

// Each error is reported; any of them makes the run a failed one.
void reportErrors(DownloadRun& run, const QList<::Services::ServiceError>& errors, DownloadFailure::Kind kind,
                  const QString& function)
{
    for (const ::Services::ServiceError& error : errors)
        Common::report(Common::Exception(error.message, error.file, error.function), source, function);
    if (!errors.isEmpty())
        run.fail({kind, {}});
}

// A cancel that came while the result was being stored: nothing of it is kept.
struct Cancelled {};

// Runs the store calls as one transaction on this thread's connection: either all of them are
// kept or none. A sign-out and sign-in in between cannot move the later calls to the next
// user's database.
template <class Work>
void storeAtomically(const std::shared_ptr<DownloadRun>& run, Work&& work)
{
    auto connection = Data::Database::connection();
    const Data::Database::Pin pin(connection);
    Data::Sqlite::Transaction transaction(*connection);
    work();
    if (run->isCancelled())
        throw Cancelled{};
    transaction.commit();
}

} // namespace

void Services::subscriptionServiceFinished(std::shared_ptr<DownloadRun> run)
{
    const auto service = run->subscription();
    if (!service || service->isCancelled() || run->isCancelled())
        return;
    const ::Services::SubscriptionResult result = *service->result;
    const qint64 serviceInfo = service->config.serviceInfo;

    reportErrors(*run, result.errors, DownloadFailure::listing, QStringLiteral("subscriptionServiceFinished()"));

    const Data::Repository& repository = _repository.get();
    try {
        storeAtomically(run, [&] {
            repository.channels.insert(result.channels);
            repository.metadata.insert(result.channelMetadata);
            repository.videos.erase(result.removed);
            repository.channels.erase(result.removed);
            repository.metadata.erase(result.removed);
            ::Services::ServiceHelper::updateServiceInfo(serviceInfo);
        });
    } catch (const Cancelled&) {
        return;
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("subscriptionServiceFinished()"));
        run->fail({DownloadFailure::saving, {}});
        Common::Dispatch::main([self = weak_from_this(), run] {
            if (const auto services = self.lock())
                services->endRun(run, false);
        });
        return;
    }

    Common::Dispatch::main([self = weak_from_this(), run, result] {
        const auto services = self.lock();
        if (!services || !services->isCurrent(run) || run->isCancelled())
            return;
        auto& schema = services->_schema.get();
        schema.insert(result.channels);
        // Their unwatched videos leave the categories' counts while they are still in the tree.
        schema.decrease(result.removed);
        schema.erase(result.removed);

        auto* videos = Common::Views::resolve<VideoController>();
        if (videos) {
            videos->channelCache.add(result.channels);
            videos->channelCache.remove(result.removed);
        }
        if (!result.removed.isEmpty()) {
            QStringList selected = selectedChannels;
            selected.removeIf([&](const QString& id) { return result.removed.contains(id); });
            if (selected.size() != selectedChannels.size()) {
                selectedChannels = selected;
                // The list would go on showing the removed channels' videos.
                if (videos)
                    videos->reloadVideos();
            }
        }

        const LiveOutlines outlines = liveOutlines();
        if (outlines.mixed)
            outlines.mixed->insertChannels(result.channels);
        else if (outlines.channels)
            outlines.channels->insertChannels(result.channels);
        if (!result.removed.isEmpty()) {
            if (EditableNodeController* channels = outlines.channelOutline())
                channels->helper()->removeNodes(result.removed);
            refreshVisibleCounts(outlines.folderOutline());
            if (auto* archive = Common::Views::resolve<ArchiveController>())
                archive->reloadItems();
        }

        if (auto* footer = Common::Views::resolve<FooterController>()) {
            footer->channelCount = schema.channelCount();
            footer->updateCounts();
        }

        services->videoService = std::make_shared<ServiceHandle>(run, ::Services::ServiceType::video);
        services->startVideoService(run);
    });
}

void Services::videoServiceFinished(std::shared_ptr<DownloadRun> run)
{
    const auto service = run->video();
    if (!service || service->isCancelled() || run->isCancelled())
        return;
    const ::Services::VideoResult result = *service->result;

    reportErrors(*run, result.errors, DownloadFailure::videos, QStringLiteral("videoServiceFinished()"));

    const Data::Repository& repository = _repository.get();
    const auto end = [self = weak_from_this(), run] {
        if (const auto services = self.lock())
            services->endRun(run, false);
    };
    try {
        storeAtomically(run, [&] {
            repository.videos.insert(result.videos);
            repository.metadata.insert(result.videoMetadata);
            ::Services::ServiceHelper::updateServiceInfo(QDateTime::currentDateTimeUtc());
        });
    } catch (const Cancelled&) {
        return;
    } catch (const std::exception& error) {
        Common::report(error, source, QStringLiteral("videoServiceFinished()"));
        run->fail({DownloadFailure::saving, {}});
        Common::Dispatch::main(end);
        return;
    }

    if (showChannelActivity && !result.videos.isEmpty())
        Common::Container::resolve<ChannelActivity>().reset();

    Common::Dispatch::main([self = weak_from_this(), run, idCount = result.idCount, end] {
        const auto services = self.lock();
        if (!services || !services->isCurrent(run) || run->isCancelled())
            return;
        // A marking may have run since the store: it marked and recorded these videos and took
        // them out of the counters already, so the channels are counted from the database.
        if (!services->_schema->recount(idCount.keys()))
            services->_schema->increase(idCount);

        refreshVisibleCounts(liveOutlines().all());

        if (auto* videos = Common::Views::resolve<VideoController>())
            videos->newVideosFound(idCount);
        if (auto* footer = Common::Views::resolve<FooterController>()) {
            footer->videoCount = services->_schema->videoCount();
            footer->updateCounts();
        }
        if (showDockBadge)
            NotificationManager::center().getNotificationSettings(
                [](const NotificationSettings& settings) { NotificationManager::showBadge(settings); });
        end();
    });
}

} // namespace quenlark
