#pragma once
// The release of cards, below the card bank: the card bank's "Zerar" and a new event's reset
// of its copied cards both release through it, and a new event is made here in app.

#include <QtGlobal>
#include <limits>

namespace orb::platform {
class Database;
class Table;
}

namespace orb::app {

// Releases the cards of a card table numbered after `after` up to `upTo` (every card when no
// range is given): no longer prepared, sold, validated or scored; the grids stay. Returns the
// rows changed.
int releaseCards(platform::Database& db, const platform::Table& cards,
                 qint64 after = std::numeric_limits<qint64>::min(), qint64 upTo = std::numeric_limits<qint64>::max());

} // namespace orb::app
