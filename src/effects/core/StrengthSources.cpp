/*
 * Turns a pop-up choice into a row of strengths from 0 to 255. Codes 1 to menu.count are fixed
 * sources, the next code is the separator, and higher ones number the document's mask rows.
 * normalise_source replaces a choice that cannot be used now, source_usable tells whether a mask
 * row can give strengths, and source_row produces them.
 */
#include "effects/core/StrengthSources.h"

#include <algorithm>
#include <vector>

#include "effects/core/EffectsHooks.h"
#include "picture/model/Picture.h"
#include "picture/records/UserMask.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/FillSourceHooks.h"

namespace effects {

namespace {

bool HasCloneSource() {
  EffectsHooks& host = effects_hooks();
  return host.has_clone_source && host.has_clone_source();
}

}  // namespace

StrengthSource source_of(const SourceMenu& menu, short code) {
  // With three fixed sources, code 4 is the separator and code 5 names mask row 1.
  if (code > menu.count + 1) return StrengthSource::Mask;
  if (code < 1 || code > menu.count) return menu.fixed[0];
  return menu.fixed[code - 1];
}

mask_entry* source_mask_row(const SourceMenu& menu, short code) {
  return code > menu.count + 1 ? get_indexed_mask(code - (menu.count + 1), false) : nullptr;
}

short normalise_source(const SourceMenu& menu, short code) {
  // The separator goes to mask_fallback here, although source_of reads it as the first fixed
  // source.
  if (code < 1 || code == menu.count + 1) return menu.mask_fallback;
  if (code > menu.count + 1) return source_mask_row(menu, code) ? code : menu.mask_fallback;
  if (menu.fixed[code - 1] == StrengthSource::Clone && !HasCloneSource()) return menu.clone_fallback;
  return code;
}

bool source_usable(const SourceMenu& menu, short code) {
  if (source_of(menu, code) != StrengthSource::Mask) return true;
  const mask_entry* e = source_mask_row(menu, code);
  // A floater row needs no store of its own, because source_row takes its strength from the top
  // byte of the pixels passed in.
  return e && e->type >= kMaskFloater && e->type <= kMaskLayer && (e->type == kMaskFloater || e->mask);
}

void source_row(const SourceMenu& menu, short code, picture* target, short row, short column, short count,
                const uint32_t* pixels, uint8_t* out) {
  EffectsHooks& host = effects_hooks();
  // Grain, clone source and masks lie in canvas coordinates.
  const short dv = target && !target->is_document ? target->origin_v : 0;
  // A target that is not the document is shifted by its origin: with origin_v 40, its row 5 reads
  // canvas row 45.
  const short dh = target && !target->is_document ? target->origin_h : 0;
  switch (source_of(menu, code)) {
    case StrengthSource::Uniform:
      std::fill_n(out, count, uint8_t(255));
      return;
    case StrengthSource::Paper:
      // Without a grain hook the effect runs at full strength, whereas a missing clone or gradient
      // hook leaves zeros and so gives strength 0.
      if (host.grain_get) host.grain_get(short(row + dv), short(column + dh), count, out);
      else std::fill_n(out, count, uint8_t(255));
      return;
    case StrengthSource::Image:
      for (short i = 0; i < count; ++i) out[i] = luminance_truncated(pixels[i]);
      return;
    case StrengthSource::Clone: {
      std::vector<uint32_t> clone(size_t(count), 0);
      if (host.clone_get_lum) host.clone_get_lum(short(row + dv), short(column + dh), count, clone.data());
      for (short i = 0; i < count; ++i) out[i] = luminance_truncated(clone[size_t(i)]);
      return;
    }
    case StrengthSource::Gradient: {
      // The gradient was laid over the target's own rectangle.
      std::vector<uint32_t> ramp(size_t(count), 0);
      if (fill_source_hooks().ramp_scan) fill_source_hooks().ramp_scan(ramp.data(), column, row, count);
      for (short i = 0; i < count; ++i) out[i] = luminance_truncated(ramp[size_t(i)]);
      return;
    }
    case StrengthSource::Mask:
      break;
  }
  mask_entry* e = source_mask_row(menu, code);
  if (e && e->type == kMaskFloater) {
    for (short i = 0; i < count; ++i) out[i] = uint8_t(pixels[i] >> 24);
  } else if (e && e->mask) {
    get_mask_span_packed(e->mask, short(row + dv), short(column + dh), count, out);
  } else {
    // A mask row that has vanished or has no store acts as Uniform.
    std::fill_n(out, count, uint8_t(255));
  }
}

}  // namespace effects
