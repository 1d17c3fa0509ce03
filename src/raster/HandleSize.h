// The size of a handle made by FullNewHandle (raster/MemoryHelpers.h), which
// keeps it in front of the block.
#pragma once

long GetHandleSize(char** h);  // 0 for none
