// Raffles sit under the print module: the layer check must refuse its header here.
#include "printmodule/package.h"
