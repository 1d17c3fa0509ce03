#include "app/strokes/SavedStrokes.h"

#include <cstring>

#include "picture/hooks/PictureHooks.h"
#include "strokes/StrokeBuffer.h"

namespace {

constexpr std::size_t kPointBytes = 32, kOldPointBytes = 28;

std::int32_t Long(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void PutLong(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, sizeof v); }

}  // namespace

void toggle_use_stroke_data() {
  use_stroke_data = !use_stroke_data;
  host_menu_update();
}

void CMDToggleUseStrokeData(const CMDParams&) { toggle_use_stroke_data(); }

bool set_stroke_array(std::span<const std::uint8_t> resource, short* count, BrushSavePnt* points,
                      short room) {
  if (!count || !points || resource.size() < 2) return false;
  short n;
  std::memcpy(&n, resource.data(), sizeof n);
  if (n < 0 || n > room) return false;
  const std::size_t newer = 2 + kPointBytes * std::size_t(n);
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
  if (count < 0 || (count > 0 && !points)) count = 0;
  std::vector<std::uint8_t> out(2 + kPointBytes * std::size_t(count));
  std::memcpy(out.data(), &count, sizeof count);
  for (short i = 0; i < count; ++i) {
    std::uint8_t* p = out.data() + 2 + kPointBytes * std::size_t(i);
    const BrushSavePnt& pt = points[i];
    const std::int32_t values[] = {pt.x,    pt.y,       pt.ticks, pt.pressure,
                                   pt.tilt, pt.bearing, pt.wheel, pt.rotation};
    for (std::size_t k = 0; k < std::size(values); ++k) PutLong(p + 4 * k, values[k]);
  }
  return out;
}
