#pragma once
// The card bank's windows, as the manager carries them (defined in the manager's library).
#include "cards/cardbank.h"
#include <memory>

namespace orb::cards {

// Registers "GeneratePrintWindow" with the window registry: every such window made from now on
// has the card bank's handlers bound and works on `state`, which lives as long as the
// registration. Registering again starts from the state given.
void registerCardWindows(std::shared_ptr<CardBankState> state = std::make_shared<CardBankState>());

} // namespace orb::cards
