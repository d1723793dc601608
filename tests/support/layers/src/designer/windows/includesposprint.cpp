// Windows keep the order too: the layer check must refuse a positioned-print header here.
#include "posprint/windows/positionedprintwindow.h"
