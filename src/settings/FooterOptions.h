#pragma once

namespace quenlark {

// Redraws the main window footer's option texts, when the footer is live.
void refreshFooterOptions();

} // namespace quenlark
