// The whole of Custom Tile over a rectangle: the grout, the tiles and the smoothing passes, on the
// picture itself or, for the dialog's preview, on a scratch copy whose 20-pixel margin lets tiles
// and smoothing near the shown area's edges see their neighbours.
#include <algorithm>
#include <cstdlib>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/esoterica/CustomTile.h"
#include "effects/esoterica/CustomTileSettings.h"
#include "picture/model/Picture.h"

namespace effects {

namespace {

constexpr short kPreviewMargin = 20;

// Owns one bit set for the length of a scope. `data` may be null and has to be tested before use;
// copying is barred because two owners would free the same block.
struct Bits {
  explicit Bits(const Rect& r) : data(ct_new_bitset(r)) {}
  ~Bits() { std::free(data); }
  Bits(const Bits&) = delete;
  Bits& operator=(const Bits&) = delete;
  uint8_t* data;
};

// Copies only the shown rectangle, without the margin, to the preview pane. next_scan returns how
// many pixels to advance, and without it the rows follow each other directly. False means the pane
// gave no buffer.
bool WritePreview(picture* scratch, const Rect& rect) {
  const PreviewRows& pane = effects_state().preview_rows;
  uint32_t* base = pane.start ? pane.start() : nullptr;
  if (!base) return false;
  const short w = short(rect.right - rect.left);
  uint32_t* pp = base;
  short written = 0;
  for (short y = rect.top; y < rect.bottom; ++y) {
    scratch->color_db->pb_get(y, rect.left, w, pp);
    pp += pane.next_scan ? pane.next_scan(pp, w) : w;
    ++written;
  }
  if (pane.end) pane.end(base, written);
  return true;
}

}  // namespace

// An empty rectangle or null picture counts as done and gives true. A preview draws on a scratch
// picture and leaves `pic` alone; the real run changes `pic` in place, so a false from a stopped
// run can leave rows already altered.
bool perform_custom_tile(picture* pic, const Rect& rect, bool preview) {
  if (!pic || rect.bottom <= rect.top || rect.right <= rect.left) return true;
  const Alpha_src src = ct_resolve_source();
  const short r = short(ct_round(ct_radius)), passes = short(ct_round(ct_passes));
  if (preview) {
    // As large as the whole picture, so that one set of coordinates serves both pictures.
    layer* scratch = make_picture_scrap(pic->height, pic->width, 0x00FFFFFF);
    if (!scratch) return false;
    // Clipped to the picture: a top of 5 grows to 0, not -15.
    const Rect grown{short(std::max(0, rect.top - kPreviewMargin)),
                     short(std::max(0, rect.left - kPreviewMargin)),
                     short(std::min<int>(pic->height, rect.bottom + kPreviewMargin)),
                     short(std::min<int>(pic->width, rect.right + kPreviewMargin))};
    // The smoothing reads its tile colours from the scratch picture, so the pixels must be there
    // first.
    blit_pd(&grown, grown.left, grown.top, 0xFFFFFFFFu, pic, scratch);
    bool ok = false;
    {
      Bits bits(grown);
      if (bits.data) {
        const Point at{grown.top, grown.left};
        ct_draw_bitset(pic, grown, scratch, &at, bits.data, src);
        custom_tile(pic, grown, scratch, &at, bits.data, true);
        for (short k = 0; k < passes; ++k) smooth_masked_areas(scratch, grown, r, bits.data, true);
        ok = WritePreview(scratch, rect);
      }
    }
    dispose_picture(scratch);
    return ok;
  }
  Bits bits(rect);
  if (!bits.data) return false;
  // The order matters: this fills the bits that custom_tile and each smoothing pass then read.
  ct_draw_bitset(pic, rect, nullptr, nullptr, bits.data, src);
  if (!custom_tile(pic, rect, nullptr, nullptr, bits.data, false)) return false;
  for (short k = 0; k < passes; ++k)
    if (!smooth_masked_areas(pic, rect, r, bits.data, false) || aborted) return false;
  return true;
}

}  // namespace effects
