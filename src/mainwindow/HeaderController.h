#pragma once

#include "mainwindow/HeaderControllerBase.h"

namespace quenlark {

// Stand-in for the main window's header. While the footer is hidden it carries the download's
// phase and percentage instead of the title.
class HeaderController : public HeaderControllerBase {
    Q_OBJECT
public:
    // Both do nothing while "showFooter" is on.
    void showProgress(const QString& text, int value);
    void resetProgress(bool restoreTitle);
};

} // namespace quenlark
