#include "TempProfile.h"

#include <auth/TokenStore.h>
#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Links.h>
#include <common/Store.h>
#include <common/ThumbnailCache.h>
#include <common/Views.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
const QByteArray variables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"};

void point(const QString& root)
{
    const QString folders[] = {root + "/home", root + "/config", root + "/data", root + "/cache", root + "/runtime"};
    for (int i = 0; i < 5; ++i) {
        QDir().mkpath(folders[i]);
        qputenv(variables[i].constData(), QFile::encodeName(folders[i]));
    }
    QFile::setPermissions(root + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// No test reaches the maker's real site: its links lead to a loopback port that nothing listens
// on (a privileged one, so no test server takes it). A registered default, so the settings file
// stays empty; tests that serve the site store their own base.
void useClosedSite()
{
    Common::Store::registerDefaults({{Common::Links::baseAddressKey, QStringLiteral("https://127.0.0.1:1")}});
}
} // namespace

TempProfile::TempProfile()
{
    Q_ASSERT(_dir.isValid());
    for (const auto& v : variables)
        _saved.insert(v, qgetenv(v.constData()));
    point(_dir.path());
    Common::Store::reset(configFolder() + "/Quenlark/settings.ini");
    useClosedSite();
    Common::FileSystem::setUser(QStringLiteral("default"));
    Common::ThumbnailCache::setOptions({});
    // Tokens never reach the real keyring from a test.
    Auth::TokenStore::setShared(std::make_shared<Auth::MemoryTokenStore>());
    Common::Views::clear();
}

TempProfile::~TempProfile()
{
    Common::Views::clear();
    Common::Container::reset();
    Common::Store::reset(QStringLiteral("/nonexistent/quenlark-test-settings.ini"));
    Common::FileSystem::setUser(QStringLiteral("default"));
    Common::ThumbnailCache::setOptions({});
    Auth::TokenStore::setShared(std::make_shared<Auth::MemoryTokenStore>());
    for (auto it = _saved.begin(); it != _saved.end(); ++it)
        qputenv(it.key().constData(), it.value());
}

QString TempProfile::configFolder() const { return _dir.path() + "/config"; }
QString TempProfile::dataFolder() const { return _dir.path() + "/data"; }
QString TempProfile::cacheFolder() const { return _dir.path() + "/cache"; }
QString TempProfile::runtimeFolder() const { return _dir.path() + "/runtime"; }

void TempProfile::isolateProcess()
{
    static QTemporaryDir process(QDir::tempPath() + "/quenlark-test-XXXXXX");
    point(process.path());
    Common::Store::reset(process.path() + "/config/Quenlark/settings.ini");
    useClosedSite();
}
