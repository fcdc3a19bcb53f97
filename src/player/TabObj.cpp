/*
 * Converts a tab record to JSON and back; both directions must use the same three keys.
 */
#include "player/TabObj.h"

namespace quenlark {

QJsonObject TabObj::toJson() const
{
    return QJsonObject{
        {QStringLiteral("videoId"), videoId},
        {QStringLiteral("channelId"), channelId},
        {QStringLiteral("title"), title},
    };
}

std::optional<TabObj> TabObj::fromJson(const QJsonObject& object)
{
    const auto videoId = object.value(QStringLiteral("videoId"));
    const auto channelId = object.value(QStringLiteral("channelId"));
    const auto title = object.value(QStringLiteral("title"));
    // A missing key gives an undefined value, which is not a string, so this test covers it. A
    // numeric title is refused as well, while empty strings pass.
    if (!videoId.isString() || !channelId.isString() || !title.isString())
        return std::nullopt;
    return TabObj{videoId.toString(), channelId.toString(), title.toString()};
}

} // namespace quenlark
