/*
 * Fills the create dialog with its texts and buttons, and on commit splits the typed text into
 * names for the delegate.
 */
#include "edits/CreateController.h"

#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <common/StringBuilder.h>

#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace quenlark {

void CreateControllerBase::viewDidLoad()
{
    // The base runs first; layOut() then adds the input field, so its text can only be set
    // afterwards.
    CategoryDialogBase::viewDidLoad();
    QWidget* root = view();
    titleLabel = new NSLabel(QStringLiteral("Create new category"), 14, QFont::Normal, QColor(), root);
    noteLabel = new NSLabel(QStringLiteral("Create multiple category separated by comma"), 13, QFont::Normal,
                            root->palette().color(QPalette::PlaceholderText), root);
    titleLabel->show();
    noteLabel->show();
    pinTop(titleLabel, nullptr, 18);
    pinLeft(titleLabel, nullptr, 18);
    pinTop(noteLabel, titleLabel, 5);
    pinLeft(noteLabel, nullptr, 18);
    createButton = makeButton(QStringLiteral("Create"), root, true);
    layOut(noteLabel, createButton);
    inputField->setText(QStringLiteral("New Category"));
}

// " Music, ,News" gives "Music" and "News". Repeated names are kept, so "a,a" gives two entries.
QStringList CreateController::names(const QString& text)
{
    QStringList result;
    for (const QString& piece : text.split(QLatin1Char(',')))
        if (Common::hasAnyCharacter(piece))
            result.append(piece.trimmed());
    return result;
}

// The dialog closes in every case; without a delegate, a folder or a usable name nothing is
// created.
void CreateController::commit()
{
    const QStringList list = names(inputField->text());
    if (createDelegate && folder && !list.isEmpty())
        createDelegate->create(folder->id, list);
    closeWindow();
}

} // namespace quenlark
