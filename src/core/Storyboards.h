#pragma once

namespace quenlark {

// Makes every window known to the window factory under its storyboard name.
void registerStoryboards();

} // namespace quenlark
