#pragma once
// The windows of the draw and the verification.
namespace orb::draw {

// Registers "VerificationWindow", "DrawWindow" and "ValidationWindow" (which enable the main
// window's launchers), the single-card check and the quina list.
void registerDrawWindows();

} // namespace orb::draw
