#pragma once

#include <QString>
#include <QVariantMap>

// The settings keys of the Google sign-in. None has a built-in client id or secret: without a
// client id the sign-in reports that it is not set up. The endpoints default to Google's public
// addresses; tests point them at a loopback server.
namespace Auth::Settings {

inline const QString clientId = QStringLiteral("googleClientId");
inline const QString clientSecret = QStringLiteral("googleClientSecret");
inline const QString authEndpoint = QStringLiteral("googleAuthEndpoint");
inline const QString tokenEndpoint = QStringLiteral("googleTokenEndpoint");
inline const QString revokeEndpoint = QStringLiteral("googleRevokeEndpoint");
// Answers the signed-in user's id: YouTube's channels list (mine=true, the channel id) or the
// OpenID userinfo endpoint (the subject).
inline const QString userIdEndpoint = QStringLiteral("googleUserIdEndpoint");

inline const QString defaultAuthEndpoint = QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth");
inline const QString defaultTokenEndpoint = QStringLiteral("https://oauth2.googleapis.com/token");
inline const QString defaultRevokeEndpoint = QStringLiteral("https://oauth2.googleapis.com/revoke");
inline const QString defaultUserIdEndpoint =
    QStringLiteral("https://www.googleapis.com/youtube/v3/channels?part=id&mine=true");

// The longest wait for a whole answer from Google, in milliseconds.
inline const QString requestDeadline = QStringLiteral("googleRequestDeadline");
inline constexpr int defaultRequestDeadlineMs = 60000;

inline const QString youtubeScope = QStringLiteral("https://www.googleapis.com/auth/youtube.readonly");

// For registering with the application's other defaults; unregistered keys read the same.
inline QVariantMap defaults()
{
    return {
        {clientId, QString()},
        {clientSecret, QString()},
        {authEndpoint, defaultAuthEndpoint},
        {tokenEndpoint, defaultTokenEndpoint},
        {revokeEndpoint, defaultRevokeEndpoint},
        {userIdEndpoint, defaultUserIdEndpoint},
        {requestDeadline, defaultRequestDeadlineMs},
    };
}

} // namespace Auth::Settings
