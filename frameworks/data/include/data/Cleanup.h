#pragma once

namespace Data {

// Housekeeping at termination: drops metadata nobody refers to, lets SQLite refresh its
// statistics and folds the write-ahead log into the file. Runs in the background; start()
// returns at once and the application object waits for it before the process ends.
class Cleanup {
public:
    static void start();
    // The same work, on the calling thread (tests).
    static void run();
};

} // namespace Data
