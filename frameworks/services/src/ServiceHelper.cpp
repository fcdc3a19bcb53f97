/*
 * Limits manual runs per time window and records the last stored results. The mutex guards the
 * start of the window, while the counters are atomics that can be read without it. The records go
 * through State into the user's JSON file.
 */
#include "services/ServiceHelper.h"
#include "services/Settings.h"
#include "services/State.h"

#include <common/FileSystem.h>
#include <common/Store.h>

#include <QMutex>

namespace Services {

namespace {
QMutex windowMutex;
QDateTime windowStart;

QString stateFile()
{
    return Common::FileSystem::userFolder() + QStringLiteral("/services.json");
}

const QString subscriptionKey = QStringLiteral("subscriptionInfo");
const QString videoKey = QStringLiteral("videoDate");
} // namespace

bool ServiceHelper::isServiceAllowedToRun()
{
    return isServiceAllowedToRun(QDateTime::currentDateTimeUtc());
}

bool ServiceHelper::isServiceAllowedToRun(const QDateTime& now)
{
    QMutexLocker lock(&windowMutex);
    const qint64 window = qint64(windowMinutes) * 60;
    // The window opens with the first run asked for, not at fixed clock times. A negative distance
    // means the clock was set back; without this test the wait could grow far beyond the window.
    if (!windowStart.isValid() || windowStart.secsTo(now) >= window || windowStart.secsTo(now) < 0) {
        windowStart = now;
        runs = manualRuns;
    }
    int left = runs.load();
    while (left > 0) {
        // `runs` is public and can change without the mutex; a failed exchange reloads `left` and
        // the loop tests it again.
        if (runs.compare_exchange_weak(left, left - 1)) {
            wait = 0;
            return true;
        }
    }
    const qint64 remaining = window - windowStart.secsTo(now);
    // Rounds up to whole minutes: 61 seconds left give (61 + 59) / 60 = 2, and 60 give 1.
    wait = int(qMax<qint64>(1, (remaining + 59) / 60));
    return false;
}

QDateTime ServiceHelper::pausedUntil()
{
    const QDateTime until = Common::Store::value(Settings::quotaPausedUntil).toDateTime();
    return until.isValid() && QDateTime::currentDateTimeUtc() < until ? until.toUTC() : QDateTime();
}

void ServiceHelper::updateServiceInfo(qint64 serviceInfo)
{
    State::setValue(stateFile(), subscriptionKey, double(serviceInfo));
}

void ServiceHelper::updateServiceInfo(const QDateTime& date)
{
    State::setValue(stateFile(), videoKey, date.toUTC().toString(Qt::ISODateWithMs));
}

qint64 ServiceHelper::subscriptionInfo()
{
    return qint64(State::value(stateFile(), subscriptionKey).toDouble());
}

QDateTime ServiceHelper::videoDate()
{
    return QDateTime::fromString(State::value(stateFile(), videoKey).toString(), Qt::ISODateWithMs);
}

void ServiceHelper::reset()
{
    QMutexLocker lock(&windowMutex);
    windowStart = QDateTime();
    runs = manualRuns;
    wait = 0;
}

} // namespace Services
