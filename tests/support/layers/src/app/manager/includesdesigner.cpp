// The manager part of app is app too: the layer check must refuse a designer header here.
#include "designer/layout.h"
