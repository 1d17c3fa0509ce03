// The shaped-shadow object (type 3): casts the shadow of an 8-bit mask picture into the palette's
// offscreen, in the shadow pass ahead of the pictures laid over it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kShapedShadowType = 3;
constexpr std::size_t kShapedShadowRecordSize = 2;

// A copy of 8-bit mask picture 'T3P8' `id` (the caller owns it); null, reported as a missing
// picture, when the resource is missing or shorter than its rectangle needs.
char** load_shadow_mask(short id);

class shaped_shadow_object : public palette_obj {
 public:
  // From a stored record: the mask of 'T3P8' `mask_id`, none for -1.
  shaped_shadow_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                       bool* ok = nullptr);
  // From a picture: a clear mask of its size when `blank`, else its own mask (stop alert 11 when
  // none can be made).
  shaped_shadow_object(short id, short type, std::int32_t flags, palettes::palette* owner,
                       palette_state* state, ::picture* pic, bool blank);
  ~shaped_shadow_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  // Stores the mask in the current resource file as 'T3P8' under the object's name (replacing
  // `mask_id` there, or under a new id) and writes that id; -1 without a mask.
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kShapedShadowRecordSize); }

  char** mask = nullptr;  // owned, 8-bit
  short mask_id = -1;     // -1: made in memory
};

}  // namespace palettes

using palettes::shaped_shadow_object;
