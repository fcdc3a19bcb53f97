#pragma once

#include "extras/Backup.h"

namespace quenlark {

// The "Create Backup" command: the category tree and every channel, archived ones included,
// offered in a save panel. Reads the database only. Main thread.
namespace CreateBackup {

// Builds the backup, encodes it and shows the save panel; a failure is reported and no panel
// opens.
void start();
// The active categories, then all channels, in the stores' order; throws the store's error.
Backup makeBackup();

} // namespace CreateBackup

} // namespace quenlark
