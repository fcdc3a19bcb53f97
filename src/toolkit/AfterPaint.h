#pragma once

#include <functional>

class QWidget;

namespace quenlark {

// Runs `step` on the event loop once `view` has painted for the first time, so that work a
// window can show without (filling a long list, say) does not hold back its first frame. A view
// that does not paint within `fallbackMsecs` (never exposed, no size) gets the step then. Nothing
// runs when the view is gone first.
void afterFirstPaint(QWidget* view, std::function<void()> step, int fallbackMsecs = 250);

} // namespace quenlark
