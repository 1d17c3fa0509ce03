/*
 * Keeps three things in step: the current weave, the slider values beside it, and the card's
 * controls. Choosing a weave derives the sliders from its thread widths and gaps; moving a slider
 * goes the other way, from a stored 16.16 value to whole-pixel widths and gaps in the weave. While
 * a slider is dragged the updates are sent as tracking and nothing is recorded; release applies
 * the value once more and records it. Colour sets are exchanged through the weave's alphabet,
 * which links a symbol to an entry of its colour table.
 */
#include "materials/weaves/WeaveChoice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "colour/ColorSetHooks.h"
#include "colour/ColorSets.h"
#include "materials/MaterialHooks.h"
#include "materials/weaves/WeaveDraft.h"
#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/WeaveRender.h"
#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/WeaveTokens.h"
#include "materials/weaves/Weaving.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "scripting/Recorders.h"

namespace {

constexpr short kFillWithWeave = 3;
constexpr short kMenuCategoryWeave = 99;
constexpr long kOne = 1 << 16;

// The script's parameter numbers of the card's controls.
constexpr std::int16_t kParamHScale = 67, kParamVScale = 68, kParamHThick = 69, kParamVThick = 70;
constexpr std::uint16_t kParamFiberType = 71, kParamPutColor = 72, kParamGetColor = 73;

// A 16.16 fraction of a 16.16 scale, truncated to 16.16, rounded to whole pixels; at least 1.
short FibreWidth(long ratio, long scale) {
  // With the starting values, a ratio of 43691 and a scale of 3 pixels (196608), the product is
  // 131073, which rounds to a thread of 2 pixels.
  const long product = long(std::trunc(double(ratio) * double(scale) / 65536.0));
  return short(std::max<long>(1, (product + 32768) >> 16));
}

// The result goes to the card as a short, so a long draft at a large scale stops at 32767 instead
// of wrapping.
short Repeat(std::size_t length, short scale) { return short(std::min<long>(long(length) * scale, 32767)); }

// One repeat of the pattern in pixels is its number of threads times the cell: 8 threads at a
// scale of 3 give 24. The whole-pixel scales must be up to date before this is called. Without a
// current weave only the two previews are told.
void TellRepeatsAndPreview(bool tracking) {
  const WeavePaletteState& s = weave_palette_state();
  palette_update_void(kUpdateWeavePreview, tracking);
  if (const weaving* w = global_weaving()) {
    palette_update_short(kUpdateWeaveRows, Repeat(w->treadling.size(), s.v_scale), tracking);
    palette_update_short(kUpdateWeaveColumns, Repeat(w->threading.size(), s.h_scale), tracking);
  }
  palette_update_void(kUpdateFillPreview, tracking);
}

// The horizontal cell from the sliders: the scale rounded (the thickness procedures keep it), the
// warp thread its share of the cell, the gap the rest.
void ApplyHorizontal(bool takeScale) {
  WeavePaletteState& s = weave_palette_state();
  // The whole-pixel scale is stored even without a current weave, since it belongs to the card.
  if (takeScale) s.h_scale = short((s.global_fiber_h_scale + 32768) >> 16);
  weaving* w = global_weaving();
  if (!w) return;
  w->warp_width = FibreWidth(s.h_ratio, s.global_fiber_h_scale);
  // The gap is held at zero where the thread is wider than the cell: a scale below half a pixel
  // rounds to 0, but the thread keeps its least width of 1.
  w->warp_gap = short(std::max(0, s.h_scale - w->warp_width));
}

// The same split for the weft: thread height and the gap below it share the vertical cell.
void ApplyVertical(bool takeScale) {
  WeavePaletteState& s = weave_palette_state();
  if (takeScale) s.v_scale = short((s.global_fiber_v_scale + 32768) >> 16);
  weaving* w = global_weaving();
  if (!w) return;
  w->weft_height = FibreWidth(s.v_ratio, s.global_fiber_v_scale);
  w->weft_gap = short(std::max(0, s.v_scale - w->weft_height));
}

}  // namespace

WeavePaletteState& weave_palette_state() {
  static WeavePaletteState state;
  return state;
}

void setup_fiber_scale_sliders() {
  WeavePaletteState& s = weave_palette_state();
  const weaving* w = global_weaving();
  if (!w) return;
  // A weave with neither thread nor gap would give a cell of zero, by which the ratios below
  // divide; it counts as one pixel.
  const int across = std::max(1, w->warp_width + w->warp_gap),
            down = std::max(1, w->weft_height + w->weft_gap);
  s.h_scale = short(across);
  s.v_scale = short(down);
  s.global_fiber_h_scale = long(across) << 16;
  s.global_fiber_v_scale = long(down) << 16;
  // The ratio is truncated, yet gives the same width back: thread 2 and gap 1 make a cell of 3 and
  // a ratio of 43690, and 43690 times 3 is 131070, which rounds to 2 pixels again.
  s.h_ratio = long(std::int64_t(w->warp_width) * kOne / across);
  s.v_ratio = long(std::int64_t(w->weft_height) * kOne / down);
}

void refresh_weave_card() {
  const WeavePaletteState& s = weave_palette_state();
  const weaving* w = global_weaving();
  // The control is told the stored type less one.
  if (w) palette_update_short(kUpdateWeaveFiberType, short(w->fiber_type - 1), false);
  palette_update_fixed(kUpdateWeaveHScale, s.global_fiber_h_scale, false);
  palette_update_fixed(kUpdateWeaveVScale, s.global_fiber_v_scale, false);
  palette_update_fixed(kUpdateWeaveHThickness, s.h_ratio, false);
  palette_update_fixed(kUpdateWeaveVThickness, s.v_ratio, false);
  palette_update_void(kUpdateWeavePreview, false);
  palette_update_text(kUpdateWeaveName, material_display_name(weaving_state().global_weaving_name), false);
  if (w) {
    palette_update_short(kUpdateWeaveRows, Repeat(w->treadling.size(), s.v_scale), false);
    palette_update_short(kUpdateWeaveColumns, Repeat(w->threading.size(), s.h_scale), false);
  }
  material_update_menu_category(kMenuCategoryWeave);
}

bool set_weaving(const std::string& name) {
  // Opened before anything is replaced, so a failure leaves the current weave, the sliders and the
  // card untouched.
  WeavingPtr opened = open_weaving(weave_library().file, name);
  if (!opened) return false;
  // Must be asked before the new weave is installed; afterwards there is always a current one and
  // the fill source would change on the first choice too.
  const bool hadWeave = global_weaving() != nullptr;
  set_global_weaving(std::move(opened), name);
  // Has to come before the card is refreshed, which sends out these slider values and computes the
  // repeats from the whole-pixel scales.
  setup_fiber_scale_sliders();
  if (hadWeave) {
    if (auto set = material_hooks().set_fill_source) set(kFillWithWeave);
    palette_update_short(kUpdateFillWith, kFillWithWeave, false);
    palette_update_void(kUpdateFillPreview, false);
  }
  refresh_weave_card();
  // A caller that sets `choice_quiet` gets the same change without an entry in the recording.
  if (!weave_library().choice_quiet) rec_weaving_change(GetWeavingFileName(), name);
  return true;
}

void fiber_type_changeproc(bool shaded) {
  weaving* w = global_weaving();
  const std::int16_t type = shaded ? kFibreShaded : kFibreFlat;
  // Choosing the look already in force neither redraws nor records anything.
  if (!w || w->fiber_type == type) return;
  w->fiber_type = type;
  palette_update_short(kUpdateWeaveFiberType, short(type - 1), false);
  TellRepeatsAndPreview(false);
  rec_short_parameter_change(kParamFiberType, shaded ? 1 : 0);
}

// The four setters store a value and show it on the card, but leave the weave alone; its widths
// and gaps follow when a change or respond procedure runs.
void set_fiber_h_scale(long value) {
  weave_palette_state().global_fiber_h_scale = value;
  palette_update_fixed(kUpdateWeaveHScale, value, false);
}
void set_fiber_v_scale(long value) {
  weave_palette_state().global_fiber_v_scale = value;
  palette_update_fixed(kUpdateWeaveVScale, value, false);
}
void set_fiber_h_thickness(long value) {
  weave_palette_state().h_ratio = value;
  palette_update_fixed(kUpdateWeaveHThickness, value, false);
}
void set_fiber_v_thickness(long value) {
  weave_palette_state().v_ratio = value;
  palette_update_fixed(kUpdateWeaveVThickness, value, false);
}

// The weave is changed first, so that the previews and repeats sent next already show the new
// cell.
void fiber_h_changeproc() {
  ApplyHorizontal(true);
  TellRepeatsAndPreview(true);
  palette_update_fixed(kUpdateWeaveHScale, weave_palette_state().global_fiber_h_scale, true);
}
void fiber_v_changeproc() {
  ApplyVertical(true);
  TellRepeatsAndPreview(true);
  palette_update_fixed(kUpdateWeaveVScale, weave_palette_state().global_fiber_v_scale, true);
}
// Passing false keeps the cell and moves only the border between thread and gap: in a cell of 4
// pixels a ratio of one half gives 2 and 2, three quarters give 3 and 1.
void fiber_h_thick_changeproc() {
  ApplyHorizontal(false);
  TellRepeatsAndPreview(true);
  palette_update_fixed(kUpdateWeaveHThickness, weave_palette_state().h_ratio, true);
}
void fiber_v_thick_changeproc() {
  ApplyVertical(false);
  TellRepeatsAndPreview(true);
  palette_update_fixed(kUpdateWeaveVThickness, weave_palette_state().v_ratio, true);
}

// Applied again on release, so the final value counts even if no change procedure ran for it. The
// script gets the exact 16.16 value, not the rounded pixels.
void fiber_h_respond_proc() {
  ApplyHorizontal(true);
  TellRepeatsAndPreview(false);
  rec_long_parameter_change(kParamHScale, std::int32_t(weave_palette_state().global_fiber_h_scale));
}
void fiber_v_respond_proc() {
  ApplyVertical(true);
  TellRepeatsAndPreview(false);
  rec_long_parameter_change(kParamVScale, std::int32_t(weave_palette_state().global_fiber_v_scale));
}
void fiber_h_thick_respond_proc() {
  ApplyHorizontal(false);
  TellRepeatsAndPreview(false);
  rec_long_parameter_change(kParamHThick, std::int32_t(weave_palette_state().h_ratio));
}
void fiber_v_thick_respond_proc() {
  ApplyVertical(false);
  TellRepeatsAndPreview(false);
  rec_long_parameter_change(kParamVThick, std::int32_t(weave_palette_state().v_ratio));
}

void weaving_edited() {
  weaving* w = global_weaving();
  if (!w) return;
  // The old drawdown is dropped before the weave is worked out again from the edited draft.
  w->drawdown.clear();
  weave(*w);
  TellRepeatsAndPreview(false);
  rec_weaving_draft();
}

void weaving_draft_refresh() {
  weaving* w = global_weaving();
  if (!w) return;
  // The values derived from the texts must be renewed first, because the drawdown is built on
  // them; the call after it also does the telling and the single recording.
  evaluate_weaving(*w);
  weaving_edited();
}

bool get_weaving_color_set() {
  weaving* w = global_weaving();
  if (!w) return false;
  // The symbols in order of first use; a lower-case symbol is its upper-case twin.
  std::string symbols;
  for (const std::string* text : {&w->warp_color_text, &w->weft_color_text}) {
    std::string expanded;
    sequence_definition(w->alphabet.data());
    // The expanded text is an array this function must free. A text that gives no result is
    // skipped, and the other can still supply symbols.
    char* got = getpat(text->c_str());
    if (!got) continue;
    expanded = got;
    delete[] got;
    for (char c : expanded) {
      // The cast matters: `toupper` is undefined for negative values, which a plain char may hold.
      // Expanded texts "abA" and "CB" together give the symbols A, B, C.
      const char upper = char(std::toupper(static_cast<unsigned char>(c)));
      if (symbols.find(upper) == std::string::npos) symbols.push_back(upper);
    }
  }
  if (!make_new_color_set()) return false;
  sequence_definition(w->alphabet.data());
  short added = 0;
  for (char c : symbols) {
    // The symbol is replaced in place by its index in the alphabet set just above.
    std::uint8_t index = static_cast<std::uint8_t>(c);
    string_to_index(&index, 1);
    // An index beyond the table gives black; the mask drops the top byte and keeps the 24 bits of
    // colour.
    const std::uint32_t colour = index < kWeaveColourCount ? w->color_table[index] & 0xFFFFFFu : 0;
    const char name[2] = {c, 0};
    // When a colour cannot be added the loop stops, and the layout is made for those that were.
    if (!add_color_to_set(name, colour, kNoAltColor, false, false, 0, 0, 0)) break;
    ++added;
  }
  apply_layout_rule(added);
  color_set_state().color_set_changes = true;
  if (auto redo = color_set_hooks().redo_window_list) redo();
  rec_short_parameter_change(kParamGetColor, 0);
  return true;
}

bool put_weaving_color_set() {
  weaving* w = global_weaving();
  if (!w || !has_color_set()) return false;
  // Sets the alphabet by which the symbols below are turned into indexes, so it must precede the
  // loop.
  sequence_definition(w->alphabet.data());
  for (short i = 0; i < color_count(); ++i) {
    const std::string_view name = color_name(i);
    const set_color* entry = color_at(i);
    if (!entry) continue;
    // A colour without a name, or named by a symbol outside the alphabet, lands on entry 255.
    std::uint8_t index = name.empty() ? 0 : static_cast<std::uint8_t>(name.front());
    if (name.empty()) index = 255;
    else string_to_index(&index, 1);
    // Names count by their first character alone: "Ash" and "Amber" both go to the entry of A, and
    // the later one in the set stays.
    w->color_table[index] = entry->color & 0xFFFFFFu;
  }
  // Done before the previews are told, so that they are drawn with the new colours.
  build_weaving_colors(*w);
  palette_update_void(kUpdateWeavePreview, false);
  palette_update_void(kUpdateFillPreview, false);
  rec_short_parameter_change(kParamPutColor, 0);
  return true;
}

std::vector<std::uint8_t> weaving_preview_picture(const std::vector<std::uint8_t>& record, short side) {
  // A record must have exactly the packed size; anything else, or a side of zero or less, gives an
  // empty picture.
  if (long(record.size()) != kPackedWeavingSize || side <= 0) return {};
  WeavingPtr copy = weaving_from_bytes(record, {});
  if (!copy) return {};
  // Four bytes a pixel: a side of 32 needs 4096 bytes after the header. The fill leaves pixels the
  // renderer does not touch at 0xFF in all four bytes.
  std::vector<std::uint8_t> picture(size_t(kPicHeaderBytes) + size_t(side) * size_t(side) * 4, 0xFF);
  const std::int16_t bounds[4] = {0, 0, side, side};
  std::memcpy(picture.data(), bounds, sizeof bounds);
  const Rect whole{0, 0, side, side};
  renderweaving(*copy, whole, reinterpret_cast<std::uint32_t*>(picture.data() + kPicHeaderBytes), side, side,
                whole);
  return picture;
}
