#include "PageCache.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool evict(const QByteArray& file)
{
    const int fd = ::open(file.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT; // no log or shared memory is fine
    // Dirty pages stay in the cache whatever one advises: write them out first.
    const bool ok = ::fsync(fd) == 0 && ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool evictDatabase(const QString& path)
{
    bool ok = true;
    for (const char* suffix : {"", "-wal", "-shm"})
        ok = evict(QFile::encodeName(path + QLatin1String(suffix))) && ok;
    return ok;
}
