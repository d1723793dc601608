#pragma once
// The card bank's windows, as the manager carries them (defined in the manager's library).
namespace orb::cards {

// Registers "GeneratePrintWindow" with the window registry, with the card bank's handlers bound
// on every such window made from now on.
void registerCardWindows();

} // namespace orb::cards
