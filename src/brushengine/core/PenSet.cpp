/*
 * Defines the dab transforms, which start as 16.16 identity matrices.
 */
#include "brushengine/core/PenSet.h"

int32_t backwards[4] = {0x10000, 0, 0, 0x10000};
int32_t pdef_backwards[4] = {0x10000, 0, 0, 0x10000};
int32_t pdef_forwards[4] = {0x10000, 0, 0, 0x10000};
