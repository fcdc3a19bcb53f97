#pragma once

#include <QString>

namespace quenlark {

// The "Export" commands: the active channels, newest subscription first, as a numbered list
// offered in a save panel. Reads the database only. Main thread.
namespace Export {

// Markdown (one link a channel) when `markdown`, else plain text (title and address on two
// lines); a failure is reported and no panel opens.
void exportAs(bool markdown);
// The text of the list; throws the store's error.
QString text(bool markdown);

} // namespace Export

} // namespace quenlark
