#pragma once

#include "toolkit/ViewController.h"

namespace quenlark {

class NSLabel;

// Stand-in for the base of the main window's header: the main text, which shows the
// application's title, and the progress text beside it.
class HeaderControllerBase : public ViewController {
    Q_OBJECT
public:
    static constexpr int height = 29;
    static inline const QString title = QStringLiteral("Quenlark (Beta)");

    HeaderControllerBase();
    ~HeaderControllerBase() override;

    NSLabel* const mainLabel;
    NSLabel* const progressLabel;

protected:
    void viewDidLoad() override;

private:
    // Holds the labels until the view takes them.
    QPointer<QWidget> _holder;
};

} // namespace quenlark
