#pragma once
// What the draw does whenever the connected event's database opens.
namespace orb::app {
class Session;
}

namespace orb::draw {

// From now on, every opening of the session's event database (at start-up and after another
// event is connected) catches a verification cut short up to its last registered number
// before anything reads the cards, and puts the players' board chosen at an earlier run back
// on. Already open: done at once.
void followEventDatabase(app::Session& session);

} // namespace orb::draw
