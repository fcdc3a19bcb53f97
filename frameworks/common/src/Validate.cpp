/*
 * Turns a failed HTTP exchange into an Exception and returns quietly on success. The reply
 * overload passes any status to the integer overload first, then looks at the transport error.
 */
#include "common/Validate.h"
#include "common/Exception.h"

#include <QNetworkReply>

namespace Common {

namespace {
const QString file = QStringLiteral("Common/validate");
const QString function = QStringLiteral("validate(_:_:)");
} // namespace

void validate(int status, const QByteArray& body)
{
    Q_UNUSED(body);
    if (status < 200 || status > 299)
        throw Exception(status > 0 ? QStringLiteral("HTTP Error %1").arg(status)
                                   : QStringLiteral("no HTTP response"),
                        file, function);
}

void validate(const QNetworkReply& reply, const QByteArray& body)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status means the server answered; its own error text says less than the status.
    if (status.isValid()) {
        // A 404 throws here. A 200 passes, but a transfer that broke off afterwards still throws
        // its error text below.
        validate(status.toInt(), body);
        if (reply.error() == QNetworkReply::NoError)
            return;
    }
    if (reply.error() != QNetworkReply::NoError)
        throw Exception(reply.errorString(), file, function);
    // Neither status nor error: 0 gives "no HTTP response".
    validate(0, body);
}

} // namespace Common
