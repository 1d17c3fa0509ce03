/*
 * Keeps one recorded stroke in a fixed array, moves it between centred, origin-based and drawn
 * positions, and lends its pen values to new strokes. init_stroke must succeed before save_stroke
 * can keep anything; start_stroke empties the count without freeing the array. center_stroke
 * records the offsets that uncenter_stroke and unoffset_stroke later apply, so it has to run
 * before them. The resource functions at the end use none of this shared state and work on the
 * caller's arrays.
 */
#include "strokes/StrokeBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

BrushSavePnt* stroke_array = nullptr;
short nstroke = 0;
bool use_stroke_data = false;
short gstrokeoffset = 0;
int32_t stroke_original_start[2] = {0, 0};
int32_t stroke_original_center[2] = {0, 0};
int32_t stroke_center_x = 0;
int32_t stroke_center_y = 0;
int32_t stroke_bounds[4] = {0, 0, 0, 0};

namespace {

// Owns the memory; stroke_array only borrows it and must not be deleted.
std::unique_ptr<BrushSavePnt[]> storage;

void Shift(int32_t dx, int32_t dy, bool bounds_too) {
  for (short i = 0; i < nstroke; ++i) {
    stroke_array[i].x += dx;
    stroke_array[i].y += dy;
  }
  if (!bounds_too) return;
  stroke_bounds[0] += dx;
  stroke_bounds[1] += dy;
  stroke_bounds[2] += dx;
  stroke_bounds[3] += dy;
}

// Adds a half and rounds down, so 1.5 gives 2 and -1.5 gives -1.
short RoundFixed(int32_t v) { return short((v + 0x8000) >> 16); }

}  // namespace

bool init_stroke() {
  // A repeated call leaves the buffer and its kept points alone.
  if (stroke_array) return true;
  storage.reset(new (std::nothrow) BrushSavePnt[kStrokeBufferPoints]);
  stroke_array = storage.get();
  nstroke = 0;
  return stroke_array != nullptr;
}

void start_stroke() { nstroke = 0; }

void save_stroke(BrushSavePnt const* pt) {
  if (!stroke_array || !pt || nstroke >= kStrokeBufferPoints) return;
  stroke_array[nstroke++] = *pt;
}

void center_stroke() {
  if (!stroke_array || nstroke <= 0) return;
  stroke_original_start[0] = stroke_array[0].x;
  stroke_original_start[1] = stroke_array[0].y;
  int32_t min_x = stroke_array[0].x, max_x = min_x, min_y = stroke_array[0].y, max_y = min_y;
  for (short i = 1; i < nstroke; ++i) {
    min_x = std::min(min_x, stroke_array[i].x);
    max_x = std::max(max_x, stroke_array[i].x);
    min_y = std::min(min_y, stroke_array[i].y);
    max_y = std::max(max_y, stroke_array[i].y);
  }
  // Summed in 64 bits: two far coordinates must not overflow the halving.
  const auto cx = int32_t((int64_t(min_x) + max_x) / 2);
  const auto cy = int32_t((int64_t(min_y) + max_y) / 2);
  stroke_original_center[0] = cx;
  stroke_original_center[1] = cy;
  // The bounds are left out because they are set just below from the extremes found before the
  // move.
  Shift(-cx, -cy, false);
  stroke_bounds[0] = min_x - cx;
  stroke_bounds[1] = min_y - cy;
  stroke_bounds[2] = max_x - cx;
  stroke_bounds[3] = max_y - cy;
  // Read after the shift, so this is relative to the centre. Points at x 10 and 30 have centre 20
  // and become -10 and 10, and this holds 10; uncentring forward then gives 0 and 20, while
  // unoffsetting the centred form gives 10 and 30 again.
  stroke_center_x = -stroke_array[0].x;
  stroke_center_y = -stroke_array[0].y;
}

// Nothing records which form the points are in, so a second forward call would move them again;
// each needs its backward call to undo it.
void uncenter_stroke(bool forward) {
  const int sign = forward ? 1 : -1;
  Shift(sign * stroke_center_x, sign * stroke_center_y, true);
}

void unoffset_stroke(bool forward) {
  const int sign = forward ? 1 : -1;
  Shift(sign * stroke_original_center[0], sign * stroke_original_center[1], true);
}

void stroke_max_rect(Rect* r) {
  if (!r) return;
  // The points where they are now: centred, uncentred or back in place.
  int32_t b[4] = {stroke_bounds[0], stroke_bounds[1], stroke_bounds[2], stroke_bounds[3]};
  // Without kept points the stored bounds are used.
  if (stroke_array && nstroke > 0) {
    b[0] = b[2] = stroke_array[0].x;
    b[1] = b[3] = stroke_array[0].y;
    for (short i = 1; i < nstroke; ++i) {
      b[0] = std::min(b[0], stroke_array[i].x);
      b[1] = std::min(b[1], stroke_array[i].y);
      b[2] = std::max(b[2], stroke_array[i].x);
      b[3] = std::max(b[3], stroke_array[i].y);
    }
  }
  // Rounded first, then widened: x from 10.4 to 30.6 gives left 9 and right 32.
  r->top = short(RoundFixed(b[1]) - 1);
  r->left = short(RoundFixed(b[0]) - 1);
  r->bottom = short(RoundFixed(b[3]) + 1);
  r->right = short(RoundFixed(b[2]) + 1);
}

BrushSavePnt stroke_data_point(BrushSavePnt const& pt, bool first, bool replaying) {
  if (nstroke <= 0 || replaying || !use_stroke_data || !stroke_array) return pt;
  // The offset steps on with each call, so ask once per engine point, in order.
  if (first) gstrokeoffset = 0;
  BrushSavePnt out = pt;
  const bool past_end = gstrokeoffset >= nstroke;
  // With three kept points, the fourth call finds offset 3 and takes the last point again. The
  // offset then stays put, so it cannot run on however long the new stroke is.
  BrushSavePnt const& kept = stroke_array[past_end ? nstroke - 1 : gstrokeoffset];
  out.pressure = past_end ? 0 : kept.pressure;
  out.tilt = kept.tilt;
  out.bearing = kept.bearing;
  out.wheel = kept.wheel;
  out.rotation = kept.rotation;
  if (!past_end) ++gstrokeoffset;
  return out;
}

namespace {

constexpr std::size_t kPointBytes = 32, kOldPointBytes = 28;

// Copied bytewise because the points start at offset 2, where a 32-bit read may be misaligned.
std::int32_t Long(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void PutLong(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

bool set_stroke_array(std::span<const std::uint8_t> resource, short* count, BrushSavePnt* points,
                      short room) {
  if (!count || !points || resource.size() < 2) return false;
  short n;
  std::memcpy(&n, resource.data(), sizeof n);
  if (n < 0 || n > room) return false;
  const std::size_t newer = 2 + kPointBytes * std::size_t(n);
  // For three points, 98 bytes means the newer form; any other size is read as the older one,
  // which needs at least 86.
  const std::size_t each = resource.size() == newer ? kPointBytes : kOldPointBytes;
  if (resource.size() < 2 + each * std::size_t(n)) return false;
  for (short i = 0; i < n; ++i) {
    const std::uint8_t* p = resource.data() + 2 + each * std::size_t(i);
    BrushSavePnt& out = points[i];
    out.x = Long(p);
    out.y = Long(p + 4);
    out.ticks = Long(p + 8);
    out.pressure = Long(p + 12);
    out.tilt = Long(p + 16);
    out.bearing = Long(p + 20);
    out.wheel = Long(p + 24);
    out.rotation = each == kPointBytes ? Long(p + 28) : 0;
  }
  *count = n;
  return true;
}

std::vector<std::uint8_t> pack_stroke_array(short count, const BrushSavePnt* points) {
  // Unusable arguments give an empty stroke, two bytes holding a count of 0.
  if (count < 0 || (count > 0 && !points)) count = 0;
  std::vector<std::uint8_t> out(2 + kPointBytes * std::size_t(count));
  std::memcpy(out.data(), &count, sizeof count);
  for (short i = 0; i < count; ++i) {
    std::uint8_t* p = out.data() + 2 + kPointBytes * std::size_t(i);
    const BrushSavePnt& pt = points[i];
    // This order must match the offsets set_stroke_array reads.
    const std::int32_t values[] = {pt.x,    pt.y,       pt.ticks, pt.pressure,
                                   pt.tilt, pt.bearing, pt.wheel, pt.rotation};
    for (std::size_t k = 0; k < std::size(values); ++k) PutLong(p + 4 * k, values[k]);
  }
  return out;
}
