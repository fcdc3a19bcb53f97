#pragma once

#include "extras/FeedbackControllerBase.h"
#include "toolkit/Dialogs.h"

#include <common/Attachment.h>

#include <QFutureWatcher>
#include <QUrl>
#include <optional>

namespace quenlark {

// Sends the form to the maker's feedback service with a description of this computer. The
// window stays open until the service has the message: a failed send keeps the texts and shows
// why. A send still running when the window is closed is told all the same.
class FeedbackController : public FeedbackControllerBase, public OpenPanelDelegate {
    Q_OBJECT
public:
    // Larger images are refused before they are read.
    static constexpr qint64 maxImageSize = 8 * 1024 * 1024;

    explicit FeedbackController(QObject* parent = nullptr);
    ~FeedbackController() override;

    const QUrl url;
    std::optional<Common::Attachment> image;

    // Only .jpeg, .jpg, .png and .gif files (case-sensitive); folders, to move between them.
    bool panel(QFileDialog* sender, const QUrl& url) override;

    // The four fields handed to the service.
    QMap<QString, QString> fields() const;
    bool isSending() const;
    // Whether closing the form would lose something: a typed text, an image or a send.
    bool hasInput() const;

public slots:
    void attachClick();
    void sendClick();
    void cancelClick();

protected:
    void viewDidLoad() override;

private:
    void sent();
    void setEditable(bool editable);
    void closeWindow();

    QFutureWatcher<void> _sending;
    // A send whose outcome has not been handled yet.
    bool _pending = false;
};

} // namespace quenlark
