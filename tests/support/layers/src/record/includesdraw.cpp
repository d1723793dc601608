// The record sits below the draw: the layer check must refuse a draw header here.
#include "draw/verification.h"
