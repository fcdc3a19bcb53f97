/*
 * Fills a fresh profile with known channels, videos and tags, serves a one-colour thumbnail for
 * each video, and reads back what the list shows. fixtureVideos() is the common source:
 * VideoProfile inserts its records, ThumbnailHost routes a picture per entry, and fixtureIds()
 * derives the expected order from it. A test can therefore check rows by id and their pictures by
 * colour, through shownItems() and shownColor().
 */
#include "VideoFixture.h"

#include "player/VideoItem.h"
#include "shared/ResourceImage.h"
#include "toolkit/lists/ExtendedTableView.h"
#include "toolkit/lists/TableRowView.h"
#include "toolkit/lists/TableView.h"

#include <common/Container.h>
#include <common/Report.h>
#include <data/Data.h>

#include <QBuffer>
#include <QImage>
#include <QVBoxLayout>
#include <QtTest>

using namespace quenlark;

namespace player_test {

namespace {
FixtureVideo made(const QString& id, const QString& channel, const QString& title, const QString& duration, int day,
                  bool watched, QStringList tags, QColor color)
{
    Data::Video video;
    video.id = id;
    video.channelId = channel;
    video.title = title;
    video.duration = duration;
    // Counts days from 1 March 2024, 09:30 UTC: cookBread02 with 12 falls on 13 March, so it is
    // newer than cookPasta01 with 9, on 10 March.
    video.published = QDateTime(QDate(2024, 3, 1), QTime(9, 30), Qt::UTC).addDays(day);
    video.watched = watched;
    return {video, std::move(tags), color};
}
} // namespace

QList<FixtureVideo> fixtureVideos()
{
    using namespace tree_test;
    return {
        made("cookPasta01", ids::cook, "Fresh pasta in ten minutes", "12:04", 9, false, {"pasta", "italian"}, QColor(220, 120, 40)),
        made("cookBread02", ids::cook, "Sourdough bread, the whole story: from a starter of your own to a crisp crust, "
                                       "with every fold and every rest explained on the way",
             "1:02:03", 12, true, {"bread", "baking"}, QColor(190, 150, 90)),
        made("cookSoup003", ids::cook, "Winter soup for cold evenings", "8:15", 2, false, {"soup", "winter"}, QColor(200, 60, 50)),
        made("gardenTom01", ids::garden, "Tomatoes <b>from seed</b> & co", "15:30", 11, false, {"tomato", "seeds"},
             QColor(60, 160, 70)),
        made("gardenJazz2", ids::garden, "A little jazz for the greenhouse", "45:00", 4, true, {"jazz", "music"},
             QColor(40, 120, 110)),
        made("gardenRose3", ids::garden, "Pruning roses", "", 1, false, {"roses"}, QColor(200, 80, 140)),
        made("blueNight01", ids::blue, "Late night session", "1:15:42", 7, false, {"jazz", "live"}, QColor(30, 70, 190)),
        made("blueLive002", ids::blue, "Live at the club", "58:10", 3, true, {"jazz", "club"}, QColor(80, 60, 170)),
        made("pianoScale1", ids::piano, "Scales, the easy way", "6:45", 10, false, {"piano", "lesson"}, QColor(50, 50, 50)),
    };
}

QStringList idsOf(const QList<Data::Video>& videos)
{
    QStringList ids;
    for (const Data::Video& video : videos)
        ids.append(video.id);
    return ids;
}

QStringList fixtureIds(const QStringList& channels, bool unwatchedOnly)
{
    QList<Data::Video> videos;
    for (const FixtureVideo& f : fixtureVideos())
        if (channels.contains(f.video.channelId) && !(unwatchedOnly && f.video.watched))
            videos.append(f.video);
    // The fixture itself is not in date order. The cook channel's days 9, 12 and 2 come out as
    // cookBread02, cookPasta01, cookSoup003; with unwatchedOnly the watched cookBread02 has
    // already been dropped.
    std::stable_sort(videos.begin(), videos.end(),
                     [](const Data::Video& a, const Data::Video& b) { return a.published > b.published; });
    return idsOf(videos);
}

QStringList reportLines()
{
    QFile log(Common::reportLogPath());
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray thumbnailPicture(const QColor& color, QSize size)
{
    // An opaque format saved as PNG loses nothing, so the colour read from the decoded picture can
    // be compared with the fixture's.
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

VideoProfile::VideoProfile() : tree({}, false)
{
    Data::Repository& repository = Common::Container::resolve<Data::Repository>();
    repository.folders.insert(tree_test::fixtureFolders());
    QList<Data::Channel> channels;
    for (const tree_test::FixtureChannel& f : tree_test::fixtureChannels())
        channels.append(f.channel);
    repository.channels.insert(channels);
    QList<Data::Video> videos;
    QList<Data::VideoMetadata> metadata;
    // One pass fills both lists, which keeps each metadata record tied to its video by the same
    // id.
    for (const FixtureVideo& f : fixtureVideos()) {
        videos.append(f.video);
        metadata.append(Data::VideoMetadata{f.video.id, {}, f.tags});
    }
    repository.videos.insert(videos);
    repository.metadata.insert(metadata);
    Common::Container::resolve<Data::Schema>().set();
}

ThumbnailHost::ThumbnailHost(int delay) : _saved(Common::ThumbnailCache::options())
{
    for (const FixtureVideo& f : fixtureVideos())
        serve(f.video.id, f.color, delay);
    // Starts from a copy of the saved options, so whatever is not changed here keeps its value.
    Common::ThumbnailCache::Options options = _saved;
    options.videoBase = server.base() + QStringLiteral("/vi/");
    options.loopbackHttp = true;
    Common::ThumbnailCache::setOptions(options);
}

ThumbnailHost::~ThumbnailHost()
{
    // The destructor's body runs before the server member is destroyed, so the caches stop
    // pointing at the server while it still exists.
    Common::ThumbnailCache::setOptions(_saved);
}

void ThumbnailHost::serve(const QString& id, const QColor& color, int delay)
{
    LoopbackServer::Response response = LoopbackServer::Response::ok(thumbnailPicture(color), "image/png");
    response.delay = delay;
    server.route(QStringLiteral("/vi/%1/mqdefault.jpg").arg(id), response);
}

QColor shownColor(const VideoItem& item)
{
    const QPixmap image = item.thumbnailView->image();
    // An invalid colour keeps "no picture" apart from a picture that is really black.
    if (image.isNull())
        return {};
    // At 320 by 180 this is the pixel (160, 90). One pixel is enough because the served pictures
    // have a single colour.
    return QColor(image.toImage().pixel(image.width() / 2, image.height() / 2));
}

QColor defaultThumbnailColor()
{
    const QImage image = resourceImage(QStringLiteral("default-video-thumbnail"), QSize(320, 180)).toImage();
    return QColor(image.pixel(image.width() / 2, image.height() / 2));
}

void showWindow(QWidget* window, QWidget* content)
{
    auto* box = new QVBoxLayout(window);
    box->setContentsMargins(0, 0, 0, 0);
    // The layout makes the content a child of the window, which would then delete it. That is why
    // ShownList detaches the view before its members go.
    box->addWidget(content);
    window->show();
    // Only a warning: the test goes on, and its own checks decide.
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the list's window was not exposed");
    QCoreApplication::processEvents();
}

QList<VideoItem*> shownItems(VideoController& list)
{
    QList<VideoItem*> items;
    // Rows whose first column holds some other kind of view are left out, so the result can be
    // shorter than the enumeration.
    list.tableView->tableView->enumerateAvailableRowViews([&](TableRowView* rowView, int) {
        if (auto* item = qobject_cast<VideoItem*>(rowView->viewAtColumn(0)))
            items.append(item);
    });
    return items;
}

} // namespace player_test
