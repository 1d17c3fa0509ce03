/*
 * Edits a working copy of the current gradient, held in eg_state as points and the transitions
 * between neighbours. load_new_ramp has to fill it first; edits by clicks, drags, keys and
 * controls then go through changed(), which writes a fresh record into gradient_state and has the
 * palette parts redrawn. Selecting a point drops the selected transition and the reverse, and the
 * slider and pop-up flags follow that choice. Cancelling restores gradient_state from the library
 * or from the copy made at loading; it does not touch the working points.
 */
#include "materials/gradients/GradientEditor.h"

#include <algorithm>
#include <utility>

#include "base/Event.h"
#include "colour/CurrentColors.h"
#include "materials/gradients/GradientLibrary.h"
#include "picture/hooks/PaletteHooks.h"

GradientEditorState eg_state;

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;
constexpr std::int32_t kOne = 65536;
constexpr std::int32_t kHalf = 32768;
constexpr int kMostTableColours = 23;
constexpr short kUpdateGradSquare = 207;
constexpr short kUpdateGradBar = 140;
constexpr short kUpdateGradPreview = 138;

GradientEditorState& eg() { return eg_state; }
int count() { return int(eg().points.size()); }
bool interior(int i) { return i > 0 && i < count() - 1; }

// a / b as a 16.16 fraction, cut off rather than rounded: ratio(1, 3) is 21845. A zero divisor
// gives 0.
std::int32_t ratio(int a, int b) { return b == 0 ? 0 : std::int32_t((std::int64_t(a) * kOne) / b); }

GradientTransition straight_rgb() { return {kTransitionStraight, kMixRgb, kHalf}; }

// Points at i / (n - 1) of `colours`, straight RGB transitions between them.
void points_of(const std::vector<std::uint32_t>& colours) {
  // Appends to the points but replaces the transitions, so the caller clears the points first. It
  // needs at least two colours, because n - 1 is both the divisor and the number of transitions.
  // Three colours land at 0, 32768 and 65536.
  GradientEditorState& s = eg();
  const int n = int(colours.size());
  for (int i = 0; i < n; ++i) s.points.push_back({0, ratio(i, n - 1), colours[size_t(i)] & kRgb, 0});
  s.points.back().position = kOne;
  s.interps.assign(size_t(n - 1), straight_rgb());
}

// Rewrites the gradient, marks its table and tells the bar and previews.
void changed() {
  // The record has to be written before the table is brought up to date, since the table is made
  // from the record and not from the editor's points.
  save_new_ramp_definition();
  test_update_ramp();
  for (short category : {kUpdateGradSquare, kUpdateGradBar, kUpdateGradPreview})
    palette_update_void(category, category == kUpdateGradBar);
}

}  // namespace

short eg_column_of(std::int32_t position) {
  // Adding one half before the division rounds to the nearest column. The bar has 185 columns, so
  // 0 gives column 7, 32768 gives 99 and 65536 gives 191, the last column inside the bar.
  return short(kRampRect.left + (std::int64_t(position) * (kRampWidth - 1) + kHalf) / kOne);
}

// The inverse of eg_column_of for columns of the bar: column 8 gives 356, which maps back to 8.
// Columns outside the bar give values outside 0 .. 65536, so callers clamp or check.
std::int32_t eg_position_of(short column) { return ratio(column - kRampRect.left, kRampWidth - 1); }

short eg_marker_column(int i) {
  const GradientEditorState& s = eg();
  const std::int32_t a = s.points[size_t(i)].position, b = s.points[size_t(i + 1)].position;
  // The marker is a fraction of the gap, not a position of its own, so it moves along when either
  // point moves. Between 16384 and 49152 a marker of 32768 lies at 32768, column 99. Point i + 1
  // must exist.
  return eg_column_of(a + std::int32_t(std::int64_t(b - a) * s.interps[size_t(i)].marker / kOne));
}

void load_new_ramp() {
  GradientEditorState& s = eg();
  GradientState& g = gradient_state;
  if (g.global_ramp.empty()) init_global_ramp();
  g.ramp_changed = true;
  test_update_ramp();
  // The copy is taken before save_new_ramp_definition below turns the record into points, so a
  // colour table is kept for Cancel as a colour table.
  s.kept_record = g.global_ramp;
  s.kept_name = g.global_ramp_name;
  s.points.clear();
  s.interps.clear();
  s.point_selected = s.interp_selected = kNoneSelected;
  const GradientRecord r = gradient_record_parse(g.global_ramp.data(), long(g.global_ramp.size()));
  if (r.kind == kGradientPoints && r.points.size() >= 2) {
    s.points = r.points;
    s.interps = r.transitions;
  } else if (r.kind == kGradientColourTable && r.colors.size() > size_t(kMostTableColours)) {
    // Too many colours for points of their own: 24 points sampled from the table.
    std::vector<std::uint32_t> colours;
    // Sampling at i / 23 includes both ends of the table, and points_of then puts each colour at
    // the same fraction it was sampled from.
    for (int i = 0; i < kGradientMaxPoints; ++i)
      colours.push_back(record_colour_at(r, ratio(i, kGradientMaxPoints - 1), false));
    points_of(colours);
  } else if (r.kind == kGradientColourTable && r.colors.size() >= 2) {
    points_of(r.colors);
  } else if (r.kind == kGradientColourTable && r.colors.size() == 1) {
    // One colour is doubled, as a gradient here needs a point at each end.
    points_of({r.colors[0], r.colors[0]});
  } else {
    points_of({back_rgb_color, fore_rgb_color});
  }
  // The Straight state is read from the first transition alone.
  s.global_linear = !s.interps.empty() && (s.interps[0].flags & kTransitionStraight) != 0;
  s.slider_visible = s.popup_visible = false;
  save_new_ramp_definition();
  test_update_ramp();
}

void save_new_ramp_definition() {
  GradientState& g = gradient_state;
  GradientRecord r;
  if (!g.global_ramp.empty()) {
    // The editor holds no type, order, angle or spirality, so they are carried over from the
    // record about to be replaced.
    const GradientRecord old = gradient_record_parse(g.global_ramp.data(), long(g.global_ramp.size()));
    r.type = old.type;
    r.order = old.order;
    r.angle = old.angle;
    r.spirality = old.spirality;
  } else {
    r.type = kRampLinear;
    r.order = 0;
    r.angle = 0;
    r.spirality = kOne;
  }
  r.kind = kGradientPoints;
  r.count = std::int16_t(count());
  r.points = eg().points;
  r.transitions = eg().interps;
  g.global_ramp = gradient_record_bytes(r);
  g.ramp_changed = true;
}

bool load_new_ramp_definition(const std::vector<std::uint8_t>& record) {
  std::string why;
  // Both refusals come before the first assignment, so a record that fails the check or holds no
  // points leaves the editor as it was.
  if (!gradient_record_check(record.data(), long(record.size()), why)) return false;
  const GradientRecord r = gradient_record_parse(record.data(), long(record.size()));
  if (r.kind != kGradientPoints) return false;
  eg().points = r.points;
  eg().interps = r.transitions;
  gradient_state.ramp_changed = true;
  return true;
}

EditorHit grad_editor_hit(Point where, bool option, int& dragIndex) {
  GradientEditorState& s = eg();
  dragIndex = -1;
  const short h = where.h, v = where.v;
  // Points: the first one gives way to interior points lying on it, so that they can be dragged.
  int start = 0;
  // 7 is far less than the 356 or so between columns, so this finds only points practically on top
  // of the first. The last of them wins, and point 0 is then skipped by the search below.
  for (int i = 1; i < count() - 1; ++i)
    if (s.points[size_t(i)].position - s.points[0].position <= 7) start = i;
  for (int i = start; i < count(); ++i) {
    const short column = eg_column_of(s.points[size_t(i)].position);
    // The box reaches four rows up into the bar, so points have to be tested before the bar
    // itself; otherwise a click on a point's upper part would try to insert a new one.
    if (h >= column - 3 && h <= column + 3 && v >= kRampRect.bottom - 4 && v <= kRampRect.bottom + 2) {
      select_eg_point(i);
      if (interior(i)) dragIndex = i;
      return EditorHit::kPoint;
    }
  }
  for (int i = 0; i + 1 < count(); ++i) {
    const short column = eg_marker_column(i);
    if (h >= column - 3 && h <= column + 3 && v >= kRampRect.top - 14 && v <= kRampRect.top - 8) {
      select_eg_interp(i);
      return EditorHit::kTransition;
    }
  }
  if (h < kRampRect.left || h >= kRampRect.right || v < kRampRect.top || v >= kRampRect.bottom)
    return EditorHit::kNothing;
  const std::int32_t position = eg_position_of(h);
  // The ends already have their points, so a click on the first or last column adds nothing, nor
  // does one when the gradient is full.
  if (position <= 0 || position >= kOne || count() >= kGradientMaxPoints) return EditorHit::kNothing;
  int before = -1;
  // Both comparisons are strict: a position equal to an existing point's finds no gap and adds
  // nothing. With points at 0, 32768 and 65536, a click on column 53 gives 16384, so before is 0
  // and the new point becomes index 1.
  for (int i = 0; i + 1 < count(); ++i)
    if (s.points[size_t(i)].position < position && position < s.points[size_t(i + 1)].position) before = i;
  if (before < 0) return EditorHit::kNothing;
  // The ramp is sampled before the insertion, so the new point starts with the colour the gradient
  // already has there.
  const std::uint32_t colour = option ? fore_rgb_color & kRgb : orderless_new_ramp_from_frac(position) & kRgb;
  s.points.insert(s.points.begin() + before + 1, GradientPoint{0, position, colour, 0});
  // The split gap becomes two with the same mix and flags. Both markers go back to the middle,
  // because the old fraction referred to the whole gap.
  GradientTransition split = s.interps[size_t(before)];
  split.marker = kHalf;
  s.interps[size_t(before)].marker = kHalf;
  s.interps.insert(s.interps.begin() + before + 1, split);
  // The old selection may be the very index the new point now has. select_eg_point would then
  // return early and the insertion would never be written back by changed().
  s.point_selected = kNoneSelected;
  select_eg_point(before + 1);
  dragIndex = before + 1;
  return EditorHit::kNewPoint;
}

int grad_editor_drag(int index, short column) {
  GradientEditorState& s = eg();
  if (!interior(index)) return index;
  column = std::clamp<short>(column, kRampRect.left, short(kRampRect.right - 1));
  s.points[size_t(index)].position = eg_position_of(column);
  // The loop limits keep the dragged point off both end places, and equal positions do not swap.
  // Only points change places; the transitions stay with their gaps, so each gap keeps its mix and
  // marker whichever points now bound it.
  while (index > 1 && s.points[size_t(index)].position < s.points[size_t(index - 1)].position) {
    std::swap(s.points[size_t(index)], s.points[size_t(index - 1)]);
    --index;
  }
  while (index < count() - 2 && s.points[size_t(index)].position > s.points[size_t(index + 1)].position) {
    std::swap(s.points[size_t(index)], s.points[size_t(index + 1)]);
    ++index;
  }
  // Set directly, because select_eg_point would also load the colour and slider of the point,
  // which a drag does not alter.
  s.point_selected = std::uint16_t(index);
  changed();
  return index;
}

bool grad_editor_key(std::uint32_t key) {
  GradientEditorState& s = eg();
  if (s.point_selected == kNoneSelected) return false;
  const int i = s.point_selected;
  switch (key) {
    case platform::kKeyTab:
      select_eg_point(i + 1 < count() ? i + 1 : 0);
      return true;
    case platform::kKeyHome:
      select_eg_point(0);
      return true;
    case platform::kKeyEnd:
      select_eg_point(count() - 1);
      return true;
    case platform::kKeyArrowLeft:
    case platform::kKeyArrowRight: {
      // End points stay put, but the key still counts as used. The same holds for Delete below.
      if (!interior(i)) return true;
      // One column of the bar, 65536 / 184 = 356.
      const std::int32_t step = ratio(1, kRampWidth - 1);
      std::int32_t& position = s.points[size_t(i)].position;
      position = std::clamp(position + (key == platform::kKeyArrowLeft ? -step : step), 0, kOne);
      changed();
      return true;
    }
    case platform::kKeyBackspace:
    case platform::kKeyDelete:
      if (!interior(i)) return true;
      s.points.erase(s.points.begin() + i);
      // Removes the transition to the right of the point, so the one on its left spans the joined
      // gap. With points A, B, C, deleting B leaves the A to B transition running from A to C.
      s.interps.erase(s.interps.begin() + i);
      s.point_selected = kNoneSelected;
      s.slider_visible = false;
      changed();
      return true;
    default:
      return false;
  }
}

void select_eg_point(int i) {
  GradientEditorState& s = eg();
  // Choosing the selected point again does nothing at all, so code that changes what an index
  // stands for must reset point_selected first.
  if (i < 0 || i >= count() || s.point_selected == i) return;
  s.point_selected = std::uint16_t(i);
  s.interp_selected = kNoneSelected;
  s.popup_visible = false;
  s.slider_visible = !s.global_linear;
  // The slider runs against the slope at a third of its size: slope 0 shows 65536, 98304 shows
  // 32768 and 196608 shows 0. slope_update does the reverse.
  if (s.slider_visible) s.slider_value = kSliderFull - s.points[size_t(i)].slope / 3;
  // The current colour follows the selected point, so whatever shows or uses it starts from the
  // point's colour.
  fore_rgb_color = s.points[size_t(i)].color & kRgb;
  changed();
}

void select_eg_interp(int i) {
  GradientEditorState& s = eg();
  if (i < 0 || i + 1 >= count() || s.interp_selected == i) return;
  s.interp_selected = std::uint16_t(i);
  s.point_selected = kNoneSelected;
  s.popup_visible = true;
  s.slider_visible = false;
  changed();
}

void slope_update(std::int32_t value) {
  GradientEditorState& s = eg();
  if (s.point_selected == kNoneSelected || s.global_linear) return;
  // Clamping before the conversion keeps the stored slope within 0 .. 196608.
  s.slider_value = std::clamp(value, 0, kSliderFull);
  s.points[s.point_selected].slope = (kSliderFull - s.slider_value) * 3;
  changed();
}

void set_eg_mix(std::int16_t mix) {
  GradientEditorState& s = eg();
  if (s.interp_selected == kNoneSelected || mix < kMixRgb || mix > kMixHsvFalling) return;
  s.interps[s.interp_selected].mix = mix;
  changed();
}

void toggle_eg_straight() {
  GradientEditorState& s = eg();
  s.global_linear = !s.global_linear;
  // Only the flag changes. Slopes stay in the points while Straight is on, so switching it off
  // brings them back and the slider can be set from them again.
  for (GradientTransition& t : s.interps)
    t.flags = s.global_linear ? std::uint16_t(t.flags | kTransitionStraight)
                              : std::uint16_t(t.flags & ~kTransitionStraight);
  s.slider_visible = s.point_selected != kNoneSelected && !s.global_linear;
  if (s.slider_visible) s.slider_value = kSliderFull - s.points[s.point_selected].slope / 3;
  changed();
}

void set_eg_point_colour(std::uint32_t rgb) {
  GradientEditorState& s = eg();
  if (s.point_selected == kNoneSelected) return;
  s.points[s.point_selected].color = rgb & kRgb;
  changed();
}

void grad_editor_cancel() {
  GradientEditorState& s = eg();
  // An empty result means that the name is missing or its record fails the check; either way the
  // kept copy is used. Otherwise the library's version wins over that copy.
  if (!read_ramp(s.kept_name).empty()) {
    load_ramp(s.kept_name);
  } else {
    // Not in the library (captured, never saved): the gradient as it was at opening.
    gradient_state.global_ramp = s.kept_record;
    gradient_state.global_ramp_name = s.kept_name;
    gradient_state.ramp_changed = true;
  }
  for (short category : {kUpdateGradSquare, kUpdateGradBar, kUpdateGradPreview})
    palette_update_void(category, false);
}
