#pragma once

#include "toolkit/ViewController.h"

class QLabel;
class QPushButton;
class QWebEngineView;

namespace quenlark {

class NSLabel;

// The update window's view: the application's icon, a headline, the message naming the two
// versions, the release notes and three buttons. The buttons' actions are empty here.
class UpdateControllerBase : public ViewController {
    Q_OBJECT
public:
    QLabel* iconView = nullptr;
    NSLabel* titleLabel = nullptr;
    NSLabel* messageLabel = nullptr;
    NSLabel* releaseLabel = nullptr;
    QWebEngineView* webView = nullptr;
    QPushButton* skipButton = nullptr;
    QPushButton* laterButton = nullptr;
    QPushButton* installButton = nullptr;

    void appearanceChanged() override;

public slots:
    virtual void handleSkipClick() {}
    virtual void handleLaterClick() {}
    virtual void handleInstallClick() {}

protected:
    void viewDidLoad() override;
    void setupViews();
    void setupLayout();

private:
    void applyColors();

    // Draws the web view's 1-point border around it: the page paints over anything inside.
    QWidget* _webFrame = nullptr;
};

} // namespace quenlark
