#include "draw/eventdatabase.h"
#include "app/session.h"
#include "draw/hallboard.h"
#include "draw/rounds.h"

namespace orb::draw {

void followEventDatabase(app::Session& session)
{
    platform::Database& db = *session.eventDatabase;
    const auto caughtUp = [&db, &session] {
        try {
            recoverJournalWhenRead(db);
        } catch (const std::exception&) {
            // The journal stays; the verification window takes it over when it opens.
        }
        // The board chosen at an earlier run is on again at once, with the round it showed.
        if (HallBoard* board = HallBoard::of(session); board && board->remembered())
            board->resumeAfterStart(db);
    };
    QObject::connect(&db, &platform::Database::opened, &session, caughtUp);
    if (db.isOpen())
        caughtUp();
}

} // namespace orb::draw
