#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class NSLabel;

// Stand-in for the base of the main window's footer: the counts on the left, the download's
// progress text on the right.
class FooterConrollerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int height = 24;

    FooterConrollerBase();
    ~FooterConrollerBase() override;

    NSLabel* const countLabel;
    NSLabel* const progressLabel;

protected:
    void viewDidLoad() override;

private:
    // Holds the labels until the view takes them.
    QPointer<QWidget> _holder;
};

} // namespace quenlark
