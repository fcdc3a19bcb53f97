/*
 * Builds the rename dialog, shows the category's present title in it and, on commit, hands a
 * changed title to the delegate. The folder and the delegate must be set before the dialog runs,
 * because viewDidAppear() fills the header and the field from the folder.
 */
#include "edits/RenameController.h"

#include "toolkit/Fonts.h"
#include "toolkit/Layout.h"
#include "toolkit/NSLabel.h"

#include <common/StringBuilder.h>

#include <QLineEdit>
#include <QPushButton>

namespace quenlark {

void RenameControllerBase::viewDidLoad()
{
    CategoryDialogBase::viewDidLoad();
    QWidget* root = view();
    headerLabel = new NSLabel(QStringLiteral("Rename category"), 14, QFont::Normal, QColor(), root);
    headerLabel->show();
    pinTop(headerLabel, nullptr, 18);
    pinLeft(headerLabel, nullptr, 18);
    pinRight(headerLabel, nullptr, -18);
    renameButton = makeButton(QStringLiteral("Rename"), root, true);
    layOut(headerLabel, renameButton);
}

void RenameController::viewDidAppear()
{
    if (folder) {
        const QString& title = folder->title;
        // The title in bold between the two halves of the sentence.
        const QString bold = title.isEmpty() ? QString() : QStringLiteral("<b>%1</b>").arg(title.toHtmlEscaped());
        // Rich text is needed for the bold title, which is why the title is escaped: "R&D" must
        // not be read as markup.
        headerLabel->setTextFormat(Qt::RichText);
        headerLabel->setFont(systemFont(13));
        headerLabel->setText(QStringLiteral("Rename ") + bold + QStringLiteral(" category"));
        inputField->setText(title);
    }
    RenameControllerBase::viewDidAppear();
}

void RenameController::commit()
{
    const QString text = inputField->text();
    // An unchanged title, or one that hasAnyCharacter() turns down, closes the dialog without a
    // write or an undo record.
    if (renameDelegate && folder && text != folder->title && Common::hasAnyCharacter(text))
        renameDelegate->rename(folder->id, folder->title, text);
    closeWindow();
}

} // namespace quenlark
