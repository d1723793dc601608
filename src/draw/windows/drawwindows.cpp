#include "draw/windows/drawwindows.h"
#include "app/windows/windowregistry.h"
#include "draw/liveboard.h"
#include "draw/rounds.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/validationwindow.h"
#include "draw/windows/verificationwindow.h"
#include "platform/storage/database.h"

namespace orb::draw {

void registerDrawWindows()
{
    app::registerWindow(QStringLiteral("VerificationWindow"), [](app::Session& s, QWidget* p) { return new VerificationWindow(s, p); });
    app::registerWindow(QStringLiteral("PublicDisplayWindow"), [](app::Session&, QWidget* p) { return new PublicDisplayWindow(p); });
    app::registerWindow(QStringLiteral("DrawWindow"), [](app::Session& s, QWidget* p) { return new DrawWindow(s, p); });
    app::registerWindow(QStringLiteral("ValidationWindow"), [](app::Session& s, QWidget* p) { return new ValidationWindow(s, p); });
    app::registerWindow(QStringLiteral("CardCheckWindow"), [](app::Session& s, QWidget* p) { return new CardCheckWindow(s, p); });
    app::registerWindow(QStringLiteral("QuinaListWindow"), [](app::Session& s, QWidget* p) { return new QuinaListWindow(s, p); });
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
