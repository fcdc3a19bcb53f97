#pragma once

#include <common/Container.h>

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <atomic>
#include <initializer_list>
#include <memory>
#include <utility>

namespace Data {
class Repository;
} // namespace Data

namespace quenlark {

class ChannelActivity;

// The lock of the activity's maps, the count of the changes made to them from outside a
// refresh, and the count of the sign-outs: a refresh started before one is dropped.
struct ActivityLock {
    QMutex mutex;
    quint64 generation = 0;
    quint64 user = 0;
};

// One of the activity's maps. The refresh task, the download's task and the main thread all
// reach it, so every access takes the activity's lock; a change from outside the refresh also
// tells a running refresh that what it computed is out of date.
template <class V>
class ActivityMap {
public:
    V value(const QString& id, const V& fallback = V()) const
    {
        QMutexLocker lock(&_lock.mutex);
        return _map.value(id, fallback);
    }
    bool contains(const QString& id) const
    {
        QMutexLocker lock(&_lock.mutex);
        return _map.contains(id);
    }
    qsizetype size() const
    {
        QMutexLocker lock(&_lock.mutex);
        return _map.size();
    }
    bool isEmpty() const { return size() == 0; }
    // A copy of the whole map.
    QHash<QString, V> snapshot() const
    {
        QMutexLocker lock(&_lock.mutex);
        return _map;
    }

    void insert(const QString& id, const V& value)
    {
        QMutexLocker lock(&_lock.mutex);
        _map.insert(id, value);
        ++_lock.generation;
    }
    void clear()
    {
        QMutexLocker lock(&_lock.mutex);
        _map.clear();
        ++_lock.generation;
    }
    ActivityMap& operator=(QHash<QString, V> map)
    {
        QMutexLocker lock(&_lock.mutex);
        _map = std::move(map);
        ++_lock.generation;
        return *this;
    }
    ActivityMap& operator=(std::initializer_list<std::pair<QString, V>> entries) { return *this = QHash<QString, V>(entries); }

    ActivityMap(const ActivityMap&) = delete;

private:
    friend class ChannelActivity;
    explicit ActivityMap(ActivityLock& lock) : _lock(lock) {}

    ActivityLock& _lock;
    QHash<QString, V> _map;
};

// Which channels count as active: their newest video is younger than "channelActivityValue"
// months of 30 days. The database scan is the expensive part, so the day counts are kept in
// `cache` and a change of the threshold only recomputes `active` from them.
class ChannelActivity : public std::enable_shared_from_this<ChannelActivity> {
    ActivityLock _lock; // first: the maps share it

public:
    ChannelActivity();
    virtual ~ChannelActivity();
    ChannelActivity(const ChannelActivity&) = delete;
    ChannelActivity& operator=(const ChannelActivity&) = delete;

    ActivityMap<int> cache{_lock};    // channel id -> whole days since its newest video
    ActivityMap<bool> active{_lock};  // channel id -> below the threshold
    std::atomic<bool> isRunning = false;
    std::atomic<bool> isReady = false;

    // Empties both maps, then starts a refresh unless one is running; that refresh reads the
    // database again. A refresh that is running when the maps are emptied reads it again too
    // instead of publishing what it had.
    void reset();
    // Starts a refresh unless one is running; a filled cache only has its flags recomputed.
    void start();
    // At sign-out: empties both maps and clears both flags. A refresh still under way is dropped
    // and the next start() begins a new one at once.
    void clear();
    // Builds the cache when it is empty, recomputes `active`, ends the running state and
    // recolours the visible rows. Runs in the thread pool (a lower `priority` waits behind other
    // tasks); does not set `isRunning` itself. One overtaken by clear() ends without a trace.
    QFuture<void> refresh(int priority = 0);
    // Main thread: the activity dots of the visible rows of the channel outline in use.
    void refreshNodes();

    // Whole days from `from` to `to` in the local calendar, any remainder dropped (negative
    // when `from` is later).
    static int wholeDays(const QDateTime& from, const QDateTime& to);

protected:
    // The database read of a scan: each stored channel's newest video date. Throws
    // Common::Exception.
    virtual QHash<QString, QDateTime> readNewest();

private:
    // `user` is the sign-out count at the refresh's start.
    void run(quint64 user);
    // The day counts from the database; empty after a failure, which is reported unless the
    // refresh has been dropped meanwhile.
    QHash<QString, int> buildCache(quint64 user);
    // Caller holds the lock.
    void emptyMaps();

    Common::Dependency<Data::Repository> _repository;
};

} // namespace quenlark
