/*
 * Gives channel nodes a helper type, adding nothing to the base.
 */
#pragma once

#include "tree/NodeHelperBase.h"

namespace quenlark {

class ChannelNodeHelper : public NodeHelperBase {
public:
    using NodeHelperBase::NodeHelperBase;
};

} // namespace quenlark
