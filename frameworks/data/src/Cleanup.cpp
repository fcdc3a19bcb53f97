#include "data/Cleanup.h"

#include "data/Support.h"

#include <common/Report.h>

#include <QThreadPool>

namespace Data {

void Cleanup::start()
{
    // The global pool is drained when the application object goes away, so the work is not cut
    // off by the end of the process.
    QThreadPool::globalInstance()->start([] {
        try {
            run();
        } catch (const Common::Exception& error) {
            Common::report(error, error.file(), error.function());
        }
    });
}

void Cleanup::run()
{
    if (!Database::isOpen())
        return;
    detail::guarded("Cleaning up the database", "Data/Cleanup", "start()", [] {
        auto connection = Database::connection();
        {
            Sqlite::Transaction transaction(*connection);
            connection->execute("DELETE FROM video_metadata WHERE id NOT IN (SELECT id FROM videos);"
                                "DELETE FROM channel_metadata WHERE id NOT IN (SELECT id FROM channels);");
            transaction.commit();
        }
        connection->execute("PRAGMA optimize; PRAGMA wal_checkpoint(PASSIVE);");
    });
}

} // namespace Data
