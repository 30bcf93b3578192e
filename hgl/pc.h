// The virtual PC's embedding interface as an installed program includes it
// (<hgl/pc.h>); in this tree it lives with the virtual PC.
#pragma once

#include "pc/pc.h"
