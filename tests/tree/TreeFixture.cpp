/*
 * Fills a temporary profile with a small, fixed set of categories, channels and videos and builds
 * the in-memory tree from it. TreeProfile registers the services, opens the database, inserts the
 * records and loads the schema, in that order; its destructor resets the shared state and closes
 * the database. The tests' expected ids, orders and counts rest on the literals here.
 * StatementCounter and serveThumbnails() are extras that a test sets up on its own.
 */
#include "TreeFixture.h"

#include "core/ChannelActivity.h"
#include "shared/Settings.h"
#include "support/LoopbackServer.h"
#include "shared/Changes.h"
#include "shared/MoveCache.h"
#include "tree/NodeItem.h"
#include "tree/SearchControllers.h"
#include "shared/TreeState.h"

#include <common/ThumbnailCache.h>
#include <common/Container.h>
#include <common/FileSystem.h>
#include <common/Identifier.h>
#include <data/Data.h>
#include <data/sqlite/Connection.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <sqlite3.h>

namespace tree_test {

namespace {
// The subscription date is noon UTC on 1 January 2024 plus `day` days, so day 5 gives 6 January.
// Without a base the thumbnail stays unset.
Data::Channel channel(const QString& id, const QString& parent, const QString& title, int day, const QString& base,
                      bool removed = false)
{
    Data::Channel c;
    c.id = id;
    c.parent = parent;
    c.title = title;
    c.subscribed = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC).addDays(day);
    if (!base.isEmpty())
        c.thumbnail = base + QLatin1Char('/') + id + QStringLiteral(".png");
    c.removed = removed;
    return c;
}

int traceStatement(unsigned, void* context, void*, void* text)
{
    // The context is the StatementCounter that registered itself, so its address must stay the
    // same while tracing is on; it cannot be copied.
    const QString sql = QString::fromUtf8(static_cast<const char*>(text));
    // Statements run by triggers come as comments.
    if (!sql.startsWith(QLatin1String("--")))
        static_cast<StatementCounter*>(context)->statements.append(sql);
    return 0;
}
} // namespace

// Jazz lies inside Music, the others at the root. A change here shifts the row lists that tests
// spell out.
QList<Data::Folder> fixtureFolders()
{
    const QString& root = Common::Identifier::empty;
    return {
        Data::Folder{ids::music, root, QStringLiteral("Music"), false},
        Data::Folder{ids::jazz, ids::music, QStringLiteral("Jazz"), false},
        Data::Folder{ids::news, root, QStringLiteral("News"), false},
        Data::Folder{ids::science, root, QStringLiteral("Science"), false},
        Data::Folder{ids::gone, root, QStringLiteral("Gone Category"), true},
    };
}

// The number after each channel is its unwatched count. Music sums to 8 with Jazz (0 + 5 + 3),
// News to 3, Science to 4, and with Garden's 7 the live channels reach 22; the archived channel's
// 2 stay apart. The subscription days follow neither the titles nor the order here, so sorting by
// date gives an order of its own.
QList<FixtureChannel> fixtureChannels(const QString& base)
{
    const QString& root = Common::Identifier::empty;
    return {
        {channel(ids::blue, ids::jazz, QStringLiteral("Blue Note Sessions"), 5, base), 3,
         QStringLiteral("Late night jazz records"), QColor(30, 80, 200)},
        {channel(ids::rock, ids::music, QStringLiteral("Rock Hour"), 1, base), 0, QStringLiteral("Guitars, drums and amps"),
         QColor(200, 40, 40)},
        {channel(ids::piano, ids::music, QStringLiteral("Piano Lessons"), 9, base), 5,
         QStringLiteral("Piano practice for every level"), QColor(40, 40, 40)},
        {channel(ids::daily, ids::news, QStringLiteral("Daily Brief"), 3, base), 2, QStringLiteral("The morning headlines"),
         QColor(230, 150, 20)},
        {channel(ids::world, ids::news, QStringLiteral("World Report"), 7, base), 1, QStringLiteral("Stories from abroad"),
         QColor(20, 150, 140)},
        {channel(ids::space, ids::science, QStringLiteral("Space Today"), 2, base), 4,
         QStringLiteral("Rockets, planets and telescopes"), QColor(90, 40, 160)},
        {channel(ids::cook, root, QStringLiteral("Cooking at Home"), 8, base), 0, QStringLiteral("Recipes and kitchen tips"),
         QColor(240, 110, 60)},
        {channel(ids::garden, root, QStringLiteral("Garden Diary"), 4, base), 7,
         QStringLiteral("Vegetables, flowers and a little jazz"), QColor(60, 170, 60)},
        {channel(ids::old, root, QStringLiteral("Old Piano Channel"), 0, base, true), 2,
         QStringLiteral("Archived piano and jazz"), QColor(120, 120, 120)},
    };
}

QByteArray thumbnailImage(const QColor& color, const QString& letter)
{
    QImage image(88, 88, QImage::Format_ARGB32);
    image.fill(color);
    if (!letter.isEmpty()) {
        // The painter lives in this block so that it has finished with the image before the image
        // is saved.
        QPainter painter(&image);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(52);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, letter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// These are globals that outlive a test. Left as they were, a selection, a cut or a registered
// search controller would reach the next test in the same process.
void resetTreeState()
{
    quenlark::selectedChannels.clear();
    quenlark::selectedFolders.clear();
    quenlark::focusedOutline = quenlark::FocusedView::none;
    quenlark::MoveCache::moves.clear();
    quenlark::NodeItem::rootIsSelected = false;
    quenlark::SearchControllers::controllers().clear();
}

TreeProfile::TreeProfile(const QString& thumbnailBase, bool fill)
{
    // Settings and services come before the database work, and the repository is resolved further
    // down, after its type was registered. With `fill` false the tables exist but stay empty, and
    // the schema is not loaded.
    quenlark::registerDefaultSettings();
    Common::Container::registerType<Data::Repository>();
    Common::Container::registerType<Data::Schema>();
    Common::Container::registerType<quenlark::ChannelActivity>();
    Common::Container::registerType<quenlark::Changes>();
    resetTreeState();

    Data::Database::open(Common::FileSystem::database());
    Data::Database::createTables();
    Data::Database::createIndexes();
    if (!fill)
        return;

    Data::Repository& repository = Common::Container::resolve<Data::Repository>();
    repository.folders.insert(fixtureFolders());
    QList<Data::Channel> channels;
    QList<Data::ChannelMetadata> metadata;
    QList<Data::Video> videos;
    for (const FixtureChannel& f : fixtureChannels(thumbnailBase)) {
        channels.append(f.channel);
        metadata.append(Data::ChannelMetadata{f.channel.id, f.description});
        // One video more than the unwatched count is made and the last is the watched one: a count
        // of 3 gives v0 to v3 with v3 watched, a count of 0 gives a single watched video.
        for (int i = 0; i < f.unwatched + 1; ++i) {
            Data::Video v;
            v.id = f.channel.id + QStringLiteral("-v%1").arg(i);
            v.channelId = f.channel.id;
            v.title = QStringLiteral("Video %1").arg(i);
            v.duration = QStringLiteral("10:00");
            v.published = QDateTime(QDate(2024, 2, 1), QTime(8, 0), Qt::UTC).addDays(i);
            v.watched = i == f.unwatched; // one watched video each
            videos.append(v);
        }
    }
    repository.channels.insert(channels);
    repository.metadata.insert(metadata);
    repository.videos.insert(videos);
    // Comes after the inserts, as the in-memory tree is built from what the database holds.
    Common::Container::resolve<Data::Schema>().set();
}

TreeProfile::~TreeProfile()
{
    resetTreeState();
    Data::Database::close();
}

StatementCounter::StatementCounter() : _connection(Data::Database::connection())
{
    // SQLite keeps a plain pointer to this object. The shared connection is held as a member so
    // that its handle is still valid when the destructor turns tracing off.
    sqlite3_trace_v2(_connection->handle(), SQLITE_TRACE_STMT, traceStatement, this);
}

StatementCounter::~StatementCounter()
{
    sqlite3_trace_v2(_connection->handle(), 0, nullptr, nullptr);
}

void serveThumbnails(LoopbackServer& server)
{
    // The routes match the addresses that channel() builds from the same base, such as
    // "/c-rock.png", and the letter drawn is the first of the title, here R.
    for (const FixtureChannel& f : fixtureChannels(server.base()))
        server.route(QLatin1Char('/') + f.channel.id + QStringLiteral(".png"),
                     LoopbackServer::Response::ok(thumbnailImage(f.color, f.channel.title.left(1)), "image/png"));
    Common::ThumbnailCache::Options options;
    options.loopbackHttp = true;
    Common::ThumbnailCache::setOptions(options);
}

} // namespace tree_test
