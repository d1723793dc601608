#include "raffle/windows/rafflewindows.h"
#include "app/windows/windowregistry.h"
#include "raffle/windows/rafflewindow.h"

namespace orb::raffle {

void registerRaffleWindows()
{
    app::registerWindow(QStringLiteral("RaffleWindow"), [](app::Session& s, QWidget* p) { return new RaffleWindow(s, p); });
}

} // namespace orb::raffle
