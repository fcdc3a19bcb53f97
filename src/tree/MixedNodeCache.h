#pragma once

#include "tree/NodeCacheBase.h"

namespace quenlark {

// The child categories and channels of one category, in the order "folderPosition" asks for.
class MixedNodeCache : public NodeCacheBase {
public:
    using NodeCacheBase::set;
    void set(const QString& id) override;
};

} // namespace quenlark
