#include "raffle/windows/rafflewindows.h"
#include "app/windows/windowregistry.h"
#include "raffle/windows/rafflewindow.h"

namespace orb::raffle {

void registerRaffleWindows()
{
    app::registerWindow(QStringLiteral("TForm_rifa"), [](QWidget* p) { return new TForm_rifa(p); });
}

} // namespace orb::raffle
