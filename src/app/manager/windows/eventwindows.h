#pragma once
// The events window, the backup and restore window, the notes pad and the print package window.
namespace orb::app {

// Registers "EventsWindow", "BackupRestoreWindow", "NotesWindow" and "PrintPackageWindow" with the window registry.
void registerEventWindows();

} // namespace orb::app
