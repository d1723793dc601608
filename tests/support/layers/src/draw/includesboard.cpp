// The board sits above the draw and reads it through the draw's own interface: the layer check
// must refuse a board header here.
#include "board/liveboard.h"
