#pragma once

#include <QString>

// A figure is one result line "<name> <value> <unit>". Benchmarks print them with a marker so
// that bench/run can gather every program's figures at the end of its output.
void figure(const QString& name, double value, const QString& unit);
