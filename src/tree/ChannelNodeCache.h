#pragma once

#include "tree/NodeCacheBase.h"

namespace quenlark {

// The channels directly in a list of categories.
class ChannelNodeCache : public NodeCacheBase {
public:
    using NodeCacheBase::set;
    void set(const QStringList& ids) override;
};

} // namespace quenlark
