#pragma once

#include <QByteArray>

class QNetworkReply;

namespace Common {

// Throws Common::Exception unless the response is an acceptable HTTP answer: no transfer error
// and a 2xx status.
void validate(const QNetworkReply& reply, const QByteArray& body);
void validate(int status, const QByteArray& body);

} // namespace Common
