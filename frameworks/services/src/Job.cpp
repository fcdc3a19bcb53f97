/*
 * Drives one run from start() to its closing callback. start() queues begin() on the network
 * thread, begin() creates the client and calls the subclass's run(), and finish(), stop() or a
 * cancel lead to end(), which reports and then completes the future. Once queued, the phase and
 * the client are handled on that thread alone, while the started and cancelled flags are also set
 * by callers. publish() is reached only from finish(), so a cancelled run hands over nothing.
 */
#include "services/Job.h"
#include "services/Configs.h"
#include "services/Settings.h"
#include "services/api/Client.h"

#include <common/NetworkThread.h>
#include <common/Store.h>

#include <QTimeZone>

namespace Services {

namespace {
// Google resets the daily quota at midnight Pacific time.
QDateTime nextQuotaReset(const QDateTime& nowUtc)
{
    const QTimeZone pacific("America/Los_Angeles");
    if (pacific.isValid()) {
        const QDateTime local = nowUtc.toTimeZone(pacific);
        // Building midnight in the zone itself accounts for daylight saving: it is 07:00 UTC in
        // summer and 08:00 UTC in winter.
        return QDateTime(local.date().addDays(1), QTime(0, 0), pacific).toUTC();
    }
    // Without time-zone data: midnight of standard time, 08:00 UTC.
    const QDateTime shifted = nowUtc.addSecs(-8 * 3600);
    // At 06:30 UTC the shifted clock shows 22:30 of the day before, so one day later means 08:00
    // of the current UTC day; at 09:00 UTC it shows 01:00 and the result is 08:00 tomorrow.
    return QDateTime(shifted.date().addDays(1), QTime(8, 0), Qt::UTC);
}

QString file(ServiceType type)
{
    return type == ServiceType::subscription ? QStringLiteral("Services/SubscriptionService")
                                             : QStringLiteral("Services/VideoService");
}
} // namespace

Job::Job(ServiceType type, std::weak_ptr<ServiceDelegate> delegate) : _type(type), _delegate(std::move(delegate))
{
    // The promise is started and its future taken here, so that start() has the same future for
    // its first and its later callers.
    _promise.start();
    _future = _promise.future();
}

Job::~Job() = default;

// The delegate is held weakly: the lock keeps it alive during the call, and once it is released
// the run goes on without callbacks.
template <class F>
void Job::notify(F call)
{
    if (const auto delegate = _delegate.lock())
        call(*delegate);
}

QFuture<void> Job::start()
{
    if (_started.exchange(true))
        return _future;
    // The queued call holds this reference until begin() runs, where _self takes over.
    auto self = shared_from_this();
    const bool queued = Common::NetworkThread::run([self](QNetworkAccessManager& manager) { self->begin(manager); });
    if (!queued) {
        // The application is quitting: nothing can be fetched, and nothing is to be stored.
        _cancelled = true;
        _phase = Phase::done;
        _cancelReported = true;
        notify([this](ServiceDelegate& d) { d.serviceCancelled(_type); });
        _promise.finish();
    }
    return _future;
}

void Job::cancel()
{
    // Before start() only the flag is set, and begin() finds it there. Repeated cancels stop here
    // too.
    if (_cancelled.exchange(true) || !_started)
        return;
    auto self = shared_from_this();
    Common::NetworkThread::run([self](QNetworkAccessManager&) { self->handleCancel(); });
}

void Job::begin(QNetworkAccessManager& manager)
{
    if (_cancelled) {
        _phase = Phase::done;
        _cancelReported = true;
        notify([this](ServiceDelegate& d) { d.serviceCancelled(_type); });
        _promise.finish();
        return;
    }
    // From here to end() the run owns itself, so client handlers can work with a plain pointer to
    // it.
    _self = shared_from_this();
    _phase = Phase::running;
    _client = std::make_unique<api::Client>(manager, _config->token, _config->refreshToken);
    notify([this](ServiceDelegate& d) { d.serviceStarted(_type); });
    progress(0);
    run();
}

void Job::handleCancel()
{
    if (_cancelReported)
        return;
    // A cancel that gets ahead of begin() matches neither phase and does nothing; begin() then
    // sees the flag and reports.
    if (_phase == Phase::running) {
        _client->abort();
        end(true);
    } else if (_phase == Phase::done) {
        _cancelReported = true;
        notify([this](ServiceDelegate& d) { d.serviceCancelled(_type); });
    }
}

void Job::progress(int value)
{
    value = qBound(0, value, 100);
    // Values only rise: after 40, another 40 or a 30 is dropped.
    if (value <= _lastProgress || _phase != Phase::running || _cancelled)
        return;
    _lastProgress = value;
    notify([this, value](ServiceDelegate& d) { d.serviceProgress(_type, value); });
}

void Job::finish()
{
    if (_phase != Phase::running)
        return;
    if (_cancelled) {
        // A cancel is on its way; never hand over a partial result as finished.
        _client->abort();
        end(true);
        return;
    }
    // The result must be filled before the finished callback invites anyone to read it, and
    // progress(100) has to come before end(), because progress() is silent once the phase is done.
    publish();
    progress(100);
    end(false);
}

void Job::end(bool cancelled)
{
    _phase = Phase::done;
    if (cancelled) {
        _cancelReported = true;
        notify([this](ServiceDelegate& d) { d.serviceCancelled(_type); });
    } else {
        notify([this](ServiceDelegate& d) { d.serviceFinished(_type); });
    }
    _promise.finish();
    // This may run inside one of the client's own handlers, and the run may hold the last
    // reference to itself: both go once the event loop is back.
    api::Client* client = _client.release();
    // Drops whatever is still queued or in flight, so that no handler reaches this object after
    // _self is given up.
    client->abort();
    QMetaObject::invokeMethod(client, [keep = std::move(_self)] {}, Qt::QueuedConnection);
    client->deleteLater();
}

void Job::stop(const ServiceError& failure)
{
    if (!isRunning())
        return;
    // The error goes in before finish(), since publish() copies the list from there.
    addError(failure);
    _client->abort();
    finish();
}

void Job::stopForQuota(const QString& function)
{
    // The pause is stored before the run stops, so preflight() of later runs and
    // ServiceHelper::pausedUntil() both find it.
    const QDateTime until = nextQuotaReset(QDateTime::currentDateTimeUtc());
    Common::Store::setValue(Settings::quotaPausedUntil, until);
    stop(error(QStringLiteral("YouTube's daily quota is used up; downloads resume after %1.")
                   .arg(until.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
               function));
}

ServiceError Job::error(const QString& message, const QString& function) const
{
    return ServiceError{message, file(_type), function};
}

std::optional<ServiceError> Job::preflight(const QString& function) const
{
    // The token goes to the API only over https (or to this machine); the feeds carry none.
    if (!Common::isAllowedAddress(_config->apiEndpoint, true))
        return error(QStringLiteral("The YouTube API address \"%1\" is not a secure address.")
                         .arg(_config->apiEndpoint.toDisplayString().left(200)),
                     function);
    if (_type == ServiceType::video && !Common::isAllowedAddress(_config->feedEndpoint, true))
        return error(QStringLiteral("The YouTube feed address \"%1\" is not a secure address.")
                         .arg(_config->feedEndpoint.toDisplayString().left(200)),
                     function);
    // An unset value converts to an invalid date and counts as no pause, as does a time already
    // past.
    const QDateTime until = Common::Store::value(Settings::quotaPausedUntil).toDateTime();
    if (until.isValid() && QDateTime::currentDateTimeUtc() < until)
        return error(QStringLiteral("YouTube's daily quota is used up; downloads resume after %1.")
                         .arg(until.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))),
                     function);
    return std::nullopt;
}

} // namespace Services
