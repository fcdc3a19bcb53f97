/*
 * Gives a benchmark a throwaway user. The constructor moves the XDG folders into a temporary
 * directory, open() registers settings and services there, and openGeneratedUser() adds a database
 * and channel pictures. GeneratedUserApp runs these steps through the order of its members, so
 * reordering them changes the setup.
 */
#include "BenchHome.h"
#include "DataGenerator.h"

#include "core/ChannelActivity.h"
#include "shared/Changes.h"
#include "shared/Settings.h"

#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Store.h>
#include <common/ThumbnailCache.h>
#include <data/Data.h>
#include <data/Schema.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

BenchHome::BenchHome()
{
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(_dir.path() + QLatin1Char('/') + QLatin1String(variable)));
}

void BenchHome::open()
{
    Common::Store::reset(_dir.path() + QStringLiteral("/settings.ini"));
    quenlark::registerDefaultSettings();
    Common::Container::registerType<Data::Repository>();
    Common::Container::registerType<Data::Schema>();
    Common::Container::registerType<quenlark::ChannelActivity>();
    Common::Container::registerType<quenlark::Changes>();
}

void seedThumbnails(const QString& folder, const QStringList& ids, QSize size)
{
    const Common::ThumbnailCache cache(folder);
    QDir().mkpath(cache.folder());
    // Only a file that decodes is answered from the cache.
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 60, 60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The picture is encoded once and the same bytes go to each id; an id without a cache path is
    // skipped.
    for (const QString& id : ids) {
        QFile file(cache.path(id));
        if (!cache.path(id).isEmpty() && file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }
}

GeneratedData openGeneratedUser(const BenchHome& home)
{
    // Comes first because it leaves the new database open for the schema set up next.
    const GeneratedData generated = generateDatabase(home.path() + QStringLiteral("/bench.sqlite"));
    Common::Container::resolve<Data::Schema>().set();
    seedThumbnails(Common::FileSystem::channelThumbnails(), generated.channels, QSize(32, 32));
    return generated;
}

GeneratedUserApp::Headless::Headless()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The comma expression runs home.open() after `app` is constructed and before the data is
// generated, since members are initialised in the order they are declared.
GeneratedUserApp::GeneratedUserApp(int& argc, char** argv)
    : app(argc, argv), data((home.open(), openGeneratedUser(home)))
{
}

GeneratedUserApp::~GeneratedUserApp()
{
    Common::Container::reset();
}
