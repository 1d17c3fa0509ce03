/*
 * Turns presses, strokes and slider moves into changes to the metaball list, keeping the field
 * picture and the drawn layer in step with it. An existing metaball is taken out of the field,
 * changed, given fresh dependents and added back, in that order, because the field holds just a
 * running sum. Selection flags link the tools to the sliders: reset_sliders stores the selection's
 * largest values in Work, and scale_selection divides by them to get its ratio. A brush stroke
 * keeps its last point, pressure and distance to the next dab in Work between calls.
 */
#include "builtins/metal/MetalEditing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>

#include "brushengine/PluginBrushSuite.h"
#include "brushengine/core/BrushTracking.h"
#include "builtins/frame/BuiltinHooks.h"
#include "builtins/frame/WindowTools.h"
#include "builtins/lens/LensField.h"
#include "builtins/metal/MetalField.h"
#include "picture/model/Picture.h"
#include "plugins/BlockSuite.h"
#include "plugins/PictureSuite.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginTrack.h"
#include "raster/RandomStreams.h"

namespace LiquidMetal {

namespace {

// Floor for a dab's radius, so that a light touch still leaves a disc of some size and a step
// along the stroke that does not shrink to nothing with the pressure.
constexpr float kLeastRadius = 0.7071067f;
// Limit on the dabs one call of draw_next_point lays. With a spacing of 0 the step is 0 and the
// distance left never shrinks, so this count is what ends the loop.
constexpr int kMostDabs = 101;

// The head is a sentinel in a circular list, not a metaball: walks start at its next and stop on
// coming back to it.
Metaball& head() { return balls().head; }
// A null next means the list has not been set up; a next that is the head itself means it is
// empty.
bool listed() { return head().next && head().next != &head(); }

Rect joined(Rect const& a, Rect const& b) {
  return Rect{std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
              std::max(a.right, b.right)};
}
bool contains(Rect const& r, Point p) {
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// A new metaball at the tail, its field added in and drawn; none without memory.
Metaball* drop(float x, float y, float radius, float smoothness, float amount, bool selected, bool negative) {
  // The dependents come before the field, since add_in_metaball works from the bounds and radii,
  // and the field before the redraw, which reads it back.
  Metaball* m = append_ball();
  if (!m) return nullptr;
  m->x = x, m->y = y, m->radius = radius, m->smoothness = smoothness, m->amount = amount;
  m->selected = selected ? 1 : 0;
  m->negative = negative ? 1 : 0;
  calc_dependents(*m);
  add_in_metaball(*m);
  m2d_redraw_R(m->outer_rect);
  return m;
}

// The metaball moved (or changed by `change`) with the field kept up; answers the area to redraw.
template <class F>
Rect reshape(Metaball& m, F const& change) {
  // The old area is kept because the place the metaball leaves needs drawing as well as the one it
  // reaches.
  Rect const before = m.outer_rect;
  // Removal recomputes the contribution from the record, so it has to run while the record still
  // holds the values that were added.
  rem_out_metaball(m);
  change(m);
  calc_dependents(m);
  add_in_metaball(m);
  return joined(before, m.outer_rect);
}

// Drawing the same band twice erases it. The corners are sorted because a drag may go up or to the
// left.
void xor_band(Point a, Point b) {
  if (auto f = builtin_plugin_hooks().xor_rect)
    f(work().doc_window,
      Rect{std::min(a.v, b.v), std::min(a.h, b.h), std::max(a.v, b.v), std::max(a.h, b.h)});
}

// The slider shows the selection's largest value, so the selected metaballs are scaled by new over
// last and keep their proportions. With radii 20 and 10 and the slider moved from 20 to 30, the
// ratio is 1.5 and they become 30 and 15.
void scale_selection(float Metaball::*field, int32_t Settings::*slider, bool Work::*any, float Work::*last,
                     float Settings::*brush) {
  Work& w = work();
  Settings& s = settings();
  auto const v = float(double(s.*slider) / 65536.0);
  if (!(w.*any)) {
    if (v != 0) s.*brush = v;
    return;
  }
  // A value of 0 is ignored: it would flatten the whole selection and leave 0 as the next divisor.
  if (v == 0 || v == w.*last) return;
  builtin::set_tool_cursor(kWatchCursor);
  float const ratio = v / (w.*last);
  bool changed = false;
  Rect area{};
  for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
    if (!m->selected) continue;
    Rect const r = reshape(*m, [&](Metaball& b) { b.*field *= ratio; });
    area = changed ? joined(area, r) : r;
    changed = true;
  }
  w.*last = v;
  // The flag in Work can outlast the selection it was set for, for example after a delete. Then no
  // metaball was scaled and the value goes to the brush instead.
  if (changed) m2d_redraw_R(area);
  else s.*brush = v;
  builtin::set_tool_cursor(-1);
}

}  // namespace

Metaball* metaball_pick(Point window_point) {
  Work const& w = work();
  Point const p = window_point_to_floater_point(window_point);
  // The range check comes first because the point may lie anywhere in the window, and the picture
  // is read at it next.
  if (p.h < 0 || p.v < 0 || p.h >= w.ncols || p.v >= w.nrows || !w.base) return nullptr;
  uint32_t value = 0;
  if (LiquidLens::work().frame.suites.picture->GetPicturePixel(w.base, kColourPlane, &value, p.h, p.v) != 0)
    return nullptr;
  // The pixel's bits are the field's float. Zero or less is no metal, and the negated test turns
  // away a NaN too.
  if (!(std::bit_cast<float>(value) > 0)) return nullptr;
  Metaball* best = nullptr;
  float most = 0;
  for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
    float const x = float(p.h), y = float(p.v);
    if (x < m->left || x > m->right || y < m->top || y > m->bottom) continue;
    float const ex = x - m->x, ey = y - m->y, d2 = ex * ex + ey * ey;
    if (d2 > m->outer_radius_sq) continue;
    // Strength is compared without its sign, so a negative metaball can be picked where it cuts
    // deepest. On a tie the earlier one in the list stays.
    float const c = std::fabs(contribution(*m, d2));
    if (!best || c > most) best = m, most = c;
  }
  return best;
}

void deselect_all_metaballs() {
  for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
    if (!m->selected) continue;
    m->selected = 0;
    redraw_metaball_center(*m);
  }
}

// The drag runs from the centre outwards and its length is the radius. The new metaball becomes
// the sole selection, so the sliders then show its values.
void metaball_create_down(void* event, MouseSource const& mouse) {
  auto& e = *static_cast<AIEventRecord*>(event);
  bool const negative = (e.modifiers & kOptionKey) != 0;
  e.where = window_point_to_floater_point(e.where);
  Point const centre = e.where;
  Point last{};
  float const distance = builtin::drag_circle(mouse, work().doc_window, centre, window_point_to_floater_point,
                                              floater_point_to_window_point, last);
  // A click without a drag has no radius: it adds nothing and leaves the selection as it was.
  if (!(distance > 0)) return;
  deselect_all_metaballs();
  Settings const& s = settings();
  if (!drop(centre.h, centre.v, distance, s.global_tolerance, s.global_maxval, true, negative)) return;
  reset_sliders();
}

// A press on a metaball selects and drags; a press elsewhere pulls out a band that selects by
// centre. Shift toggles instead of replacing, and Option drags copies.
void metaball_select_down(void* event, MouseSource const& mouse) {
  auto const& e = *static_cast<AIEventRecord*>(event);
  bool const shift = (e.modifiers & kShiftKey) != 0, option = (e.modifiers & kOptionKey) != 0;
  Point const press = e.where;
  Metaball* hit = nullptr;
  if (settings().show_handles) {
    for (Metaball* m = head().next; listed() && m != &head(); m = m->next)
      if (contains(m->handle_rect, press)) {
        hit = m;
        break;
      }
  } else {
    // Without handles on show, the metal itself is the target, judged by the field.
    hit = metaball_pick(press);
  }
  if (!hit) {
    if (!shift) deselect_all_metaballs();
    builtin::set_tool_cursor(kBandCursor);
    Point last = press, at{};
    bool shown = false;
    while (mouse && mouse(at)) {
      // The band last drawn is erased before the next is drawn, and once more after the loop, so
      // no trace stays in the window.
      if (shown) xor_band(press, last);
      last = at;
      xor_band(press, last);
      shown = true;
    }
    if (shown) xor_band(press, last);
    builtin::set_tool_cursor(-1);
    Rect const band{std::min(press.v, last.v), std::min(press.h, last.h), std::max(press.v, last.v),
                    std::max(press.h, last.h)};
    // A band without width or height can hold no centre.
    if (band.right <= band.left || band.bottom <= band.top) return;
    for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
      if (!contains(band, m->center)) continue;
      m->selected = shift ? uint8_t(!m->selected) : uint8_t(1);
      redraw_metaball_center(*m);
    }
    reset_sliders();
    return;
  }
  if (shift) {
    hit->selected = uint8_t(!hit->selected);
    redraw_metaball_center(*hit);
    // Shift on a selected metaball has just taken it out of the selection, so there is nothing to
    // drag by it.
    if (!hit->selected) {
      reset_sliders();
      return;
    }
  } else if (!hit->selected) {
    // This runs just for an unselected metaball. A press on one already selected keeps the rest,
    // so that the group moves together.
    deselect_all_metaballs();
    hit->selected = 1;
    redraw_metaball_center(*hit);
  }
  if (option) {
    // Each selected metaball leaves a copy behind: the copy moves, the original stays, unselected.
    for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
      if (!m->selected) continue;
      void* at = allocrec(balls().table);
      if (!at) break;
      auto* copy = new (at) Metaball(*m);
      // The copy goes in before its original, behind the walk, so the loop does not meet it and
      // copy it again.
      copy->next = m;
      copy->prev = m->prev;
      m->prev->next = copy;
      m->prev = copy;
      m->selected = 0;
      // The field held this shape once and two records now stand for it. The second sum is what
      // the first move of the copy takes out.
      add_in_metaball(*m);
    }
  }
  Point from = window_point_to_floater_point(press), at{};
  while (mouse && mouse(at)) {
    Point const to = window_point_to_floater_point(at);
    auto const dx = float(to.h - from.h), dy = float(to.v - from.v);
    // Each step is measured from the last position, not from the press, since the metaballs have
    // already moved that far.
    from = to;
    if (dx == 0 && dy == 0) continue;
    bool any = false;
    Rect area{};
    for (Metaball* m = head().next; listed() && m != &head(); m = m->next) {
      if (!m->selected) continue;
      Rect const r = reshape(*m, [&](Metaball& b) { b.x += dx, b.y += dy; });
      area = any ? joined(area, r) : r;
      any = true;
    }
    if (any) m2d_redraw_R(area);
  }
  reset_sliders();
}

void delete_selected_metaballs() {
  builtin::set_tool_cursor(kWatchCursor);
  bool any = false;
  Rect area{};
  for (Metaball* m = head().next; listed() && m != &head();) {
    // The next record is read first, because freerec gives up the one that holds the link.
    Metaball* const next = m->next;
    if (m->selected) {
      m->prev->next = m->next;
      m->next->prev = m->prev;
      // The field is corrected while the record is still readable; the redraw waits until the
      // whole selection is out.
      rem_out_metaball(*m);
      area = any ? joined(area, m->outer_rect) : m->outer_rect;
      any = true;
      freerec(balls().table, m);
    }
    m = next;
  }
  if (any) m2d_redraw_R(area);
  builtin::set_tool_cursor(-1);
}

int32_t metaball_brush_down(void* event) {
  AIBrushSuite const* brush = LiquidLens::work().brush;
  if (!brush || !brush->track) return kPluginNoSuite;
  return brush->track(event, work().m_buffer, draw_first_point, draw_next_point, draw_end);
}

// Starts the stroke with a dab at the press and leaves in Work what draw_next_point continues
// from.
void draw_first_point(BrushSavePnt* pt, uint16_t modifiers) {
  Work& w = work();
  Settings const& s = settings();
  w.global_modifiers = modifiers;
  // Positions are 16.16 fixed point, so the layer's whole-pixel origin is scaled by 65536 before
  // it is taken off. The caller's record is changed in place.
  pt->x -= int32_t(w.layer_rect.left) * 65536;
  pt->y -= int32_t(w.layer_rect.top) * 65536;
  auto const p = float(pt->pressure / 65536.0);
  w.brush_spacing = float(double(s.global_spacing) / 65536.0);
  float const r = std::max(p * s.brush_radius, kLeastRadius);
  deselect_all_metaballs();
  w.dabs_laid = 0;
  // Dabs are laid selected, so after the stroke the sliders scale it as one.
  if (!drop(float(pt->x / 65536.0), float(pt->y / 65536.0), r, s.brush_smoothness, s.brush_amount, true,
            (modifiers & kOptionKey) != 0))
    return;
  w.dabs_laid = 1;
  w.left_to_go = p * s.brush_radius * w.brush_spacing;
  w.lpt_x = pt->x;
  w.lpt_y = pt->y;
  w.lpressure = p;
}

// Lays dabs along the segment from the last point, carrying the unused distance over. With a
// steady step of 5 and a segment of 12, dabs fall at 5 and 10, 2 pixels remain, and left_to_go
// becomes 3 for the next segment.
void draw_next_point(BrushSavePnt* pt) {
  Work& w = work();
  Settings const& s = settings();
  pt->x -= int32_t(w.layer_rect.left) * 65536;
  pt->y -= int32_t(w.layer_rect.top) * 65536;
  w.dabs_laid = 0;
  // A repeated point has length 0, and the direction below divides by the length.
  if (pt->x == w.lpt_x && pt->y == w.lpt_y) return;
  auto const p = float(pt->pressure / 65536.0);
  float px = float(w.lpt_x / 65536.0), py = float(w.lpt_y / 65536.0);
  auto const ex = float((pt->x - w.lpt_x) / 65536.0), ey = float((pt->y - w.lpt_y) / 65536.0);
  float d = std::sqrt(ex * ex + ey * ey);
  float const ux = ex / d, uy = ey / d, dp = (p - w.lpressure) / d;
  float pressure = w.lpressure;
  bool const negative = (w.global_modifiers & kOptionKey) != 0;
  for (int laid = 0; laid < kMostDabs && d > w.left_to_go; ++laid) {
    d -= w.left_to_go;
    px += ux * w.left_to_go;
    py += uy * w.left_to_go;
    // Pressure changes evenly with distance, so the radius, and with it the next step, tapers
    // between the two points.
    pressure += dp * w.left_to_go;
    float const r = std::max(pressure * s.brush_radius, kLeastRadius);
    w.left_to_go = r * w.brush_spacing;
    if (!drop(px, py, r, s.brush_smoothness, s.brush_amount, true, negative)) return;
    ++w.dabs_laid;
  }
  w.left_to_go -= d;
  w.lpt_x = pt->x;
  w.lpt_y = pt->y;
  w.lpressure = p;
}

void draw_end() { reset_sliders(); }

void raindrops(uint16_t modifiers, std::function<bool()> const& pressed) {
  Work const& w = work();
  Settings const& s = settings();
  deselect_all_metaballs();
  builtin::set_tool_cursor(kWatchCursor);
  builtin::FrameSuites const& suites = LiquidLens::work().frame.suites;
  // Without a `pressed` function the rain goes on until memory runs short.
  for (long drops = 0; !pressed || !pressed(); ++drops) {
    if (drops > 0 && drops % 100 == 0) {
      // Room for more: the rain stops before memory runs out.
      void* block = nullptr;
      if (suites.block->kdwAllocateBlock(10000, &block) != 0 || !block) break;
      suites.block->kdwDisposeBlock(block);
    }
    // Separate variables fix the order of the draws: across, down, then size.
    float const u1 = urand(), u2 = urand(), u3 = urand();
    // The radius grows from the brush's by up to 0.6 of it for draws from 0 to 1: a brush of 10
    // and a draw of 0.5 give 13.
    float const r = float(double(s.brush_radius) + double(s.brush_radius) * 0.6 * double(u3));
    if (!drop(u1 * float(w.ncols), u2 * float(w.nrows), r, s.brush_smoothness, s.brush_amount, false,
              (modifiers & kOptionKey) != 0))
      break;
  }
  builtin::set_tool_cursor(-1);
}

// The three sliders share one routine and differ just in the fields they point it at.
void size_changeproc() {
  scale_selection(&Metaball::radius, &Settings::global_size, &Work::size_any, &Work::last_size,
                  &Settings::brush_radius);
}
void smoothness_changeproc() {
  scale_selection(&Metaball::smoothness, &Settings::global_smoothness, &Work::smoothness_any,
                  &Work::last_smoothness, &Settings::brush_smoothness);
}
void amount_changeproc() {
  scale_selection(&Metaball::amount, &Settings::global_amount, &Work::amount_any, &Work::last_amount,
                  &Settings::brush_amount);
}

void reset_sliders() {
  Work& w = work();
  Settings& s = settings();
  bool any = false;
  float size = 0, smooth = 0, amount = 0;
  for (Metaball const* m = head().next; listed() && m != &head(); m = m->next) {
    if (!m->selected) continue;
    size = any ? std::max(size, m->radius) : m->radius;
    smooth = any ? std::max(smooth, m->smoothness) : m->smoothness;
    amount = any ? std::max(amount, m->amount) : m->amount;
    any = true;
  }
  if (any) {
    // These are the divisors for the next slider move, so they have to match what the sliders are
    // about to show.
    w.last_size = size, w.last_smoothness = smooth, w.max_amount = amount, w.last_amount = amount;
  } else {
    size = s.brush_radius, smooth = s.brush_smoothness, amount = s.brush_amount;
  }
  w.size_any = w.smoothness_any = w.amount_any = any;
  // To 16.16, rounded to nearest for values of 0 or more: 12.5 becomes 819200.
  auto fixed = [](float f) { return int32_t(double(f) * 65536.0 + 0.5); };
  s.global_size = fixed(size);
  s.global_smoothness = fixed(smooth);
  s.global_amount = fixed(amount);
  if (w.show_slider) {
    w.show_slider(7, s.global_size);
    w.show_slider(6, s.global_smoothness);
    w.show_slider(8, s.global_amount);
  }
}

}  // namespace LiquidMetal
