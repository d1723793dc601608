#pragma once
// Windows that work on the card bank first say when the active model has none.

namespace orb::app {

class Session;

// Shows the session's missing-bank warning, if the active model's card table is missing.
void warnIfCardBankMissing(const Session& session);

} // namespace orb::app
