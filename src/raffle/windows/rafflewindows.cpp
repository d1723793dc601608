#include "raffle/windows/rafflewindows.h"
#include "app/windows/windowregistry.h"
#include "raffle/windows/rafflewindow.h"

namespace orb::raffle {

void registerRaffleWindows()
{
    // Every opening of the window this registration makes shares one memory.
    RaffleWindowOptions options;
    options.memory = std::make_shared<RaffleMemory>();
    app::registerWindow(QStringLiteral("RaffleWindow"),
                        [options](app::Session& s, QWidget* p) { return new RaffleWindow(s, p, options); });
}

} // namespace orb::raffle
