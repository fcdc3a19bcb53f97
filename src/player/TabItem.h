#pragma once

#include "player/TabObj.h"

#include <QWidget>

namespace quenlark {

// Stand-in for one tab of the player's strip: the video it shows.
class TabItem : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    explicit TabItem(const TabObj& tab, QWidget* parent = nullptr)
        : QWidget(parent), videoId(tab.videoId), channelId(tab.channelId), title(tab.title)
    {
    }

    QString videoId;
    QString channelId;
    QString title;
};

} // namespace quenlark
