#pragma once

#include "edits/ActionBase.h"

namespace quenlark {

// Copies or shares the addresses of the target channels as plain text. A target category gives
// the active channels directly in it, by title.
class ShareAction : public ActionBase {
public:
    using ActionBase::ActionBase;

    // Per channel, in target order: its title line when asked for, its address line, then a
    // carriage return and a line feed. Empty when there is nothing to list.
    QString getString(bool withTitle) const;
    // Offers the text in the sharing menu beside the clicked row, else the selected row; nothing
    // when neither is on screen.
    void share(const QString& text);
    void copy(bool withTitle);
    void copyWithoutTitle();
    void copyWithTitle();
};

} // namespace quenlark
