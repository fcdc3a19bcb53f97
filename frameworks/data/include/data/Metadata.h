#pragma once

#include "data/Records.h"

#include <QList>
#include <QStringList>

namespace Data {

// Descriptions and tags, searched by the channel and video searches. Every call throws
// Common::Exception.
class Metadata {
public:
    // Stores (or replaces) the metadata, in one transaction.
    void insert(const QList<ChannelMetadata>& metadata) const;
    void insert(const QList<VideoMetadata>& metadata) const;
    // Deletes the metadata of the given channel or video ids, and that of the videos of the
    // given channels.
    void erase(const QStringList& ids) const; // delete(_:)
};

} // namespace Data
