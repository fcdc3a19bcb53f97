/*
 * Works out which channels have a recent video, in a thread pool task. Newest dates from the
 * repository become day counts in `cache`, these become flags in `active`, and the main thread
 * then updates the visible rows. One mutex guards both maps and two counters: a changed
 * `generation` makes a running task start over, a changed `user` makes it give up. start() and
 * reset() use isRunning to avoid spawning a second task.
 */
#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "tree/EditableNodeController.h"
#include "tree/LiveOutlines.h"
#include "tree/NodeHelperBase.h"
#include "tree/NodeItem.h"

#include <common/Dispatch.h>
#include <common/Exception.h>
#include <common/Report.h>
#include <common/Views.h>
#include <data/Repository.h>

#include <QDateTime>
#include <QtConcurrent/qtconcurrenttask.h>

namespace quenlark {

namespace {
const QString source = QStringLiteral("Quenlark/ChannelActivity");
constexpr int daysPerMonth = 30;
} // namespace

ChannelActivity::ChannelActivity() = default;
ChannelActivity::~ChannelActivity() = default;

// Works on the inner hashes because the maps' own clear() would lock the same non-recursive mutex
// again and deadlock.
void ChannelActivity::emptyMaps()
{
    cache._map.clear();
    active._map.clear();
    ++_lock.generation;
}

void ChannelActivity::reset()
{
    {
        QMutexLocker lock(&_lock.mutex);
        emptyMaps();
    }
    if (isRunning.exchange(true))
        return;
    refresh();
}

void ChannelActivity::clear()
{
    QMutexLocker lock(&_lock.mutex);
    emptyMaps();
    ++_lock.user;
    // A dropped task returns without touching this flag. Left set, it would make each later
    // start() return early.
    isRunning = false;
    isReady = false;
}

void ChannelActivity::start()
{
    if (isRunning.exchange(true))
        return;
    refresh();
}

QFuture<void> ChannelActivity::refresh(int priority)
{
    // The task keeps the shared instance alive; one made elsewhere must outlive its refreshes.
    std::shared_ptr<ChannelActivity> self = weak_from_this().lock();
    // Read before the task is queued, so a sign-out while it still waits for a thread is noticed
    // as well.
    quint64 user = 0;
    {
        QMutexLocker lock(&_lock.mutex);
        user = _lock.user;
    }
    return QtConcurrent::task([this, self, user] { run(user); }).withPriority(priority).spawn();
}

void ChannelActivity::run(quint64 user)
{
    // A reset while this ran makes what it read out of date: read again rather than publish it.
    // After a sign-out nothing of it is wanted any more.
    for (;;) {
        quint64 generation = 0;
        QHash<QString, int> days;
        {
            QMutexLocker lock(&_lock.mutex);
            if (user != _lock.user)
                return;
            generation = _lock.generation;
            days = cache._map;
        }
        // Empty means not read yet. A failed scan or a database without videos leaves it empty
        // too, so the next refresh scans again.
        if (days.isEmpty()) {
            days = buildCache(user);
            QMutexLocker lock(&_lock.mutex);
            if (user != _lock.user)
                return;
            if (generation != _lock.generation)
                continue;
            // Written past the map's own assignment, which would raise the generation and make the
            // check below fail on every round.
            cache._map = days;
        }

        // With a setting of 3 the threshold is 90 days: a newest video 89 days old makes the
        // channel active, one 90 days old does not.
        const int threshold = channelActivityValue.wrappedValue() * daysPerMonth;
        QHash<QString, bool> flags;
        flags.reserve(days.size());
        for (auto it = days.cbegin(); it != days.cend(); ++it)
            flags.insert(it.key(), it.value() < threshold);

        QMutexLocker lock(&_lock.mutex);
        if (user != _lock.user)
            return;
        if (generation != _lock.generation)
            continue;
        active._map = std::move(flags);
        // Cleared under the lock that covers the generation check. A reset() therefore either
        // changes the generation in time for this task to see it, or finds the flag false and
        // starts a new one.
        isRunning = false;
        isReady = true;
        break;
    }

    std::weak_ptr<ChannelActivity> weak = weak_from_this();
    // For an instance not held by a shared_ptr the weak pointer is expired from the start; this
    // flag keeps that from being mistaken for a destroyed object.
    const bool shared = !weak.expired();
    Common::Dispatch::main([this, weak, shared] {
        if (shared && weak.expired())
            return;
        refreshNodes();
    });
}

QHash<QString, QDateTime> ChannelActivity::readNewest()
{
    return _repository->videos.newest();
}

QHash<QString, int> ChannelActivity::buildCache(quint64 user)
{
    // One date per channel: memory stays small however many videos are stored.
    QHash<QString, QDateTime> newest;
    try {
        newest = readNewest();
    } catch (const std::exception& error) {
        QMutexLocker lock(&_lock.mutex);
        // A dropped refresh read a database closed under it: no fault of the file.
        if (user == _lock.user)
            Common::report(error, source, QStringLiteral("buildCache()"));
        return {};
    }

    // Taken once, so all channels are measured against the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    QHash<QString, int> days;
    days.reserve(newest.size());
    for (auto it = newest.cbegin(); it != newest.cend(); ++it)
        days.insert(it.key(), wholeDays(it.value(), now));
    return days;
}

int ChannelActivity::wholeDays(const QDateTime& from, const QDateTime& to)
{
    const QDateTime a = from.toLocalTime();
    const QDateTime b = to.toLocalTime();
    // daysTo() counts midnights passed; a day that has not fully passed does not count.
    qint64 days = a.daysTo(b);
    // Monday 20:00 to Wednesday 08:00 passes two midnights, but two days added to the start
    // overshoot the end, so the result is 1. The second branch mirrors this and gives -1 for the
    // reverse order.
    if (days > 0 && a.addDays(days) > b)
        --days;
    else if (days < 0 && a.addDays(days) < b)
        ++days;
    return int(days);
}

void ChannelActivity::refreshNodes()
{
    EditableNodeController* outline = liveOutlines().channelOutline();
    NodeHelperBase* helper = outline ? outline->helper() : nullptr;
    if (!helper)
        return;
    for (NodeItem* item : helper->visibleItems())
        if (showChannelActivity.wrappedValue())
            item->updateActivity();
}

} // namespace quenlark
