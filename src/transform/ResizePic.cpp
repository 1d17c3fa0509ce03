/*
 * Checks the sizes, then picks one resampler from the plane kind, the direction of the size change
 * and the bicubic flag. Rows are never held here beyond one copy buffer: the chosen routine pulls
 * them through get, hands them to put, and its result code is returned unchanged.
 */
#include "transform/ResizePic.h"

#include <cmath>
#include <new>
#include <vector>

#include "transform/ResizeRows.h"

namespace {

short CopyRows(int rows, int columns, resize_get get, void* getContext, resize_put put, void* putContext,
               bool abortable) {
  try {
    std::vector<uint32_t> row(static_cast<size_t>(columns));
    for (int r = 0; r < rows; ++r) {
      get(getContext, row.data());
      if (short stop = deliver_row(put, putContext, row.data(), abortable)) return stop;
    }
    return kResizeDone;
  } catch (std::bad_alloc const&) {
    return kResizeFailed;
  }
}

}  // namespace

short resizepic(bool bicubic, int srcHeight, int srcWidth, int dstHeight, int dstWidth, resize_get get,
                void* getContext, resize_put put, void* putContext, bool abortable, tile_data_type kind,
                double minimum, double maximum) {
  // A side below 1 would divide by zero in the ratios.
  if (srcHeight < 1 || srcWidth < 1 || dstHeight < 1 || dstWidth < 1) return kResizeFailed;
  // This test comes before the kind is looked at, so an equal-size copy works for every kind and
  // applies neither the bounds nor the mask.
  if (srcHeight == dstHeight && srcWidth == dstWidth)
    return CopyRows(srcHeight, srcWidth, get, getContext, put, putContext, abortable);
  // From 100 rows by 80 columns, 50 by 80 is box filtered, while 50 by 120 and 100 by 40 are
  // interpolated.
  const bool box = srcHeight > dstHeight && srcWidth >= dstWidth;
#define PASS srcHeight, srcWidth, dstHeight, dstWidth, get, getContext, put, putContext, abortable
  switch (int(kind)) {
    case kResizeColour:
      return box ? downpicpixel(PASS) : bicubic ? uppic_bicubicpixel(PASS) : uppic_bilinearpixel(PASS);
    case kResizeMask:
      return box ? downpicmask(PASS) : bicubic ? uppic_bicubicmask(PASS) : uppic_bilinearmask(PASS);
    case kResizeDyes:
      return box ? downpicdyes(PASS) : bicubic ? uppic_bicubicdyes(PASS) : uppic_bilineardyes(PASS);
    case kResizeInt: {
      // Truncation is toward zero, so bounds of -12.9 and 12.9 become -12 and 12. Both must fit 32
      // bits.
      const auto lo = int32_t(std::trunc(minimum)), hi = int32_t(std::trunc(maximum));
      return box       ? downpic32(PASS, lo, hi)
             : bicubic ? uppic_bicubic32(PASS, lo, hi)
                       : uppic_bilinear32(PASS, lo, hi);
    }
    case kResizeFloat: {
      const auto lo = float(minimum), hi = float(maximum);
      return box       ? downpicfloat(PASS, lo, hi)
             : bicubic ? uppic_bicubicfloat(PASS, lo, hi)
                       : uppic_bilinearfloat(PASS, lo, hi);
    }
    default:
      return kResizeFailed;
  }
#undef PASS
}
