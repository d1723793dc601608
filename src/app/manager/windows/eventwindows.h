#pragma once
// The events window, the backup and restore window, the notes pad and the print package window.
namespace orb::app {

// Registers "TForm_Gerencia", "TForm_backRest", "TForm_anota" and "TForm_ModuloImpressao" with the window registry.
void registerEventWindows();

} // namespace orb::app
