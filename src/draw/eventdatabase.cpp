#include "draw/eventdatabase.h"
#include "app/session.h"
#include "draw/hallboard.h"
#include "draw/rounds.h"
#include "record/ledger.h"

namespace orb::draw {

void followEventDatabase(app::Session& session)
{
    platform::Database& db = *session.eventDatabase;
    const auto caughtUp = [&db, &session] {
        // The open night's record is checked whole as the event opens: a break is told now, and
        // no ball is drawn or typed on it until the night is closed. An event that never had a
        // night has nothing to check, and nothing is made in it for the check.
        try {
            if (db.tableExists(platform::Table(QStringLiteral("Sorteio_Noite"))))
                if (const auto broken = record::Ledger(db).checkNight())
                    session.tell(platform::boxNotice(QStringLiteral("Orbalume 5.0"), broken->message, platform::MsgIcon::Error));
        } catch (const std::exception&) {
            // A record that cannot be read refuses the next ball itself, with the reason.
        }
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
