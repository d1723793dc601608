#pragma once
// The windows of the draw and the verification.
namespace orb::draw {

// Registers "VerificationWindow", "DrawWindow" and "ValidationWindow" (which enable the main
// window's launchers), the single-card check and the quina list, and
// has every connection of an event catch its verification journal up when it opens.
void registerDrawWindows();

} // namespace orb::draw
