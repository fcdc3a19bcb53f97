#pragma once

#include "shared/NodeType.h"

#include <QString>

namespace quenlark {

// One move of one node. `target` stays empty while the node is only cut.
struct NodeMove {
    QString id;
    QString source;
    QString target;
    NodeType type = NodeType::default_;

    bool operator==(const NodeMove&) const = default;
};

} // namespace quenlark
