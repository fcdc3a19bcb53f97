#include "Figures.h"

#include <cstdio>

void figure(const QString& name, double value, const QString& unit)
{
    std::printf("figure: %s %.6g %s\n", qPrintable(name), value, qPrintable(unit));
    std::fflush(stdout);
}
