#pragma once

#include <QMessageBox>

namespace quenlark {

// The update check's alerts: each constructor sets the texts and the buttons; the caller runs
// them application-modal. The first button is the default one.
class UpdateAlert : public QMessageBox {
    Q_OBJECT
public:
    // The index of the button the alert was ended with, -1 when none.
    int chosenButton() const;

protected:
    UpdateAlert(const QString& message, const QString& information, const QStringList& buttons);

private:
    QList<QAbstractButton*> _buttons;
};

// A newer release is published: "Update now" or "Remind me later".
class UpdateNewDialog : public UpdateAlert {
    Q_OBJECT
public:
    UpdateNewDialog();
};

// A check from the menu found nothing newer.
class UpdateLatestDialog : public UpdateAlert {
    Q_OBJECT
public:
    UpdateLatestDialog();
};

// A check from the menu could not find out; `reason` says why.
class UpdateFailedDialog : public UpdateAlert {
    Q_OBJECT
public:
    explicit UpdateFailedDialog(const QString& reason);
};

} // namespace quenlark
