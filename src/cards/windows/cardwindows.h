#pragma once
// The card bank's windows.
namespace orb::cards {

// Registers "TForm_gerar_imp" with the window registry.
void registerCardWindows();

} // namespace orb::cards
