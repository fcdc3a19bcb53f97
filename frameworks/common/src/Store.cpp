/*
 * Keeps key-value settings in one INI file, with in-memory defaults behind them. A single State,
 * guarded by its mutex, holds the path, the settings object and the defaults. Public methods take
 * the lock first, and those that touch stored values then go through settings(), which opens the
 * file on first use.
 */
#include "common/Store.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace Common {

namespace {
struct State {
    QMutex mutex;
    QString path;
    std::unique_ptr<QSettings> settings;
    QVariantMap defaults;
};

State& state()
{
    static State s;
    return s;
}

QString defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Quenlark/settings.ini");
}

// Caller holds the mutex.
QSettings& settings()
{
    State& s = state();
    if (!s.settings) {
        if (s.path.isEmpty())
            s.path = defaultPath();
        s.settings = std::make_unique<QSettings>(s.path, QSettings::IniFormat);
        // Every write syncs under the mutex. Without a thread, the settings' own deferred sync
        // can never run unlocked in the thread that happened to create them.
        s.settings->moveToThread(nullptr);
    }
    return *s.settings;
}
} // namespace

void Store::registerDefaults(const QVariantMap& defaults)
{
    QMutexLocker lock(&state().mutex);
    for (auto it = defaults.begin(); it != defaults.end(); ++it)
        state().defaults.insert(it.key(), it.value());
}

QVariant Store::value(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    QSettings& s = settings();
    // A stored value wins over a registered default; a key with neither gives an invalid QVariant.
    if (s.contains(key))
        return s.value(key);
    return state().defaults.value(key);
}

namespace {
// Caller holds the mutex.
void flush(QSettings& s)
{
    s.sync();
    // Each change queues an UpdateRequest event on the settings object. The sync above has done
    // that work, and no thread would take the event, so it is dropped.
    QCoreApplication::removePostedEvents(&s, QEvent::UpdateRequest);
}
} // namespace

void Store::setValue(const QString& key, const QVariant& value)
{
    QMutexLocker lock(&state().mutex);
    QSettings& s = settings();
    s.setValue(key, value);
    flush(s);
}

bool Store::isStored(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    return settings().contains(key);
}

void Store::removeValue(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    settings().remove(key);
    flush(settings());
}

QString Store::path()
{
    QMutexLocker lock(&state().mutex);
    // Called for its side effect: it fills in the default path when none was set.
    settings();
    return state().path;
}

void Store::reset(const QString& path)
{
    QMutexLocker lock(&state().mutex);
    // Destroying the settings writes pending changes to the old file. The next access opens the
    // new path, or the default one if it is empty.
    state().settings.reset();
    state().defaults.clear();
    state().path = path;
}

} // namespace Common
