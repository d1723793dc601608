// The platform stands under every subsystem: the layer check must refuse an app header here.
#include "app/tables.h"
