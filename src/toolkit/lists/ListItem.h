#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace quenlark {

// One row of a ListView: the title shown, the id handed to the row buttons, an optional icon.
struct ListItem {
    QString text;
    QString id;
    std::optional<QImage> icon;
};

} // namespace quenlark
