#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace quenlark {

// The record of one open player tab.
struct TabObj {
    QString videoId;
    QString channelId;
    QString title;

    QJsonObject toJson() const;
    // Nothing unless all three keys hold strings.
    static std::optional<TabObj> fromJson(const QJsonObject& object);

    bool operator==(const TabObj&) const = default;
};

} // namespace quenlark
