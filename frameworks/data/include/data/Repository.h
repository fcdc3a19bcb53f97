#pragma once

#include "data/Channels.h"
#include "data/Folders.h"
#include "data/Metadata.h"
#include "data/Videos.h"

namespace Data {

// The access object registered in Common::Container. The stores hold no state and may be used
// from any thread: each thread talks to the database over its own connection.
class Repository {
public:
    Channels channels;
    Folders folders;
    Videos videos;
    Metadata metadata;
};

} // namespace Data
