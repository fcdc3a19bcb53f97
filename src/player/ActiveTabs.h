#pragma once

#include "player/TabObj.h"

#include <QList>

namespace quenlark {

// Stand-in: the records of the open tabs, in the order the tabs were added.
class ActiveTabs {
public:
    QList<TabObj> objs;
};

} // namespace quenlark
