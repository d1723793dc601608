// The print module stands on app, cards, the designer, positioned printing and raffles, and
// on the platform: the layer check lets every one of these through.
#include "app/tables.h"
#include "cards/cardmodel.h"
#include "designer/layout.h"
#include "platform/storage/table.h"
#include "posprint/positionedprint.h"
#include "posprint/windows/positionedprintwindow.h"
#include "printmodule/package.h"
#include "raffle/rafflerecords.h"
#include <QString>
