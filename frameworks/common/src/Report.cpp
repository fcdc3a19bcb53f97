/*
 * Appends timestamped one-line error entries to a log file and cuts the file back once it passes
 * its cap. The exception overload turns its argument into text and hands it to the string
 * overload, which takes the lock, writes and then trims. Failures inside the string overload end
 * there silently and never reach the caller.
 */
#include "common/Report.h"
#include "common/Exception.h"
#include "common/FileSystem.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

namespace Common {

namespace {
QMutex logMutex;

// Caller holds logMutex. A file at or under the cap is left alone; a larger one is cut to its last
// reportLogCap / 2 bytes.
void trim(const QString& path)
{
    QFile file(path);
    if (file.size() <= reportLogCap || !file.open(QIODevice::ReadWrite))
        return;
    file.seek(file.size() - reportLogCap / 2);
    QByteArray tail = file.readAll();
    // The cut can land inside an entry, so everything up to the first newline goes too. Without a
    // newline the whole tail stays.
    const qsizetype nl = tail.indexOf('\n');
    if (nl >= 0)
        tail.remove(0, nl + 1);
    file.resize(0);
    file.seek(0);
    file.write(tail);
}
} // namespace

QString reportLogPath()
{
    return FileSystem::applicationFolder() + QStringLiteral("/error.log");
}

void report(const QString& error, const QString& file, const QString& function)
{
    try {
        QString message = error;
        // One line per entry: a message cannot fake further entries.
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        message.replace(QLatin1Char('\r'), QLatin1Char(' '));
        const QString line = QStringLiteral("%1 %2 %3: %4\n")
                                 .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs),
                                      file, function, message);
        const QString path = reportLogPath();
        QMutexLocker lock(&logMutex);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::Append | QIODevice::WriteOnly))
            return;
        out.write(line.toUtf8());
        // Closing flushes the buffered line, so that trim(), which opens the file by itself, sees
        // its full size.
        out.close();
        trim(path);
    } catch (...) {
        // The log is the last resort; a failure to write it has nowhere to go.
    }
}

void report(const std::exception& error, const QString& file, const QString& function)
{
    if (auto* own = dynamic_cast<const Exception*>(&error)) {
        QString where = own->file().isEmpty() ? QString()
                                              : QStringLiteral(" [%1 %2]").arg(own->file(), own->function());
        report(own->message() + where, file, function);
    } else {
        report(QString::fromLocal8Bit(error.what()), file, function);
    }
}

} // namespace Common
