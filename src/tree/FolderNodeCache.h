#pragma once

#include "tree/NodeCacheBase.h"

namespace quenlark {

// The child categories of one category.
class FolderNodeCache : public NodeCacheBase {
public:
    using NodeCacheBase::set;
    void set(const QString& id) override;
};

} // namespace quenlark
