// Moving pixels between the document side (32-bit pixels, transparency byte first) and the
// layout a module asks for or delivers: any order and subset of planes, interleaved or planar,
// dummy planes, and for acquired images bitmap, grayscale, indexed or CMYK layouts. Also the
// shrinking of a strip for modules that ask for input at a lower rate.
#pragma once

#include "plugins/compat/ImageInfo.h"

// Copies one rectangle from `src` to `dst` through the plane list; 0, or kPSHostCannot for a
// layout it cannot copy.
int32_t CopyPixelsRect(const sEntireImageInfo* src, const sSectionInfo* srcRect, sEntireImageInfo* dst,
                       const sSectionInfo* dstRect, const sPlanesList* planes);
// 0 when an acquired layout can be converted, else kPSHostCannot.
int32_t CopyPixelsFromRectToRect_CanHandleThisSrcImage(const sEntireImageInfo* image);

// Shrinks a strip read at `rate` × the requested size into its first `rows` × `cols` pixels:
// every rate-th row, each output pixel the mean of floor(rate) pixels of it.
void DownsampleImageInPlace(sEntireImageInfo* strip, long rows, long cols, float rate);
void ScaleDown_ARGB_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                        float rate);
void ScaleDown_RGB_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                       float rate);
void ScaleDown_Gray_Row(long srcWidth, long dstWidth, const unsigned char* src, unsigned char* dst,
                        float rate);
