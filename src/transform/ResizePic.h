// Resampling of one plane of pixels from one size to another, streaming: the caller's get
// procedure delivers source rows in order, its put procedure takes destination rows in order.
// Reductions in height (without growth in width) are box filtered; every other change is
// interpolated, bilinear or bicubic, with the corners of source and destination aligned.
#pragma once

#include <cstdint>

#include "raster/math/FixedMath.h"
#include "raster/RasterTypes.h"

// A row of 32-bit scan words: source rows of srcWidth, destination rows of dstWidth.
using resize_get = short (*)(void* context, uint32_t* row);
// Returns 1 to stop the resampling, anything else to go on.
using resize_put = short (*)(void* context, uint32_t* row);

// The plane kinds resizepic takes (the raster engine's tile data types, and the 8-bit mask, whose
// value is bits 24-31 of each word).
inline constexpr tile_data_type kResizeColour = kTileDataColour;
inline constexpr tile_data_type kResizeInt = kTileDataInt;
inline constexpr tile_data_type kResizeFloat = kTileDataFloat;
inline constexpr tile_data_type kResizeMask = tile_data_type(4);
inline constexpr tile_data_type kResizeDyes = kTileDataWatercolour;

// Results of resizepic and of every per-kind resampler.
inline constexpr short kResizeDone = 0;
inline constexpr short kResizeFailed = 1;          // no memory, or a kind that does not resample
inline constexpr short kResizeStopped = 2;         // put returned 1
inline constexpr short kResizeCancelled = -32768;  // the user cancelled (only when abortable)

// min and max bound the results of integer (truncated to 32 bits) and float planes. A width or
// height below 1 returns 1 before any row is read.
short resizepic(bool bicubic, int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                void* getContext, resize_put put, void* putContext, bool abortable, tile_data_type kind,
                double minimum, double maximum);

// The per-kind resamplers.
#define RESIZE_ARGS                                                                           \
  int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get, void *getContext, \
      resize_put put, void *putContext, bool abortable
short downpicpixel(RESIZE_ARGS);
short uppic_bilinearpixel(RESIZE_ARGS);
short uppic_bicubicpixel(RESIZE_ARGS);
short downpicmask(RESIZE_ARGS);
short uppic_bilinearmask(RESIZE_ARGS);
short uppic_bicubicmask(RESIZE_ARGS);
short downpicdyes(RESIZE_ARGS);
short uppic_bilineardyes(RESIZE_ARGS);
short uppic_bicubicdyes(RESIZE_ARGS);
short downpic32(RESIZE_ARGS, int32_t min, int32_t max);
short uppic_bilinear32(RESIZE_ARGS, int32_t min, int32_t max);
short uppic_bicubic32(RESIZE_ARGS, int32_t min, int32_t max);
short downpicfloat(RESIZE_ARGS, float min, float max);
short uppic_bilinearfloat(RESIZE_ARGS, float min, float max);
short uppic_bicubicfloat(RESIZE_ARGS, float min, float max);
#undef RESIZE_ARGS
