// The draw's windows reach the board only through the draw's interface: the layer check must
// refuse a board header here.
#include "board/state.h"
