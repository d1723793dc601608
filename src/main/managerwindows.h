#pragma once
namespace orb {
namespace app {
class Session;
}
// Every window the full manager carries, registered with the launcher.
void registerManagerWindows();
// What the full manager adds to its session before any data opens: the board on the hall's
// network, and the draw following the event's database.
void prepareManagerSession(app::Session& session);
} // namespace orb
