#pragma once

#include <common/Attachment.h>

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QDialog;
class QFileDialog;

namespace quenlark {

// Decides which files an open panel offers.
class OpenPanelDelegate {
public:
    virtual ~OpenPanelDelegate() = default;
    virtual bool panel(QFileDialog* sender, const QUrl& url) = 0;
};

// The application's alerts and its open and save panels. Stateless: every call builds its
// dialog afresh. Main thread only. Registered as a shared service; the operations are static,
// so they can be called through the service or directly.
class Dialogs {
public:
    // A modal open panel for one file; the chosen file read whole as an attachment. Nothing on
    // cancel, or when the file cannot be read or the delegate refuses it.
    static std::optional<Common::Attachment> selectImage(OpenPanelDelegate* delegate, const QString& title);
    // A modal open panel for one file; its address, or nothing on cancel.
    static std::optional<QUrl> selectFile(const QString& title);
    // The same, offering only what the delegate enables; the file is not read.
    static std::optional<QUrl> selectFile(OpenPanelDelegate* delegate, const QString& title);
    // A save panel that returns at once; when the user confirms, the text is written to the
    // chosen file as UTF-8 in one step (the old file stays whole if the write fails). A failed
    // write is shown as an error alert.
    static void saveText(const QString& title, const QString& text, const QString& fileName);

    static void showDownloadLimit(int minutes);
    // A manual download while YouTube's daily quota is used up; `resume` says when downloads
    // resume ("tomorrow at 09:00").
    static void showDownloadPaused(const QString& resume);
    // True when the user chose "OK".
    static bool confirmMarkAll();
    static void showError(const QString& message, const QString& information);
    static void showAuthenticationError();
    // Runs an alert or panel built elsewhere, application-modal, through the presenter when
    // one is set; its result code.
    static int runModal(QDialog& dialog);

    // Tests answer the dialogs: instead of exec() or open(), each dialog, fully set up, is
    // handed to the presenter, which finishes it (clicks a button, calls done() or accept()).
    // File dialogs are non-native while a presenter is set. An empty function restores the
    // normal behaviour.
    using Presenter = std::function<void(QDialog& dialog)>;
    static void setPresenter(Presenter presenter);
};

} // namespace quenlark
