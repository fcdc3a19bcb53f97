#pragma once

#include <QString>
#include <functional>
#include <vector>

// A figure is one result line "<name> <value> <unit>". Benchmarks print them with a marker so
// that bench/run can gather every program's figures at the end of its output.
void figure(const QString& name, double value, const QString& unit);

// The wall time of one run of `work`, in milliseconds.
double milliseconds(const std::function<void()>& work);
// The middle value of the rounds (the upper one of an even count).
double median(std::vector<double> values);
