#pragma once

#include <QWidget>

namespace quenlark {

// Stand-in for one tab of the player's strip.
class TabItem : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace quenlark
