#pragma once

#include "common/Attachment.h"

#include <QFuture>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

namespace Common {

// Sends a feedback message: the text fields and an optional file as one multipart/form-data
// POST (the file as the part "image"). Only https addresses, or http to this machine, are used.
class Feedback {
public:
    static constexpr int timeoutMs = 60000;
    // The whole send, however steadily the service trickles its answer.
    int deadlineMs = 120000;

    // Finishes when the service has accepted the message; fails with a Common::Exception
    // otherwise (refused address, transfer error, a status other than 2xx).
    QFuture<void> send(const QUrl& address, const QMap<QString, QString>& fields,
                       const std::optional<Attachment>& attachment) const;
};

} // namespace Common
