// App logic is the lowest subsystem: the layer check must refuse a card header here.
#include "cards/cardmodel.h"
