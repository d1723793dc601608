#pragma once
// The raffle windows.
namespace orb::raffle {

// Registers "TForm_rifa" with the window registry.
void registerRaffleWindows();

} // namespace orb::raffle
