#pragma once

#include "shared/Change.h"

#include <QList>
#include <memory>

namespace quenlark {

// The one undo history, oldest first and newest last, in memory only. An edit appends its record
// to `undos`; the undo command takes the last one and its action appends it to `redos`, and the
// redo command the other way round. Sign-out empties both. Main thread only.
class Changes {
public:
    QList<std::shared_ptr<Change>> undos;
    QList<std::shared_ptr<Change>> redos;
};

} // namespace quenlark
