// The designer sits under positioned printing: the layer check must refuse its header here.
#include "posprint/positionedprint.h"
