#pragma once

#include "toolkit/ViewController.h"

#include <QPoint>
#include <QPointer>

class QLabel;
class QPushButton;

namespace quenlark {

class ImageButton;
class NSLabel;
class View;

// The sign-in window's views and their layout. Each view is built on first use, inside the
// controller's view, and kept. The window moves when dragged by its background.
class LoginControllerBase : public ViewController {
    Q_OBJECT
public:
    explicit LoginControllerBase(QObject* parent = nullptr);
    ~LoginControllerBase() override;

    View* backgroundEffect();
    ImageButton* closeButton();
    NSLabel* nameLabel();
    ImageButton* loginButton();
    QPushButton* warningButton();
    QLabel* warningLabel();
    QLabel* privacyLabel();

    void appearanceChanged() override;

public slots:
    virtual void closeClick() {}
    virtual void loginClick() {}
    virtual void warningClick() {}

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layout();
    void colorLabels();

    QPointer<View> _backgroundEffect;
    QPointer<ImageButton> _closeButton;
    QPointer<NSLabel> _nameLabel;
    QPointer<ImageButton> _loginButton;
    QPointer<QPushButton> _warningButton;
    QPointer<QLabel> _warningLabel;
    QPointer<QLabel> _privacyLabel;

    // A drag of the window by hand, where the platform does not move it itself.
    bool _dragging = false;
    QPoint _dragStart;
    QPoint _windowStart;
};

} // namespace quenlark
