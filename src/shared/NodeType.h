#pragma once

namespace quenlark {

// `default` is a keyword, hence the trailing underscore.
enum class NodeType { channel, folder, default_ };

// Which controller a search field drives.
enum class SearchTarget { none, mixed, folder, channel, video };

// Which outline of the three-column layout was clicked last.
enum class FocusedView { none, folder, channel };

} // namespace quenlark
