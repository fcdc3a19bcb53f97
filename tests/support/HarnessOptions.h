#pragma once

#include <QString>

class QCoreApplication;

// The options of a harness that takes no others: --dark and --screenshot <file>.
struct HarnessOptions {
    bool dark = false;
    // Empty without --screenshot.
    QString screenshot;

    static HarnessOptions parse(const QCoreApplication& app);
};
