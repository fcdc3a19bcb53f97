/*
 * Drives the feedback form from its buttons. sendClick() locks the form, raises _pending and gives
 * the future to _sending, whose finished signal leads to sent(); that either unlocks the form and
 * shows the reason or closes the window. failure() turns a future's exception into text for both
 * sent() and the destructor. _pending marks an outcome nobody has handled, and the destructor
 * passes such a send on to a watcher that outlives the form.
 */
#include "extras/FeedbackController.h"

#include "extras/System.h"
#include "toolkit/NSLabel.h"
#include "toolkit/Window.h"

#include <common/Exception.h>
#include <common/Feedback.h>
#include <common/Links.h>
#include <common/Report.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace quenlark {

namespace {

// The reason a finished send failed, reported; none when it went through.
std::optional<QString> failure(QFuture<void> send)
{
    try {
        // Rethrows an exception stored in the future. Both callers come here after the finished
        // signal, so this does not block the main thread.
        send.waitForFinished();
    } catch (const std::exception& error) {
        Common::report(error, QStringLiteral("Quenlark/FeedbackController"), QStringLiteral("sendClick(_:)"));
        const auto* own = dynamic_cast<const Common::Exception*>(&error);
        return own ? own->message() : QString::fromLocal8Bit(error.what());
    }
    return std::nullopt;
}

const QString notSent = QStringLiteral("Your feedback could not be sent.");

} // namespace

FeedbackController::FeedbackController(QObject* parent) : FeedbackControllerBase(parent), url(Common::Links::feedback())
{
    // Connected once, before any future is set, so each send reports to sent().
    connect(&_sending, &QFutureWatcher<void>::finished, this, &FeedbackController::sent);
}

FeedbackController::~FeedbackController()
{
    if (!_pending)
        return;
    // The form was closed while it was being sent: a failure is still reported and told.
    auto* watcher = new QFutureWatcher<void>(QCoreApplication::instance());
    // The lambda captures only the watcher, because the controller is gone by the time it runs. It
    // is connected before setFuture() so that a send which has already finished is still noticed.
    connect(watcher, &QFutureWatcher<void>::finished, watcher, [watcher] {
        watcher->deleteLater();
        if (const auto why = failure(watcher->future()))
            Dialogs::showError(notSent, *why + QStringLiteral("\nThe form had been closed; please write the message again later."));
    });
    watcher->setFuture(_sending.future());
}

void FeedbackController::viewDidLoad()
{
    FeedbackControllerBase::viewDidLoad();
    connect(attach, &QPushButton::clicked, this, &FeedbackController::attachClick);
    connect(send, &QPushButton::clicked, this, &FeedbackController::sendClick);
    connect(cancel, &QPushButton::clicked, this, &FeedbackController::cancelClick);
}

bool FeedbackController::panel(QFileDialog* sender, const QUrl& address)
{
    Q_UNUSED(sender);
    const QFileInfo info(address.toLocalFile());
    if (info.isDir())
        return true;
    static const QStringList images{QStringLiteral("jpeg"), QStringLiteral("jpg"), QStringLiteral("png"), QStringLiteral("gif")};
    // The suffix is what follows the last dot: "photo.old.png" passes, "photo.PNG" does not.
    return images.contains(info.suffix());
}

void FeedbackController::attachClick()
{
    const auto address = Dialogs::selectFile(this, QStringLiteral("Select Image (.png, .jpg, .gif)"));
    if (!address)
        return;
    const QFileInfo info(address->toLocalFile());
    // Exactly 8388608 bytes still pass; one more is refused.
    if (info.isFile() && info.size() > maxImageSize) {
        Dialogs::showError(QStringLiteral("The image is too large to attach."),
                           QStringLiteral("Images of up to 8 MB can be attached; %1 has %2.")
                               .arg(info.fileName(), QLocale().formattedDataSize(info.size())));
        return;
    }
    auto chosen = Common::Attachment::fromFile(*address, maxImageSize);
    // A cancelled or failed choice leaves an image attached earlier in place.
    if (!chosen)
        return;
    image = std::move(chosen);
    attachment->setText(Common::fileSize(*address) + QLatin1Char(' ') + image->name);
}

QMap<QString, QString> FeedbackController::fields() const
{
    return {{QStringLiteral("sender"), sender->text()},
            {QStringLiteral("subject"), subject->text()},
            {QStringLiteral("message"), message->toPlainText()},
            {QStringLiteral("system"), System::collectSystemInfo().description()}};
}

bool FeedbackController::isSending() const
{
    return _sending.isRunning();
}

bool FeedbackController::hasInput() const
{
    return _pending || image || !sender->text().isEmpty() || !subject->text().isEmpty() || !message->toPlainText().isEmpty();
}

void FeedbackController::sendClick()
{
    // The flag stays up from the click until sent() runs, so a second click cannot start another
    // send.
    if (_pending)
        return;
    setEditable(false);
    _pending = true;
    _sending.setFuture(Common::Feedback().send(url, fields(), image));
}

void FeedbackController::sent()
{
    // Lowered first: closing the window may destroy this controller, and its destructor would then
    // report the same send again.
    _pending = false;
    if (const auto why = failure(_sending.future())) {
        setEditable(true);
        Dialogs::showError(notSent, *why + QStringLiteral("\nYour message is still in the form; please try again later."));
        return;
    }
    closeWindow();
}

void FeedbackController::setEditable(bool editable)
{
    // Read-only fields still let the user select and copy the text. Cancel is left enabled, so the
    // form can be closed during a send.
    sender->setReadOnly(!editable);
    subject->setReadOnly(!editable);
    message->setReadOnly(!editable);
    attach->setEnabled(editable);
    send->setEnabled(editable);
    send->setText(editable ? QStringLiteral("Send") : QStringLiteral("Sending…"));
}

void FeedbackController::cancelClick()
{
    closeWindow();
}

void FeedbackController::closeWindow()
{
    if (Window* window = viewWindow())
        window->close();
}

} // namespace quenlark
