/*
 * Builds the update check's message boxes. The three dialogs only hand their texts and button
 * titles to UpdateAlert, which makes the buttons in list order and keeps them, so that
 * chosenButton can turn the clicked one back into its position.
 */
#include "extras/UpdateDialogs.h"

#include <QApplication>
#include <QPushButton>

namespace quenlark {

UpdateAlert::UpdateAlert(const QString& message, const QString& information, const QStringList& buttons)
    : QMessageBox(QApplication::activeWindow())
{
    setTextFormat(Qt::PlainText);
    setText(message);
    setInformativeText(information);
    QPushButton* first = nullptr;
    QPushButton* last = nullptr;
    for (const QString& title : buttons) {
        // The first title gets the accept role and later ones the reject role. A lone "OK" is both
        // first and last, so Return and Escape both press it; with two buttons, Escape means
        // "Remind me later".
        last = addButton(title, first ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        _buttons.append(last);
        if (!first)
            first = last;
    }
    setDefaultButton(first);
    setEscapeButton(last);
}

int UpdateAlert::chosenButton() const
{
    return int(_buttons.indexOf(clickedButton()));
}

UpdateNewDialog::UpdateNewDialog()
    : UpdateAlert(QStringLiteral("New Update Available!"),
                  QStringLiteral("A new version of Quenlark is available for download. Update now to enjoy the latest features and improvements!"),
                  {QStringLiteral("Update now"), QStringLiteral("Remind me later")})
{
}

UpdateLatestDialog::UpdateLatestDialog()
    : UpdateAlert(QStringLiteral("You're Up-to-date!"),
                  QStringLiteral("You're using the latest version of Quenlark. Stay tuned for future updates."),
                  {QStringLiteral("OK")})
{
}

UpdateFailedDialog::UpdateFailedDialog(const QString& reason)
    : UpdateAlert(QStringLiteral("Unable to check for updates"), reason, {QStringLiteral("OK")})
{
    setIcon(QMessageBox::Warning);
}

} // namespace quenlark
