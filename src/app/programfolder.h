#pragma once
#include "platform/storage/database.h"
#include "platform/storage/table.h"
#include <QString>
#include <optional>

namespace orb::app {

// The program folder holds the shared tables, the default event and the shipped files.
// ORBALUME_HOME names it; otherwise the per-user data location. No trailing separator.
QString programFolder();
// Program folder + event sub-folder (empty for the default event).
QString eventFolder(const QString& folderName);

// Lays out an empty folder as an installation would; files already present are kept.
// Returns false (with a reason) when the folder cannot be written.
bool installProgramFolder(const QString& folder, QString* error = nullptr);

// One copy of the program per program folder: each copy keeps its own duplicate sets in
// memory, so two of them could write the same card twice. The first call of a process takes
// a lock file in the folder and holds it until the process ends (a copy that dies leaves it
// stale, and the next start takes it over); later calls of the same process succeed. False
// when another running copy holds it.
bool lockProgramFolder(const QString& folder);
// What the operator is told when another copy already works on `folder`.
QString programAlreadyOpenText(const QString& folder);

// Clears what work killed midway left behind: the side folders of a restore or backup, a
// half-written archive, an event folder moved aside for deletion, staged copies of a new
// installation or of the card bank. Only a copy holding the folder's lock may call it.
void clearInterruptedWork(const QString& folder);

// The tables that live in the program folder and serve every event.
bool isSharedTable(const platform::Table& table);

// Whose bingo.db a folder holds: the program folder's (every table of the schema), an event's
// or a print package's (the bingo record: an event holds the tables it was given, a package
// those its check asks for). Each table present must have the columns and types of the schema.
enum class DataRole { ProgramFolder, Event, Package };
QList<platform::ExpectedTable> expectedTables(DataRole role);
// What is wrong with the folder's bingo.db for that role, naming the file, in the operator's
// words; nothing when it may be opened. Reads only.
std::optional<platform::DbError> dataFileProblem(const QString& folder, DataRole role);

} // namespace orb::app
