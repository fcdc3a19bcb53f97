#pragma once

#include <QDateTime>
#include <QString>

namespace Auth {

// An access token for the YouTube Data API. It lives in memory only and is never written
// anywhere.
struct Token {
    QString accessToken;
    QDateTime expiresAt; // UTC

    // Whether the token is still usable `marginSeconds` from now.
    bool isValid(int marginSeconds = 0) const
    {
        return !accessToken.isEmpty() && expiresAt.isValid()
            && QDateTime::currentDateTimeUtc().addSecs(marginSeconds) < expiresAt;
    }
};

} // namespace Auth
