#pragma once

#include <QHash>
#include <QString>

namespace quenlark {

// A page whose video a web player has identified. Records hash by their video id alone but are
// equal only when all three fields are, so one video can be kept under several channels.
struct WebViewData {
    QString videoId;
    QString videoURL;
    QString channelId;

    bool operator==(const WebViewData&) const = default;
};

inline size_t qHash(const WebViewData& data, size_t seed = 0)
{
    return qHash(data.videoId, seed);
}

} // namespace quenlark
