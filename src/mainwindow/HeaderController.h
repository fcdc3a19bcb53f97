#pragma once

#include "mainwindow/HeaderControllerBase.h"

namespace quenlark {

// The main window's header. A double click zooms the window, as on a title bar; while the
// footer is hidden the header carries the download's phase and percentage instead of the title.
class HeaderController : public HeaderControllerBase {
    Q_OBJECT
public:
    // Both do nothing while "showFooter" is on.
    void showProgress(const QString& text, int value);
    void resetProgress(bool restoreTitle);

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quenlark
