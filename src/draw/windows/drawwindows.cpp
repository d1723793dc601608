#include "draw/windows/drawwindows.h"
#include "app/windows/windowregistry.h"
#include "draw/hallboard.h"
#include "draw/runninground.h"
#include "draw/windows/cardcheckwindow.h"
#include "draw/windows/drawwindow.h"
#include "draw/windows/publicdisplaywindow.h"
#include "draw/windows/validationwindow.h"
#include "draw/windows/verificationwindow.h"

namespace orb::draw {

namespace {

// A session's running round lives as long as the session: made with the first draw window the
// session opens, a child of the session, found again by its name.
class RoundHolder : public QObject {
public:
    explicit RoundHolder(QObject* session) : QObject(session) { setObjectName(QStringLiteral("drawRunningRound")); }
    RunningRound round;
};

RunningRound& roundOf(app::Session& session)
{
    auto* holder = static_cast<RoundHolder*>(
        session.findChild<QObject*>(QStringLiteral("drawRunningRound"), Qt::FindDirectChildrenOnly));
    if (!holder)
        holder = new RoundHolder(&session);
    return holder->round;
}

} // namespace

void registerDrawWindows()
{
    // The draw's windows of a session share its one round.
    app::registerWindow(QStringLiteral("VerificationWindow"),
                        [](app::Session& s, QWidget* p) { return new VerificationWindow(s, roundOf(s), p); });
    app::registerWindow(QStringLiteral("PublicDisplayWindow"),
                        [](app::Session& s, QWidget* p) { return new PublicDisplayWindow(roundOf(s), p, HallBoard::of(s)); });
    app::registerWindow(QStringLiteral("DrawWindow"), [](app::Session& s, QWidget* p) { return new DrawWindow(s, roundOf(s), p); });
    app::registerWindow(QStringLiteral("ValidationWindow"), [](app::Session& s, QWidget* p) { return new ValidationWindow(s, p); });
    app::registerWindow(QStringLiteral("CardCheckWindow"),
                        [](app::Session& s, QWidget* p) { return new CardCheckWindow(s, roundOf(s), p); });
    app::registerWindow(QStringLiteral("QuinaListWindow"),
                        [](app::Session& s, QWidget* p) { return new QuinaListWindow(s, roundOf(s), p); });
}

} // namespace orb::draw
