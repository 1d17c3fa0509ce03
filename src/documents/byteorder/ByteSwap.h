// In-place conversions of single values and arrays between host and file byte
// order. Each conversion is its own inverse, so one call serves both ways. The
// pointers need no alignment: records are converted where they lie in a buffer.
#pragma once

#include "raster/RasterTypes.h"

void ASI_ByteSwapWORD(void* value);    // one 16-bit value
void ASI_ByteSwapLONG(void* value);    // one 32-bit value
void ASI_ByteSwapFLOAT(void* value);   // one 32-bit float
void ASI_ByteSwapDOUBLE(void* value);  // one 8-byte double
void ASI_ByteSwap881(void* value);     // one 12-byte extended value: all 12 bytes reversed
void ASI_ByteSwapRect(Rect* rect);     // four 16-bit values
void ASI_ByteSwapRect(void* rect);
// Four big-endian 16-bit values at bytes into a Rect.
void ASI_GetByteSwapRect(const void* bytes, Rect* rect);
// An array of 16-bit values; an odd last byte is left alone.
void ASI_ByteSwapWORDS(void* data, long byteCount);
// An array of 32-bit values; 1 to 3 trailing bytes are left alone.
void ASI_ByteSwapLONGS(void* data, long byteCount);
