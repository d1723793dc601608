// Cards sit under the designer: the layer check must refuse its window here.
#include "designer/windows/designerwindow.h"
