#pragma once

#include "shared/NodeMove.h"

#include <QList>
#include <QStringList>

namespace quenlark {

// The cut list shared by the outlines: written by their cut, paste and Escape, read by the
// toolbar and the outline cells. In memory only.
struct MoveCache {
    static inline QList<NodeMove> moves;

    static QStringList ids()
    {
        QStringList result;
        result.reserve(moves.size());
        for (const NodeMove& move : moves)
            result.append(move.id);
        return result;
    }
};

} // namespace quenlark
