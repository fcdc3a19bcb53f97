/*
 * Builds a multipart form from the fields and the optional file, posts it on the network thread
 * and reports the outcome through a future. The promise is shared with the queued work and the
 * reply handler, which keeps it alive after send() returns. A refused address or work that could
 * not be queued settles it at once; otherwise the reply's finished signal does.
 */
#include "common/Feedback.h"
#include "common/Exception.h"
#include "common/NetworkThread.h"
#include "common/Validate.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPromise>
#include <memory>

namespace Common {

namespace {
const QString source = QStringLiteral("Common/Feedback");
const QString function = QStringLiteral("send(_:_:_:)");

// A value inside a quoted header parameter: no quote, backslash or line break can end it early.
QByteArray quoted(const QString& text)
{
    // Replacing single bytes cannot split a character, as UTF-8 uses only bytes above 127 in its
    // multi-byte sequences.
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes)
        if (c == '"' || c == '\\' || c == '\r' || c == '\n')
            c = '_';
    return '"' + bytes + '"';
}

QHttpMultiPart* body(const QMap<QString, QString>& fields, const std::optional<Attachment>& attachment)
{
    auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=" + quoted(it.key()));
        part.setRawHeader("Content-Type", "text/plain; charset=utf-8");
        part.setBody(it.value().toUtf8());
        multipart->append(part);
    }
    if (attachment) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"image\"; filename=" + quoted(attachment->name));
        // The type goes into the header unquoted, where a line break would end the header early.
        QByteArray type = attachment->mime.toLatin1();
        if (type.isEmpty() || type.contains('\r') || type.contains('\n'))
            type = "application/octet-stream";
        part.setRawHeader("Content-Type", type);
        part.setBody(attachment->data);
        multipart->append(part);
    }
    return multipart;
}

void fail(QPromise<void>& promise, const QString& message)
{
    // The exception must be stored before finishing, because a finished promise ignores it.
    promise.setException(Exception(message, source, function));
    promise.finish();
}
} // namespace

QFuture<void> Feedback::send(const QUrl& address, const QMap<QString, QString>& fields,
                             const std::optional<Attachment>& attachment) const
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    if (!isAllowedAddress(address, true)) {
        fail(*promise, QStringLiteral("refused feedback address \"%1\"").arg(address.toDisplayString().left(200)));
        return future;
    }
    // Copied so that the queued work does not depend on this object still existing.
    const int deadline = deadlineMs;
    const bool queued = NetworkThread::run([address, fields, attachment, promise, deadline](QNetworkAccessManager& manager) {
        QNetworkRequest request(address);
        request.setTransferTimeout(timeoutMs);
        // A redirect could carry the message to another host or drop the body; refuse it.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        QHttpMultiPart* multipart = body(fields, attachment);
        QNetworkReply* reply = manager.post(request, multipart);
        // The upload reads from the multipart while it runs, so the reply owns it and both are
        // deleted together.
        multipart->setParent(reply);
        setDeadline(*reply, deadline);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, promise] {
            // Deletion is deferred because the reply is still emitting this signal and is read
            // below.
            reply->deleteLater();
            try {
                validate(*reply, reply->readAll());
                promise->finish();
            } catch (const Exception& e) {
                fail(*promise, QStringLiteral("feedback not sent: %1").arg(e.message()));
            }
        });
    });
    if (!queued)
        fail(*promise, QStringLiteral("feedback not sent: the application is not running"));
    return future;
}

} // namespace Common
