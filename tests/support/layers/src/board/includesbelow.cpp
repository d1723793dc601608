// The board stands on the draw, the record, cards and app: the layer check lets these through.
#include "app/session.h"
#include "cards/cardmodel.h"
#include "draw/verification.h"
#include "record/record.h"
