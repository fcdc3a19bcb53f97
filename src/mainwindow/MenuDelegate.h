#pragma once

#include "toolkit/Menu.h"

namespace quenlark {

// The delegate the context menus share: each opening of any of them narrows the minimum width a
// little, and the narrowed width carries over to the next menu opened.
class MenuDelegate : public NSMenuDelegate {
public:
    double width = 175.0;

    void menuWillOpen(Menu* menu) override;
};

} // namespace quenlark
