/*
 * Computes, draws and tracks the gradient card's angle controls, with gradient_state as the state
 * they share. A drag on the ring turns pointer positions into 16.16 angles, stores them as the
 * ramp's angle or adds them up as spirality, and then sends palette updates; the marker is placed
 * from that same state. Updates go out with true while the button is held and with false after
 * release, and only a finished ring drag marks the ramp as changed and records the options.
 * Holding the square borrows the ramp's angle and puts it back.
 */
#include "materials_selectors/GradientPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Event.h"
#include "effects/fill/Fill.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientTokens.h"
#include "materials/MaterialHooks.h"
#include "palettes/ControlProcedures.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/PaletteRecords.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Frame.h"
#include "raster/math/FixedMath.h"

namespace {

constexpr short kUpdateFillPreview = 138;
constexpr short kUpdateFillWith = 181;
constexpr short kUpdateGradSquare = 207;
constexpr short kMenuCategoryGradient = 98;
constexpr short kFillWithGradient = 1;
constexpr std::uint64_t kTurnTicks = 1;
// The angle one step adds at spirality 1.0, in 16.16 radians: about 134 steps make a whole turn.
constexpr std::int64_t kTurnStep = 3072;

constexpr std::int32_t kFullTurn = 411776;  // 2 pi in 16.16
constexpr std::int32_t kHalfTurn = 205889;
constexpr int kRingBand = 12;    // the band's width inside the ring's edge
// Half of kRingBand: change the two together, or the marker leaves the middle of the band.
constexpr int kMarkerInset = 6;  // the marker runs along the band's middle

// The angle lives in two places, the state and bytes 8 to 11 of the ramp table's header, and both
// are written here to keep them equal. A table shorter than its header, such as an empty one, is
// left alone.
void set_angle(std::int32_t angle) {
  GradientState& g = gradient_state;
  g.ramp_angle = angle;
  if (g.global_ramp.size() >= std::size_t(kGradientHeader)) std::memcpy(g.global_ramp.data() + 8, &angle, 4);
}

// Adds the pointer's turn since `from`, taken the short way round, as spirality (a whole turn
// adds 1.0).
void turn_spirality(std::int32_t from, std::int32_t to) {
  // Without the two corrections, crossing the +x axis would count as almost a whole turn back.
  // From 400000 to 10000 the raw change is -390000; adding a full turn gives 21776, which adds
  // 3465 to the spirality, about 0.053.
  std::int64_t change = std::int64_t(to) - from;
  if (change > kHalfTurn) change -= kFullTurn;
  if (change < -kHalfTurn) change += kFullTurn;
  gradient_state.ramp_spirality = std::int32_t(gradient_state.ramp_spirality + change * 65536 / kFullTurn);
}

// What every step of a drag on the ring tells: the gradient fills, and its previews and angle
// display follow.
void tell_ring_change() {
  fill_with = kFillWithGradient;
  palette_update_void(kUpdateGradSquare, true);
  palette_update_short(kUpdateFillWith, fill_with, true);
  palette_update_void(kUpdateFillPreview, true);
  grad_angle_update_proc(true);
}

}  // namespace

std::int32_t ring_angle_at(const Rect& ring, Point p) {
  const int cx = (ring.left + ring.right) / 2, cy = (ring.top + ring.bottom) / 2;
  // The arguments are x, then y, and y is negated because screen rows grow downwards. Results
  // below zero move up a full turn: straight below the centre, about -102944 becomes 308832.
  std::int32_t angle = FixATan2(p.h - cx, cy - p.v);
  if (angle < 0) angle += kFullTurn;
  return angle;
}

// Only the size of `marker` counts, so a caller may pass the marker's previous place. For a 100 by
// 100 ring at the origin, angle 0 gives radius 44 and centre (94, 50); a 9 by 9 marker then has
// left 90 and top 46.
Rect grad_ring_marker_rect(const Rect& ring, const Rect& marker, std::int32_t angle) {
  const int cx = (ring.left + ring.right) / 2, cy = (ring.top + ring.bottom) / 2;
  const int radius = std::min(ring.right - ring.left, ring.bottom - ring.top) / 2 - kMarkerInset;
  // FracCos and FracSin are 2.30 fractions.
  const double c = FracCos(angle) / 1073741824.0, s = FracSin(angle) / 1073741824.0;
  const int h = cx + int(std::lround(c * radius)), v = cy - int(std::lround(s * radius));
  const short w = short(marker.right - marker.left), ht = short(marker.bottom - marker.top);
  const short left = short(h - w / 2), top = short(v - ht / 2);
  return Rect{top, left, short(top + ht), short(left + w)};
}

void grad_ring_calc(palettes::palette_obj* object) {
  auto* ring = dynamic_cast<palettes::masked_24_bit_object*>(object);
  if (!ring || !ring->picture) return;
  const int rows = pic_rows(ring->picture), columns = pic_columns(ring->picture);
  std::uint32_t* pixels = pic_pixels(ring->picture);
  const double outer = std::min(rows, columns) / 2.0, inner = outer - kRingBand;
  const double cx = columns / 2.0, cy = rows / 2.0, middle = (outer + inner) / 2;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) {
      // Distances are taken from pixel centres, hence the 0.5. In a 100 by 100 picture the band
      // runs from 38 to 50, with its middle at 44.
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
      // Anti-aliased at both edges of the band; lit along its middle like a rounded groove.
      const double cover = std::clamp(outer - d, 0.0, 1.0) * std::clamp(d - inner, 0.0, 1.0);
      const double lift = 1 - std::abs(d - middle) / (kRingBand / 2.0);
      // The grey runs from 120 at the band's edges to 210 in its middle. Far from the band the
      // lift is strongly negative, and the clamp keeps the conversion to unsigned defined.
      const auto grey = std::uint32_t(std::clamp(120 + 90 * lift, 0.0, 255.0));
      const bool edge = d > outer - 1.5 || d < inner + 1.5;
      const std::uint32_t level = edge ? 90 : grey;
      // The top byte is inverted coverage: 0 inside the band, 255 outside it. Rows are addressed
      // as exactly `columns` pixels wide.
      pixels[std::size_t(y) * columns + x] =
          std::uint32_t(std::lround(255 * (1 - cover))) << 24 | level << 16 | level << 8 | level;
    }
  // The marker is placed at every drawing too, so that it stands at the angle before any change of
  // the angle was sent.
  grad_ring_ind_proc(object);
}

void grad_ring_ind_proc(palettes::palette_obj* object) {
  if (!object) return;
  const GradientState& g = gradient_state;
  object->extra_rect = grad_ring_marker_rect(object->rect, object->extra_rect,
                                             g.spiral_tracking ? g.spiral_angle : g.ramp_angle);
}

void grad_ring_hit(palettes::palette_obj* object, const platform::Event* event) {
  auto* ring = dynamic_cast<palettes::masked_24_bit_object*>(object);
  if (!ring || !event) return;
  const Point press{short(event->where.y), short(event->where.x)};
  if (!ring->in_shape(press)) return;
  GradientState& g = gradient_state;
  const bool command = (event->modifiers & (platform::kCommand | platform::kControl)) != 0;
  // Decided once, at the press: letting the key go during the drag does not switch from spirality
  // to angle.
  g.spiral_tracking = command && g.ramp_type_index == kRampSpiral;
  std::int32_t last = ring_angle_at(ring->rect, press);
  g.spiral_angle = last;
  // A spirality drag leaves the angle as it is; the press only sets the starting point for later
  // turns.
  if (!g.spiral_tracking) set_angle(last);
  tell_ring_change();
  // The press comes in the palette's content; the drag's moves come on the screen.
  platform::Point origin{0, 0};
  if (ring->palette && ring->palette->window) {
    const platform::Rect content = platform::contentRect(*ring->palette->window);
    origin = platform::Point{content.x, content.y};
  }
  if (platform::Backend* backend = window_object_hooks().backend) {
    platform::trackMouse(*backend, event->where, [&](platform::Point at) {
      const std::int32_t angle =
          ring_angle_at(ring->rect, Point{short(at.y - origin.y), short(at.x - origin.x)});
      if (g.spiral_tracking) {
        turn_spirality(last, angle);
        g.spiral_angle = angle;
      } else {
        set_angle(angle);
      }
      // Each move is measured from the one before, not from the press, so that several turns round
      // the ring add up.
      last = angle;
      tell_ring_change();
    });
  }
  // Cleared before the closing updates, so that the marker goes back to the ramp's angle.
  g.spiral_tracking = false;
  g.ramp_changed = true;
  fill_with = kFillWithGradient;
  palette_update_short(kUpdateFillWith, fill_with, false);
  palette_update_void(kUpdateFillPreview, false);
  palette_update_void(kUpdateGradSquare, false);
  grad_angle_update_proc(false);
  material_update_menu_category(kMenuCategoryGradient);
  rec_gradation_options();
}

void grad_rotates() {
  // The product is 64-bit, as a spirality above about 10.7 would overflow 32 bits. Spirality 0
  // gives no movement, and the angle is not wrapped here.
  gradient_state.ramp_angle += std::int32_t(std::int64_t(gradient_state.ramp_spirality) * kTurnStep / 65536);
  palette_update_void(kUpdateGradSquare, true);
}

void grad_square_hit(palettes::palette_obj*, const platform::Event* event) {
  platform::Backend* backend = window_object_hooks().backend;
  if (!event || !backend) return;
  // The turning is only a preview: the angle is restored before the last update, so the square is
  // drawn again as it was before the press.
  const std::int32_t kept = gradient_state.ramp_angle;
  platform::trackMouseWhileHeld(*backend, event->where, kTurnTicks, [](platform::Point) { grad_rotates(); });
  gradient_state.ramp_angle = kept;
  palette_update_void(kUpdateGradSquare, false);
}

void install_gradient_palette_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::grad_square_hit>(grad_square_hit);
  palettes::register_control_procedure<ProcSlot::grad_ring_hit>(grad_ring_hit);
  palettes::register_control_procedure<ProcSlot::grad_ring_ind_proc>(grad_ring_ind_proc);
  palettes::register_control_procedure<ProcSlot::grad_ring_calc>(grad_ring_calc);
}
