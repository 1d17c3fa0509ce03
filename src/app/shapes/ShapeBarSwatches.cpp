/*
 * Draws the property bar's stroke and fill swatches and answers clicks on them, through procedures
 * registered with the palettes. A first click starts a timer instead of opening the chooser; when
 * it runs out, Pick asks for a colour and gives it to the selected shapes or the defaults. A
 * double click removes that timer and applies the default colour. The fill and the stroke have a
 * timer each, so they do not disturb one another.
 */
#include "app/shapes/ShapeBarSwatches.h"

#include <cstdint>

#include "base/Clock.h"
#include "colour/ColourHooks.h"
#include "docwindow/shapetools/ShapeEditTokens.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/WindowViews.h"
#include "palettes/ControlProcedures.h"
#include "picture/pixels/PicBuffers.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapeColours.h"
#include "shapes/ShapePropertyBar.h"

namespace {

constexpr short kComputeMessage = 2;

void Fill(char** picture, short message, std::uint32_t colour) {
  // Messages other than the request to compute the picture leave its pixels alone.
  if (!picture || message != kComputeMessage) return;
  short const rows = pic_rows(picture), columns = pic_columns(picture);
  std::uint32_t* pixels = pic_pixels(picture);
  if (!pixels) return;
  for (short y = 0; y < rows; ++y)
    for (short x = 0; x < columns; ++x) {
      // The outermost pixels form a black border. Rows follow each other without padding: with 5
      // columns, y 1 and x 2 is pixel 7.
      bool const edge = y == 0 || x == 0 || y == rows - 1 || x == columns - 1;
      pixels[std::size_t(y) * std::size_t(columns) + std::size_t(x)] = edge ? 0 : colour & 0xFFFFFF;
    }
}

// A click: a colour picked for the selected shapes or, while a drawing tool is current, for the
// defaults.
void Pick(bool fill) {
  // Decided when the chooser opens, not at the click, so a tool changed in between counts.
  bool const defaults = shape_colour_target(view_current_tool()) == ShapeColourTarget::kDefaults;
  std::uint32_t const now = defaults ? (fill ? GetDefaultShapeFillColor() : GetDefaultShapeStrokeColor())
                                     : (fill ? GetCurrentShapeFillColor() : GetCurrentShapeStrokeColor());
  std::uint32_t picked = now;
  auto choose = colour_hooks().choose_local_color;
  // The chooser gets no prompt here. Cancelling it changes neither the shapes nor the defaults.
  if (!choose || !choose(now, &picked, nullptr)) return;
  if (defaults) (fill ? set_pb_shape_default_fill_color : set_pb_shape_default_stroke_color)(picked);
  else (fill ? set_pb_shape_fill_color : set_pb_shape_stroke_color)(picked);
}

// A click picks a colour once the double-click time has passed without a second press: a chooser
// opened at once would take that press itself. The second press of a double click (which the
// swatch hands to its double-click procedure) gives the selected shapes the default colour instead.
platform::TimerId& pending(bool fill) {
  static platform::TimerId fill_chooser = 0, stroke_chooser = 0;
  return fill ? fill_chooser : stroke_chooser;
}

// Does nothing harmful when no timer is waiting; the id is 0 afterwards in either case.
void Cancel(bool fill) {
  platform::TimerId& id = pending(fill);
  if (platform::Backend* backend = window_object_hooks().backend; backend && id) backend->timers().remove(id);
  id = 0;
}

void Click(bool fill) {
  Cancel(fill);
  platform::Backend* backend = window_object_hooks().backend;
  // With no backend there are no timers, so the colour is picked at once.
  if (!backend) {
    Pick(fill);
    return;
  }
  // One tick beyond the double-click time, so that a second press at the very limit still comes
  // first. A new click replaces a waiting timer, leaving at most one per swatch.
  pending(fill) = backend->timers().add(platform::clock().ticks() + platform::kDoubleClickTicks + 1, [fill] {
    // Clears the id of the timer that has just fired before the chooser opens, so a click made
    // later does not try to remove it.
    Cancel(fill);
    Pick(fill);
  });
}

void DoubleClick(bool fill) {
  Cancel(fill);
  shapes_take_default_colour(fill);
}

}  // namespace

void install_shape_bar_swatches() {
  using palettes::ProcSlot;
  // The colour is looked up at each drawing request, so a swatch follows the current shapes
  // without being registered again.
  palettes::register_control_procedure<ProcSlot::compute_shape_stroke_color>(
      [](char** p, Rect*, short m) { Fill(p, m, GetCurrentShapeStrokeColor()); });
  palettes::register_control_procedure<ProcSlot::compute_shape_fill_color>(
      [](char** p, Rect*, short m) { Fill(p, m, GetCurrentShapeFillColor()); });
  palettes::register_control_procedure<ProcSlot::compute_default_shape_stroke_color>(
      [](char** p, Rect*, short m) { Fill(p, m, GetDefaultShapeStrokeColor()); });
  palettes::register_control_procedure<ProcSlot::compute_default_shape_fill_color>(
      [](char** p, Rect*, short m) { Fill(p, m, GetDefaultShapeFillColor()); });
  palettes::register_control_procedure<ProcSlot::shapes_fill_hit>(
      [](palettes::palette_obj*, const platform::Event*) { Click(true); });
  palettes::register_control_procedure<ProcSlot::shapes_stroke_hit>(
      [](palettes::palette_obj*, const platform::Event*) { Click(false); });
  palettes::register_control_procedure<ProcSlot::shapes_fill_dblclick>([] { DoubleClick(true); });
  palettes::register_control_procedure<ProcSlot::shapes_stroke_dblclick>([] { DoubleClick(false); });
}
