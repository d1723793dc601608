#include "draw/eventdatabase.h"
#include "app/session.h"
#include "draw/liveboard.h"
#include "draw/rounds.h"

namespace orb::draw {

void followEventDatabase(app::Session& session)
{
    platform::Database& db = *session.eventDatabase;
    const auto caughtUp = [&db] {
        try {
            recoverJournalWhenRead(db);
        } catch (const std::exception&) {
            // The journal stays; the verification window takes it over when it opens.
        }
        // The board chosen at an earlier run is on again at once, with the round it showed.
        if (LiveBoard::chosen())
            liveBoard().resumeAfterStart(db);
    };
    QObject::connect(&db, &platform::Database::opened, &session, caughtUp);
    if (db.isOpen())
        caughtUp();
}

} // namespace orb::draw
