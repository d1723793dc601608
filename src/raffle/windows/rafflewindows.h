#pragma once
// The raffle windows.
namespace orb::raffle {

// Registers "RaffleWindow" with the window registry.
void registerRaffleWindows();

} // namespace orb::raffle
