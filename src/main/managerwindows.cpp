/*
 * Sets up the full manager's windows and session. registerManagerWindows asks each module, in
 * turn, to register its windows with the launcher. prepareManagerSession puts the live board on
 * and makes the draw follow the event's database.
 */
#include "main/managerwindows.h"
#include "app/manager/windows/eventwindows.h"
#include "app/windows/startup.h"
#include "board/liveboard.h"
#include "cards/windows/cardwindows.h"
#include "cards/windows/readymodelwindows.h"
#include "designer/windows/designerwindow.h"
#include "draw/eventdatabase.h"
#include "draw/windows/drawwindows.h"
#include "posprint/windows/positionedprintwindow.h"
#include "raffle/windows/rafflewindows.h"
#include "sales/windows/saleswindows.h"

namespace orb {

void registerManagerWindows()
{
    app::registerSharedWindows();
    app::registerEventWindows();
    cards::registerCardWindows();
    cards::registerReadyModelWindows();
    designer::registerDesignerWindows();
    draw::registerDrawWindows();
    posprint::registerPositionedPrintWindows();
    raffle::registerRaffleWindows();
    sales::registerSalesWindows();
}

void prepareManagerSession(app::Session& session)
{
    // The board first: the event's opening puts it back on when the operator left it on.
    board::LiveBoard::putOn(session);
    // This comes after the board, so the board is already on when the event's database is
    // followed.
    draw::followEventDatabase(session);
}

} // namespace orb
