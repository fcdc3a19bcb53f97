#pragma once

#include "toolkit/ViewController.h"

#include <QPoint>
#include <QString>
#include <atomic>
#include <chrono>
#include <functional>

class QLineEdit;
class QPushButton;
class QWidget;

namespace quenlark {

class NSLabel;

// What the create and rename dialogs share: the background, the input field over a separator
// and two buttons at the bottom, the window drag on the background, and the key rule: Return or
// keypad Enter commits on key-up, from one second after the dialog appeared.
class CategoryDialogBase : public ViewController {
    Q_OBJECT
public:
    // Runs the work after the delay; the dialogs' tests replace it with a clock of their own.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> work)>;
    static Scheduler& scheduler();

    QLineEdit* inputField = nullptr;
    QWidget* separator = nullptr;
    QPushButton* cancelButton = nullptr;

    void appearanceChanged() override;
    // The blue commit button, readable in both appearances.
    static void makeAccent(QPushButton* button);

public slots:
    virtual void cancel();

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Adds the field below `above`, then the buttons (Cancel left of `commitButton`) and the
    // separator above them.
    void layOut(QWidget* above, QPushButton* commitButton);
    static QPushButton* makeButton(const QString& title, QWidget* parent, bool accent);
    void closeWindow();
    // The Create or Rename button's work.
    virtual void commit() = 0;
    // Set one second after the view appeared; read by the key rule.
    virtual std::atomic<bool>& keyFlag() = 0;

private:
    QPoint _dragStart;
    bool _dragging = false;
};

} // namespace quenlark
