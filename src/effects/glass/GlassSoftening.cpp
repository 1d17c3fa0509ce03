/*
 * Blurs the displacement store in place with one or two box filters, each split into a row pass
 * and a column pass. Every pass covers the rectangle plus the margin that later passes will read,
 * so the areas shrink towards the wanted rectangle as the work goes on. Lines travel from the
 * store through a pair of shared buffers and back. A false result means the user stopped; running
 * out of memory still answers true, and the caller goes on with the map as it is.
 */
#include "effects/glass/GlassSoftening.h"

#include <algorithm>
#include <vector>

#include "effects/core/EffectFrame.h"
#include "effects/core/RowAccess.h"
#include "picture/hooks/PictureHooks.h"
#include "raster/RIP.h"

namespace {

constexpr short kTitleSoftening = 101;

struct Boxes {
  int r = 0, r2 = 0, w1 = 1, w2 = 1;
  bool two() const { return r >= 3; }
};

// Drops the fraction of the radius and derives odd box widths. Radius 2 gives one box of 5; radius
// 10 gives two of radius 710 / 100 = 7, each 15 wide.
Boxes BoxesOf(int32_t s) {
  Boxes b;
  b.r = std::max(0, s >> 16);
  if (b.two()) {
    b.r2 = 71 * b.r / 100;
    b.w1 = b.w2 = 2 * b.r2 + 1;
  } else {
    b.w1 = 2 * b.r + 1;
  }
  return b;
}

Rect Grown(const Rect& r, int by) {
  return Rect{short(r.top - by), short(r.left - by), short(r.bottom + by), short(r.right + by)};
}

}  // namespace

bool soften_long(const Rect& rect, int32_t s, bool wrap, IPictureDatabase* store, bool preview) {
  if (!store) return true;
  const Boxes b = BoxesOf(s);
  // For radius 10 the rectangle grows by 10, then 17, then 24: the first box must also cover the
  // margin that the second one reads.
  const Rect r1 = Grown(rect, b.r);
  const Rect r2 = Grown(r1, b.two() ? b.r2 : b.r);
  const Rect r3 = Grown(r2, b.two() ? b.r2 : 0);
  const int n = std::max(r3.right - r3.left, r3.bottom - r3.top);
  if (!RIP_memory_prep((unsigned long long)(32 * b.w1 + n) * 8ULL + 128ULL)) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return true;
  }
  std::vector<int32_t> in, out;
  try {
    in.resize(size_t(n) + 16);
    // One pair of buffers serves both directions, so it is sized for the longer side of the
    // largest area.
    out.resize(size_t(n) + 16);
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return true;
  }
  const RowAccess access = displacement_rows(store, rect.bottom, rect.right, wrap);
  // The store moves unsigned words while the box sums signed values; both views share the same
  // memory.
  auto* inWords = reinterpret_cast<uint32_t*>(in.data());
  auto* outWords = reinterpret_cast<uint32_t*>(out.data());

  const int lines = (r1.bottom - r1.top) + (r2.right - r2.left) +
                    (b.two() ? (r2.bottom - r2.top) + (r3.right - r3.left) : 0);
  int done = 0;
  if (!preview) effects::wk_start(kTitleSoftening);
  auto step = [&]() {
    ++done;
    return !preview && effects::wk_fraction(long((int64_t(done) << 16) / std::max(lines, 1)), true);
  };
  // Each line: read whole, box, write whole back (its ends, unboxed, are margins no read-back sees).
  auto rows = [&](const Rect& over, const Rect& span, int width) {
    const int count = span.right - span.left;
    for (int y = over.top; y < over.bottom; ++y) {
      access.get(short(y), span.left, short(count), inWords);
      // Entries near the ends that the box does not write then keep this line's own values, not
      // those of the line before.
      std::copy(in.begin(), in.begin() + count, out.begin());
      effects::soften_1d(in.data(), out.data(), short(count), short(width));
      access.put(short(y), span.left, short(count), outWords);
      if (step()) return false;
    }
    return true;
  };
  auto columns = [&](const Rect& over, const Rect& span, int width) {
    const int count = span.bottom - span.top;
    for (int x = over.left; x < over.right; ++x) {
      access.get_column(short(x), span.top, short(count), inWords);
      std::copy(in.begin(), in.begin() + count, out.begin());
      effects::soften_1d(in.data(), out.data(), short(count), short(width));
      access.put_column(short(x), span.top, short(count), outWords);
      if (step()) return false;
    }
    return true;
  };
  // Columns work on the result of the rows, and the second box on that of the first, so the order
  // matters. A stop skips the remaining passes, but the progress display is still closed.
  bool ok = rows(r1, r2, b.w1) && columns(r2, r2, b.w1);
  if (ok && b.two()) ok = rows(r2, r3, b.w2) && columns(r3, r3, b.w2);
  if (!preview) effects::wk_done();
  return ok;
}
