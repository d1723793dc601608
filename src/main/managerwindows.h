#pragma once
namespace orb {
// Every window the full manager carries, registered with the launcher.
void registerManagerWindows();
} // namespace orb
