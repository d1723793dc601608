#pragma once
// How many files and sockets the process may hold open at once.

namespace orb::platform {

// Raises the soft limit of open descriptors towards `wanted` (never above the hard limit);
// returns the limit now in force.
long raiseOpenFileLimit(long wanted);

} // namespace orb::platform
