// Has the name of the one file allowed a tie upward, but not its place: the layer check must
// still refuse the card header here.
#include "cards/cardmodel.h"
