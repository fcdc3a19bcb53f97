/*
 * Puts up the application's alerts and file panels, and gives tests one place to answer them.
 * Alerts and open panels block in run(), which either executes the dialog or hands it to the
 * presenter and then reads its result. The save panel does not go through run(): it returns to the
 * caller at once and finishes its work in a handler on the dialog's finished signal. The presenter
 * is the only state kept between calls.
 */
#include "toolkit/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QSortFilterProxyModel>
#include <QStandardPaths>

namespace quenlark {

namespace {

Dialogs::Presenter& presenter()
{
    // Created on first use and empty until setPresenter() fills it; an empty function tests as
    // false, which selects the normal path in run().
    static Dialogs::Presenter function;
    return function;
}

int run(QDialog& dialog)
{
    // The result is read as soon as the presenter returns, so the presenter must finish the dialog
    // before returning, not later from the event loop.
    if (presenter()) {
        presenter()(dialog);
        return dialog.result();
    }
    return dialog.exec();
}

QWidget* dialogParent()
{
    // Null when no window of the application is active; the dialog then has no parent.
    return QApplication::activeWindow();
}

enum class Style { informational, critical };

// An application-modal alert; the index of the button chosen, the escape button's when the
// alert is dismissed otherwise. The first button is the default one.
int alert(Style style, const QString& message, const QString& information, const QStringList& buttons)
{
    QMessageBox box(dialogParent());
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(style == Style::critical ? QMessageBox::Critical : QMessageBox::Information);
    // Keeps markup characters in a message, such as "<b>", visible as typed.
    box.setTextFormat(Qt::PlainText);
    box.setText(message);
    box.setInformativeText(information);
    // Kept in the order of `buttons`, because the platform may lay the buttons out differently.
    // The list must not be empty, since first() and last() are taken from it.
    QList<QPushButton*> made;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        made.append(box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole));
    box.setDefaultButton(made.first());
    // With a single "OK" the default and escape buttons are the same, so Escape gives 0; with "OK"
    // and "Cancel" it gives 1.
    box.setEscapeButton(made.last());
    run(box);
    // If no button was clicked the lookup gives -1, which confirmMarkAll() treats as a refusal.
    return int(made.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

// Offers only what the delegate enables.
class DelegateFilter : public QSortFilterProxyModel {
public:
    // The dialog is the parent and deletes the filter; the delegate is only borrowed and must
    // outlive the dialog.
    DelegateFilter(OpenPanelDelegate* delegate, QFileDialog* dialog) : QSortFilterProxyModel(dialog), _delegate(delegate), _dialog(dialog) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        auto* model = qobject_cast<QFileSystemModel*>(sourceModel());
        if (!model)
            return true;
        // Folders are rows too, so the delegate is also asked about them; refusing one hides it
        // together with its contents.
        const QModelIndex index = model->index(row, 0, parent);
        return _delegate->panel(_dialog, QUrl::fromLocalFile(model->filePath(index)));
    }

private:
    OpenPanelDelegate* _delegate;
    QFileDialog* _dialog;
};

// A modal panel for one existing file; its address, or nothing.
std::optional<QUrl> openOne(const QString& title, OpenPanelDelegate* delegate)
{
    QFileDialog dialog(dialogParent(), title);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A proxy model works only in Qt's own dialog, so the option must be set before the filter is
    // installed. A presenter likewise needs real widgets to act on.
    if (presenter() || delegate)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (delegate)
        dialog.setProxyModel(new DelegateFilter(delegate, &dialog));
    if (run(dialog) != QDialog::Accepted)
        return std::nullopt;
    const QList<QUrl> urls = dialog.selectedUrls();
    if (urls.isEmpty() || urls.first().isEmpty())
        return std::nullopt;
    // A typed name gets past the list's filter, so the delegate is asked again.
    if (delegate && !delegate->panel(&dialog, urls.first()))
        return std::nullopt;
    return urls.first();
}

void writeText(const QString& path, const QString& text)
{
    // The text goes to a temporary file that replaces the target only in commit(). A failed
    // write() makes commit() return false, so its own result need not be checked.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(text.toUtf8());
        if (file.commit())
            return;
    }
    Dialogs::showError(QStringLiteral("The file could not be saved."),
                       QDir::toNativeSeparators(path) + QLatin1Char('\n') + file.errorString());
}

} // namespace

std::optional<Common::Attachment> Dialogs::selectImage(OpenPanelDelegate* delegate, const QString& title)
{
    const auto url = openOne(title, delegate);
    if (!url)
        return std::nullopt;
    return Common::Attachment::fromFile(*url);
}

std::optional<QUrl> Dialogs::selectFile(const QString& title)
{
    return openOne(title, nullptr);
}

std::optional<QUrl> Dialogs::selectFile(OpenPanelDelegate* delegate, const QString& title)
{
    return openOne(title, delegate);
}

void Dialogs::saveText(const QString& title, const QString& text, const QString& fileName)
{
    // On the heap because the panel outlives this call; the finished handler disposes of it.
    auto* dialog = new QFileDialog(dialogParent(), title);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setWindowModality(Qt::NonModal);
    if (presenter())
        dialog->setOption(QFileDialog::DontUseNativeDialog);
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // Without an existing desktop folder the dialog keeps its own starting directory.
    if (!desktop.isEmpty() && QDir(desktop).exists())
        dialog->setDirectory(desktop);
    dialog->selectFile(fileName);
    dialog->setLabelText(QFileDialog::FileName, QStringLiteral("File Name:"));
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Save"));
    // The text is captured by value, since the caller's string may be gone when the user confirms.
    // Deletion is requested first so that the early returns are covered too, and it is deferred
    // because the dialog is still emitting its signal and a presenter may still hold a reference
    // to it.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, text](int result) {
        dialog->deleteLater();
        if (result != QDialog::Accepted)
            return;
        const QList<QUrl> urls = dialog->selectedUrls();
        if (urls.isEmpty() || !urls.first().isLocalFile())
            return;
        writeText(urls.first().toLocalFile(), text);
    });
    if (presenter())
        presenter()(*dialog);
    else
        dialog->show();
}

void Dialogs::showDownloadLimit(int minutes)
{
    alert(Style::informational, QStringLiteral("Please wait about ") + QString::number(minutes) + QStringLiteral(" minute(s) to download new videos."),
          QStringLiteral("You can start download manually 3 times in 15 minutes."), {QStringLiteral("OK")});
}

void Dialogs::showDownloadPaused(const QString& resume)
{
    alert(Style::informational, QStringLiteral("Downloads are paused: YouTube's daily quota is used up."),
          QStringLiteral("Downloads resume ") + resume + QStringLiteral("."), {QStringLiteral("OK")});
}

bool Dialogs::confirmMarkAll()
{
    return alert(Style::informational, QStringLiteral("Are you sure you want to mark all videos as watched?"), QString(),
                 {QStringLiteral("OK"), QStringLiteral("Cancel")})
        == 0;
}

void Dialogs::showError(const QString& message, const QString& information)
{
    alert(Style::critical, message, information, {QStringLiteral("OK")});
}

void Dialogs::showAuthenticationError()
{
    alert(Style::critical, QStringLiteral("YouTube Authentication Error"),
          QStringLiteral("Please ensure to check the \"View your YouTube account\" option in the browser during the sign-in process."),
          {QStringLiteral("OK")});
}

int Dialogs::runModal(QDialog& dialog)
{
    // Set before the dialog is shown, as a change of modality has no effect on a visible window.
    dialog.setWindowModality(Qt::ApplicationModal);
    return run(dialog);
}

void Dialogs::setPresenter(Presenter function)
{
    presenter() = std::move(function);
}

} // namespace quenlark
