#pragma once

namespace quenlark {

// Points the thumbnail caches at the configured image host, and lets them use loopback http
// exactly when the configured YouTube API endpoint is itself loopback http: a local stand-in of
// Google answers with loopback thumbnail addresses.
void applyThumbnailOptions();

} // namespace quenlark
