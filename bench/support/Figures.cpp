/*
 * Times work, picks the median of the rounds and prints results, flushing each line so that it
 * survives a later crash.
 */
#include "Figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

void figure(const QString& name, double value, const QString& unit)
{
    std::printf("figure: %s %.6g %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}

double milliseconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value; of four sorted values it takes the third.
    return values[values.size() / 2];
}
