#pragma once

#include <QString>
#include <QStringList>

// A realistic user database for benchmarks: categories nested up to three deep, channels in them
// and at the top level, videos with a share unwatched, and metadata with descriptions and tags.
// The same seed gives the same database.
struct DataShape {
    int folders = 100;
    int channels = 2000;
    int videos = 500000;
    double unwatched = 0.3;
    // One top-level category whose channels (at any depth) hold exactly this many videos.
    int bigCategoryVideos = 50000;
    unsigned seed = 20240101;
    // Video ids spread over the id index as YouTube's are, instead of rising channel by channel:
    // a channel's newest videos then sit on different index pages. Writing the file takes longer.
    bool scatteredIds = false;
};

struct GeneratedData {
    QString path;
    QStringList folders;  // every category, top level first
    QStringList channels; // every channel
    QString bigCategory;  // the category holding `bigCategoryVideos` videos
    int bigCategoryVideos = 0;
    int videos = 0;
    int unwatched = 0;
};

// Writes the database at `path` (replacing the file) with tables and indexes, and leaves it open
// through Data::Database.
GeneratedData generateDatabase(const QString& path, const DataShape& shape = {});
