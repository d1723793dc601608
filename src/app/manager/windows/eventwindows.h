#pragma once
// The events window, the backup and restore window and the notes pad.
namespace orb::app {

// Registers "TForm_Gerencia", "TForm_backRest" and "TForm_anota" with the window registry.
void registerEventWindows();

} // namespace orb::app
