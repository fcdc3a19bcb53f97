#pragma once

#include "mainwindow/FooterConrollerBase.h"

namespace quenlark {

// Stand-in for the main window's footer: the subscription and video counts, and the download's
// phase with its percentage.
class FooterController : public FooterConrollerBase {
    Q_OBJECT
public:
    // Set by callers before updateCounts().
    int channelCount = 0;
    int videoCount = 0;

    // The text, " - ", the value and "%"; the value as given, not clamped.
    void showProgress(const QString& text, int value);
    void updateCounts();
};

} // namespace quenlark
