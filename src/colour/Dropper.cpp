/*
 * Tracks one dropper drag from press to release. The press decides whether the image or a mask is
 * sampled, and that choice holds for the moves that follow; each sample goes straight into the
 * edited colour pair and is then announced. The release records the final colour once, so a long
 * drag leaves a single token. In multi mode the sampling and recording are skipped.
 */
#include "colour/Dropper.h"

#include "colour/CurrentColors.h"
#include "colour/ColourHooks.h"
#include "colour/ColourTokens.h"
#include "colour/PickerHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Sampling.h"
#include "picture/model/PictureComposites.h"
#include "picture/pixels/MaskReads.h"
#include "raster/colour/ColourModel.h"

namespace {

constexpr short kDropperCursor = 204;
constexpr short kOptionKey = 58, kForegroundKey = 122, kBackgroundKey = 120;
constexpr uint32_t kModifierMask = kDropperCommand | kDropperShift | kDropperOption | kDropperControl;

// Falls back to the foreground while the pointers are null, matching foreground_edited().
uint32_t& edited_rgb() { return colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : fore_rgb_color; }
uint32_t& edited_hsv() { return colour_state.cur_hsv_color ? *colour_state.cur_hsv_color : fore_hsv_color; }

bool key_down(short key) {
  auto f = picker_hooks().key_down;
  return f && f(key);
}

// The mask value (top byte of a sample) spread into every byte.
uint32_t grey_of(uint32_t sample) {
  // A sample of 0x80123456 gives 0x80808080; the colour bytes do not matter.
  const uint32_t m = sample >> 24;
  return m << 24 | m << 16 | m << 8 | m;
}

void sample_and_apply(canvas* doc, Point doc_point) {
  // Both packed forms are written before total_rgb_change, so the edited pair already agrees when
  // the change is announced.
  edited_rgb() = get_dropper_color(doc, doc_point) & 0xFFFFFF;
  edited_hsv() = rgb2hsv(edited_rgb());
  total_rgb_change(get_dropper_color_selector());
}

}  // namespace

DropperState& dropper_state() {
  static DropperState state;
  return state;
}

uint32_t get_dropper_color(canvas* doc, Point p) {
  if (!doc) return edited_rgb() & 0xFFFFFF;
  if (!dropper_state().droppering_mask) return load_pixel_composited(doc, p.h, p.v) & 0xFFFFFF;
  mask_entry* entry = doc->selected_mask;
  if (entry && entry->type == kMaskFloater && entry->owner)
    return grey_of(load_pixel(entry->owner, p.h, p.v));
  if (entry && (entry->type == kMaskUser || entry->type == kMaskLayer) && entry->mask) {
    // A layer's mask is read relative to its owner; a user mask, or a layer mask without an owner,
    // relative to the document.
    picture* holder = entry->type == kMaskLayer && entry->owner ? entry->owner : doc;
    return grey_of(load_pixel_mask(holder, entry->mask, p.h, p.v));
  }
  return grey_of(edited_rgb());
}

e_color_selector get_dropper_color_selector() {
  if (!key_down(kOptionKey)) return kEditedColour;
  // The foreground key is tested first, so it wins when both are held.
  if (key_down(kForegroundKey)) return kForegroundColour;
  if (key_down(kBackgroundKey)) return kBackgroundColour;
  return kEditedColour;
}

void dropper_down(canvas* doc, Point window_point, Point doc_point, uint32_t modifiers, bool multi,
                  void (*multi_loading)(Point)) {
  DropperState& s = dropper_state();
  s.droppering = true;
  s.last_dropper_loc = window_point;
  if (multi) {
    if (multi_loading) multi_loading(doc_point);
    return;
  }
  if (auto f = picker_hooks().set_cursor) f(kDropperCursor);
  // Shift must be the only one of the four modifiers held: Shift with Option samples the image.
  // Other bits are ignored.
  s.droppering_mask = (modifiers & kModifierMask) == kDropperShift || (doc && doc->view_mask_only);
  if (doc && doc->selected_mask) {
    const mask_entry* entry = doc->selected_mask;
    if (entry->type == kMaskLayer && entry->selected && entry->mask && entry->mask->visible)
      s.droppering_mask = true;
  }
  sample_and_apply(doc, doc_point);
}

void dropper_move(canvas* doc, Point window_point, Point doc_point, bool multi) {
  DropperState& s = dropper_state();
  if (window_point.h == s.last_dropper_loc.h && window_point.v == s.last_dropper_loc.v) return;
  s.last_dropper_loc = window_point;
  if (!multi) sample_and_apply(doc, doc_point);
}

void dropper_up(bool multi) {
  dropper_state().droppering = false;
  if (multi) return;
  rec_color_change(foreground_edited() ? 1 : 0, edited_rgb());
  if (auto f = colour_hooks().update_global_ramp) f();
}
