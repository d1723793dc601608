/*
 * A smaller registerManagerWindows that registers only the shared, event, card and ready-model
 * windows.
 */
#include "main/programwindows.h"
#include "app/eventwindows.h"
#include "app/startup.h"
#include "cards/cardwindows.h"
#include "cards/readymodelwindows.h"

namespace orb {

void registerManagerWindows()
{
    registerSharedWindows();
    registerEventWindows();
    registerCardWindows();
    registerReadyModelWindows();
}

} // namespace orb
