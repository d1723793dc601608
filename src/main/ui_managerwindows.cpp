#include "main/programwindows.h"
#include "app/eventwindows.h"
#include "app/startup.h"
#include "cards/cardwindows.h"

namespace orb {

void registerManagerWindows()
{
    registerSharedWindows();
    registerEventWindows();
    registerCardWindows();
}

} // namespace orb
