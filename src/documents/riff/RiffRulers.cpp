/*
 * Copies a canvas's ruler and guide settings into a fixed block and back, both directions sharing
 * one set of byte offsets. A canvas without a ruler or guide record packs zeros for that part, and
 * unpacking skips the part but still succeeds.
 */
#include "documents/riff/RiffRulers.h"

#include <cstring>

#include "picture/model/Canvas.h"
#include "picture/records/CanvasRecords.h"

namespace {
constexpr std::size_t kShown = 0, kSnap = 1, kUnits = 2, kOriginX = 4, kOriginY = 8, kGuidesShown = 12,
                      kGuidesSnap = 13;
constexpr short kInches = 2;
}  // namespace

std::array<std::uint8_t, kRulerPrefsBytes> pack_ruler_guide_prefs(canvas const& doc) {
  std::array<std::uint8_t, kRulerPrefsBytes> out{};
  if (ruler_record const* r = doc.rulers) {
    out[kShown] = r->shown;
    out[kSnap] = r->snap_to_ticks;
    // Widened first, because the block gives units two bytes; copying bytes avoids any alignment
    // demand on the block.
    auto const units = std::int16_t(r->unit);
    std::memcpy(out.data() + kUnits, &units, 2);
    std::memcpy(out.data() + kOriginX, &r->origin_h, 4);
    std::memcpy(out.data() + kOriginY, &r->origin_v, 4);
  }
  if (guide_record const* g = doc.guides) {
    out[kGuidesShown] = g->shown;
    out[kGuidesSnap] = g->snap;
  }
  return out;
}

bool unpack_ruler_guide_prefs(canvas& doc, std::uint8_t const* data, std::size_t size) {
  if (!data || size != kRulerPrefsBytes) return false;
  if (ruler_record* r = doc.rulers) {
    r->shown = data[kShown] ? 1 : 0;
    r->snap_to_ticks = data[kSnap] ? 1 : 0;
    std::int16_t units;
    std::memcpy(&units, data + kUnits, 2);
    // Zero units, as packed from a canvas without rulers, come back as 2.
    r->unit = std::uint8_t(units >= 1 && units <= 5 ? units : kInches);
    std::memcpy(&r->origin_h, data + kOriginX, 4);
    std::memcpy(&r->origin_v, data + kOriginY, 4);
  }
  if (guide_record* g = doc.guides) {
    g->shown = data[kGuidesShown] ? 1 : 0;
    g->snap = data[kGuidesSnap] ? 1 : 0;
  }
  return true;
}
