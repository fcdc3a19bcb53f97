/*
 * Waits for a web view to load and measures the memory of this process together with its web
 * engine processes, which it finds by name and ancestry in Linux's /proc.
 */
#include "EngineProcesses.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QTimer>
#include <QWebEngineView>

#include <unistd.h>

// Call it before the load can finish, as an earlier signal is missed and the wait then lasts the
// full 30 seconds. On a timeout `ok` is still false. The connection ends with `loop`, so a late
// signal cannot reach the locals.
bool loadFinished(QWebEngineView* view)
{
    QEventLoop loop;
    bool ok = false;
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    return ok;
}

namespace {

// The resident memory of a process, from /proc, in kB; 0 when it is gone.
double residentKB(const QString& pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

} // namespace

double residentMB()
{
    QHash<QString, QString> parents;
    QHash<QString, QString> names;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parents.insert(pid, QString::fromLatin1(line.mid(5).trimmed()));
            else if (line.startsWith("Name:"))
                names.insert(pid, QString::fromLatin1(line.mid(5).trimmed()));
        }
    }
    const QString self = QString::number(::getpid());
    double kB = residentKB(self);
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        // Linux cuts the name in the status file to 15 characters, hence the shortened
        // "QtWebEngineProcess".
        if (!names.value(it.key()).startsWith(QLatin1String("QtWebEngineProc")))
            continue;
        // Climbs from parent to parent, so engine processes started by other engine processes
        // count too. An unknown parent yields an empty string and ends the climb.
        for (QString up = it.value(); !up.isEmpty() && up != QLatin1String("0"); up = parents.value(up)) {
            if (up == self) {
                kB += residentKB(it.key());
                break;
            }
        }
    }
    return kB / 1024.0;
}

