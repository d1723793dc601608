#include "main/managerwindows.h"
#include "app/manager/windows/eventwindows.h"
#include "app/windows/startup.h"
#include "cards/windows/cardwindows.h"
#include "cards/windows/readymodelwindows.h"
#include "draw/windows/drawwindows.h"

namespace orb {

void registerManagerWindows()
{
    app::registerSharedWindows();
    app::registerEventWindows();
    cards::registerCardWindows();
    cards::registerReadyModelWindows();
    draw::registerDrawWindows();
}

} // namespace orb
