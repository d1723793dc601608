#include "draw/windows/drawwindows.h"
#include "app/windows/windowregistry.h"
#include "draw/liveboard.h"
#include "draw/rounds.h"
#include "draw/runninground.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/validationwindow.h"
#include "draw/windows/verificationwindow.h"
#include "platform/storage/database.h"
#include <memory>

namespace orb::draw {

void registerDrawWindows()
{
    // The draw's windows share one round: the factories keep it while they are registered.
    auto round = std::make_shared<RunningRound>();
    app::registerWindow(QStringLiteral("VerificationWindow"),
                        [round](app::Session& s, QWidget* p) { return new VerificationWindow(s, *round, p); });
    app::registerWindow(QStringLiteral("PublicDisplayWindow"),
                        [round](app::Session&, QWidget* p) { return new PublicDisplayWindow(*round, p); });
    app::registerWindow(QStringLiteral("DrawWindow"), [round](app::Session& s, QWidget* p) { return new DrawWindow(s, *round, p); });
    app::registerWindow(QStringLiteral("ValidationWindow"), [](app::Session& s, QWidget* p) { return new ValidationWindow(s, p); });
    app::registerWindow(QStringLiteral("CardCheckWindow"),
                        [round](app::Session& s, QWidget* p) { return new CardCheckWindow(s, *round, p); });
    app::registerWindow(QStringLiteral("QuinaListWindow"),
                        [round](app::Session& s, QWidget* p) { return new QuinaListWindow(s, *round, p); });
    // At start-up and after an event is connected, the event's database opens: a verification
    // cut short is brought to its last registered number before anything reads the cards.
    platform::Database::setOpenedHandler([](platform::Database& db) {
        if (db.aliasName() != QLatin1String("BingoVx"))
            return;
        try {
            recoverJournalWhenRead(db);
        } catch (const std::exception&) {
            // The journal stays; the verification window takes it over when it opens.
        }
        // The board chosen at an earlier run is on again at once, with the round it showed.
        if (LiveBoard::chosen())
            liveBoard().resumeAfterStart(db);
    });
}

} // namespace orb::draw
