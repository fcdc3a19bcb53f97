/*
 * Gathers facts about the computer from uname, sysconf and a few small system files, and joins
 * them into one line of text. Every file path is built relative to a root directory, so the same
 * code can read a substitute tree; uname and sysconf ignore that root and describe the running
 * machine. Each lookup falls back on its own, so one missing source leaves the other fields
 * intact.
 */
#include "extras/System.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <sys/utsname.h>
#include <unistd.h>

namespace quenlark {

namespace {

const QString unknown = QStringLiteral("unknown");

// A short text file's first line with control characters (the device tree's closing zero byte
// included) and blanks trimmed; empty when unreadable.
QString readValue(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The read is capped at 4096 bytes, so an unexpectedly large file costs little.
    QString text = QString::fromUtf8(file.read(4096));
    text = text.section(QLatin1Char('\n'), 0, 0);
    static const QRegularExpression edges(QStringLiteral("^[\\s\\x00-\\x1f]+|[\\s\\x00-\\x1f]+$"));
    return text.remove(edges);
}

QString architecture()
{
    utsname name{};
    if (uname(&name) != 0)
        return unknown;
    // The length is bounded by the array, so the conversion stays inside it even without a closing
    // zero.
    const QString machine = QString::fromLatin1(name.machine, qstrnlen(name.machine, sizeof name.machine));
    return machine.isEmpty() ? unknown : machine;
}

// Firmware placeholders that name no model.
bool isPlaceholder(const QString& value)
{
    static const QStringList placeholders{QStringLiteral("To Be Filled By O.E.M."), QStringLiteral("Default string"),
                                          QStringLiteral("System Product Name"), QStringLiteral("None")};
    // An empty value counts as a placeholder too, which is how an unreadable file sends
    // hardwareModel() on to its next source.
    return value.isEmpty() || placeholders.contains(value, Qt::CaseInsensitive);
}

// Reads os-release's value of `key`, unquoted.
QString osReleaseValue(const QString& path, const QString& key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // With "=" in the prefix, a longer key that merely begins with `key` does not match.
    const QString prefix = key + QLatin1Char('=');
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (!line.startsWith(prefix))
            continue;
        QString value = line.mid(prefix.size());
        // Quotes go only as a matching pair: "Linux" in quotes has 7 characters and keeps the
        // middle 5, while a lone quote stays because of the size test.
        if (value.size() >= 2 && (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.trimmed();
    }
    return {};
}

} // namespace

QString SystemInfo::description() const
{
    return QStringLiteral("Platform: ") + platform + QStringLiteral(" | Architecture: ") + architecture
        + QStringLiteral(" | Hardware: ") + hardware + QStringLiteral(" | Processor Count: ") + QString::number(processorCount)
        + QStringLiteral(" | Memory: ") + QString::number(memory) + QStringLiteral(" | OS: ") + os;
}

namespace System {

QString hardwareModel(const QString& root)
{
    const QDir dir(root);
    // The paths have no leading slash: QDir::filePath returns an absolute path unchanged, which
    // would bypass `root`.
    const QString product = readValue(dir.filePath(QStringLiteral("sys/devices/virtual/dmi/id/product_name")));
    if (!isPlaceholder(product))
        return product;
    for (const char* path : {"proc/device-tree/model", "sys/firmware/devicetree/base/model"}) {
        const QString model = readValue(dir.filePath(QLatin1String(path)));
        if (!model.isEmpty())
            return model;
    }
    return unknown;
}

QString osName(const QString& root)
{
    const QDir dir(root);
    // The order matters: the first file with a non-empty name wins, and /etc comes before
    // /usr/lib.
    for (const char* path : {"etc/os-release", "usr/lib/os-release"}) {
        const QString name = osReleaseValue(dir.filePath(QLatin1String(path)), QStringLiteral("PRETTY_NAME"));
        if (!name.isEmpty())
            return name;
    }
    return unknown;
}

SystemInfo collectSystemInfo(const QString& root)
{
    SystemInfo info;
    info.platform = QStringLiteral("Linux");
    info.architecture = architecture();
    info.hardware = hardwareModel(root);
    // sysconf returns -1 when it cannot tell; the count is then 0.
    const long processors = sysconf(_SC_NPROCESSORS_ONLN);
    info.processorCount = processors > 0 ? int(processors) : 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // Both factors are widened before multiplying so that the byte count does not overflow a
    // 32-bit long. 4194304 pages of 4096 bytes, shifted by 20, give 16384 MiB. When either value
    // is missing, memory stays 0.
    if (pages > 0 && pageSize > 0)
        info.memory = (qint64(pages) * qint64(pageSize)) >> 20;
    info.os = osName(root);
    return info;
}

SystemInfo collectSystemInfo()
{
    return collectSystemInfo(QStringLiteral("/"));
}

} // namespace System

} // namespace quenlark
