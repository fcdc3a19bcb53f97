#pragma once

#include <QString>
#include <exception>

namespace Common {

// Appends one line to the error log in the application folder. Shows nothing, never throws,
// safe from any thread. Callers must not pass secrets.
void report(const std::exception& error, const QString& file, const QString& function);
void report(const QString& error, const QString& file, const QString& function);

// The log's location and cap; the log is cut to its newer half when it outgrows the cap.
QString reportLogPath();
constexpr qint64 reportLogCap = 1024 * 1024;

} // namespace Common
