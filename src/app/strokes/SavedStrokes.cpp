#include "app/strokes/SavedStrokes.h"

#include "picture/hooks/PictureHooks.h"
#include "strokes/StrokeBuffer.h"

namespace {

constexpr std::size_t kPointBytes = 32, kOldPointBytes = 28;

std::int32_t Long(const std::uint8_t* p) {
  return std::int32_t(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
                      p[3]);
}

}  // namespace

void toggle_use_stroke_data() {
  use_stroke_data = !use_stroke_data;
  host_menu_update();
}

void CMDToggleUseStrokeData(const CMDParams&) { toggle_use_stroke_data(); }

bool set_stroke_array(std::span<const std::uint8_t> resource, short* count, BrushSavePnt* points,
                      short room) {
  if (!count || !points || resource.size() < 2) return false;
  const short n = short(resource[0] << 8 | resource[1]);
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
