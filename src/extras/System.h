#pragma once

#include <QString>

namespace quenlark {

// The computer as the feedback form describes it.
struct SystemInfo {
    QString platform;
    QString architecture;
    QString hardware;
    int processorCount = 0;
    qint64 memory = 0; // MiB, rounded down
    QString os;
    // The machine's hardware UUID is never read; the field stays "unknown".
    QString id = QStringLiteral("unknown");

    // "Platform: … | Architecture: … | Hardware: … | Processor Count: … | Memory: … | OS: …"
    QString description() const;
};

// Collects the facts afresh on each call; whatever cannot be had is "unknown". Nothing fails.
namespace System {

SystemInfo collectSystemInfo();
// The same with the files read under `root` instead of "/" (tests give a fake one).
SystemInfo collectSystemInfo(const QString& root);
// The DMI product name, else the device tree's model; "unknown" when neither says.
QString hardwareModel(const QString& root = QStringLiteral("/"));
// PRETTY_NAME of os-release; "unknown" when there is none.
QString osName(const QString& root = QStringLiteral("/"));

} // namespace System

} // namespace quenlark
