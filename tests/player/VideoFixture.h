#pragma once

// The video list's tests and harness: the tree fixture's categories and channels with videos of
// their own (YouTube-shaped ids, durations, dates, tags, some watched), thumbnails from a
// loopback server, and the list shown in a window.

#include "TreeFixture.h"

#include "player/VideoController.h"
#include "support/LoopbackServer.h"

#include <common/ThumbnailCache.h>
#include <data/Records.h>

#include <QColor>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace quenlark {
class VideoItem;
}

namespace player_test {

struct FixtureVideo {
    Data::Video video;
    QStringList tags;
    QColor color; // of its generated thumbnail
};

// Newest first within each channel; the channels are the tree fixture's.
QList<FixtureVideo> fixtureVideos();
QStringList idsOf(const QList<Data::Video>& videos);
// The fixture's videos of the channels, newest first, as the list shows them.
QStringList fixtureIds(const QStringList& channels, bool unwatchedOnly = false);

// Lines of the error log.
QStringList reportLines();

// A 16:9 PNG of one colour, as the image host answers.
QByteArray thumbnailPicture(const QColor& color, QSize size = {320, 180});

// A fresh profile with the fixture's database open and the tree built (see tree_test).
class VideoProfile {
public:
    VideoProfile();
    tree_test::TreeProfile tree;
};

// The image host on a loopback server: "<base>/vi/<id>/mqdefault.jpg" for every fixture video,
// each answered after `delay` milliseconds; the thumbnail caches are pointed at it while the
// server lives.
class ThumbnailHost {
public:
    explicit ThumbnailHost(int delay = 0);
    ~ThumbnailHost();
    ThumbnailHost(const ThumbnailHost&) = delete;
    ThumbnailHost& operator=(const ThumbnailHost&) = delete;

    // Serves the picture for this id from now on.
    void serve(const QString& id, const QColor& color, int delay);
    LoopbackServer server;

private:
    Common::ThumbnailCache::Options _saved;
};

// The colour in the middle of the thumbnail a row shows; invalid when it shows none.
QColor shownColor(const quenlark::VideoItem& item);
// The middle colour of the default thumbnail.
QColor defaultThumbnailColor();

// Puts the content into the window, fills it and shows it.
void showWindow(QWidget* window, QWidget* content);

// A video list in a window of its own, shown and laid out.
template <class List = quenlark::VideoController>
struct ShownList {
    explicit ShownList(QSize size = {320, 900}) : window(std::make_unique<QWidget>())
    {
        window->resize(size);
        showWindow(window.get(), list.view());
    }
    ~ShownList()
    {
        // The controller goes before the window that holds its view.
        list.view()->setParent(nullptr);
    }
    List list;
    std::unique_ptr<QWidget> window;
};


// The rows the table holds, in row order.
QList<quenlark::VideoItem*> shownItems(quenlark::VideoController& list);

} // namespace player_test
