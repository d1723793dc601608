#pragma once
#include "platform/storage/table.h"
#include <QString>

namespace orb::app {

// The program folder holds the shared tables, the default event and the shipped files.
// ORBALUME_HOME names it; otherwise the per-user data location. No trailing separator.
QString programFolder();
// Program folder + event sub-folder (empty for the default event).
QString eventFolder(const QString& pastaEvento);

// Lays out an empty folder as an installation would; files already present are kept.
// Returns false (with a reason) when the folder cannot be written.
bool installProgramFolder(const QString& folder, QString* error = nullptr);

// The tables that live in the program folder and serve every event.
bool isSharedTable(const platform::Table& table);

} // namespace orb::app
