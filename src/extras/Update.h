#pragma once

namespace quenlark {

// Stand-in for the release check: nothing is checked yet.
class Update {
public:
    void check(bool userInitiated) { (void)userInitiated; }
};

} // namespace quenlark
