/*
 * Gives the mixed tree's helper its own type, adding no behaviour.
 */
#pragma once

#include "tree/NodeHelperBase.h"

namespace quenlark {

class MixedNodeHelper : public NodeHelperBase {
public:
    using NodeHelperBase::NodeHelperBase;
};

} // namespace quenlark
