#pragma once
// The windows of the draw and the verification.
namespace orb::draw {

// Registers "TForm_conferencia" (which enables the main window's verification launcher) and
// has every connection of an event catch its verification journal up when it opens.
void registerDrawWindows();

} // namespace orb::draw
