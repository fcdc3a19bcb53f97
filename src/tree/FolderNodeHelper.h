/*
 * Gives the base helper a distinct type with its constructors inherited unchanged.
 */
#pragma once

#include "tree/NodeHelperBase.h"

namespace quenlark {

class FolderNodeHelper : public NodeHelperBase {
public:
    using NodeHelperBase::NodeHelperBase;
};

} // namespace quenlark
