#pragma once

namespace quenlark {

// One update check and its outcome shown to the user. The caller makes one per check; the
// check outlives the object.
class Update {
public:
    // Returns at once. A newer release is announced either way; a check from the menu
    // (`userInitiated`) also says when there is nothing newer or when it could not find out,
    // an automatic one stays silent then.
    void check(bool userInitiated);
};

} // namespace quenlark
