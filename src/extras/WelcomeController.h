#pragma once

#include "extras/WelcomeControllerBase.h"

namespace quenlark {

// The welcome wizard's six pages, one at a time: "Back" and "Next", the left and right arrow
// keys, and "Done" on the last page, which closes the window.
class WelcomeController : public WelcomeControllerBase {
    Q_OBJECT
public:
    static constexpr int pageCount = 6;

    WelcomeController();
    ~WelcomeController() override;

    QWidget* const welcomePanel;
    QWidget* const subscriptionPanel;
    QWidget* const videoPanel;
    QWidget* const playerPanel;
    QWidget* const managePanel;
    QWidget* const loginPanel;
    int index = 0;

    // Shows the page of `index`, or closes the window past the last page, and updates the dots
    // and the buttons.
    void showPage();
    // Puts the page into the container in place of the one shown before.
    void showPanel(QWidget* page);

    void backClick() override;
    void nextClick() override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> pages() const;
};

} // namespace quenlark
