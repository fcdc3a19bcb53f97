#pragma once

#include <QString>

namespace Common {

// Where Quenlark keeps its files. Every per-user location follows `user`, which must be set
// before the user's database is opened. Paths are computed on each call; folders are created by
// whoever writes into them.
class FileSystem {
public:
    // The current user's folder name: letters, digits, "-" and "_" only. Anything else throws.
    static QString user();
    static void setUser(const QString& name);
    static bool isSafeName(const QString& name);

    static QString applicationFolder(); // data folder of the application
    static QString cacheFolder();       // cache folder of the application
    static QString userFolder();        // data folder of the current user
    static QString database();          // the user's SQLite file
    static QString tabs();              // the user's open-tabs file
    static QString videoThumbnails();
    static QString channelThumbnails();
};

} // namespace Common
