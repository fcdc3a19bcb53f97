#pragma once

#include "toolkit/ViewController.h"

#include <QList>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quenlark {

class NSLabel;

// The feedback form: sender, subject, message, the attachment line and the three buttons, each
// field in a bordered box that follows the appearance.
class FeedbackControllerBase : public ViewController {
    Q_OBJECT
public:
    explicit FeedbackControllerBase(QObject* parent = nullptr);
    ~FeedbackControllerBase() override;

    QLineEdit* const sender;
    QLineEdit* const subject;
    QPlainTextEdit* const message;
    NSLabel* const attachment;
    QPushButton* const attach;
    QPushButton* const send;
    QPushButton* const cancel;

    void appearanceChanged() override;

protected:
    void viewDidLoad() override;

private:
    QWidget* makeBox(QWidget* content);

    // What is still to be deleted here when the view never took it.
    QList<QPointer<QWidget>> _fields;
};

} // namespace quenlark
