#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

// Copies or shares the addresses of the target channels (target categories give the channels
// below them). Stand-in: share() has no picker yet and does nothing.
class ShareAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // Per channel an optional title line and its address, then an empty line; empty without a
    // target channel.
    QString getString(bool withTitle) const;
    void share(const QString& text);
    void copyWithoutTitle();
    void copyWithTitle();

private:
    void copy(bool withTitle);
};

} // namespace quenlark
