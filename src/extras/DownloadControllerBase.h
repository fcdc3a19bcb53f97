#pragma once

#include "toolkit/ViewController.h"

class QProgressBar;

namespace quenlark {

class NSLabel;

// The download window's view: a headline over a progress bar, and under it the outcome.
class DownloadControllerBase : public ViewController {
    Q_OBJECT
public:
    NSLabel* titleLabel = nullptr;
    QProgressBar* progressIndicator = nullptr;
    // Where the file was saved, or why it was not.
    NSLabel* statusLabel = nullptr;

protected:
    void viewDidLoad() override;
    void setupViews();
    void setupLayout();
};

} // namespace quenlark
