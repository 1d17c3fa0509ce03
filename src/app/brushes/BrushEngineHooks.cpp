/*
 * Fills the brush engine's and brush library's hook records with the application's functions, so
 * that those libraries call brush code through pointers. startBrushEngine installs them before
 * InitBrushEngine hands the host records to the engine; loadColourMixTables is a separate step
 * that can fail. The liquid-ink hooks test the layer's type on each call, since the engine passes
 * a plain picture pointer.
 */
#include "app/brushes/BrushEngineHooks.h"

#include "app/brushes/BrushEngineHost.h"
#include "brushengine/ColourJitter.h"
#include "brushengine/StrokeOutputHooks.h"
#include "brushengine/stores/AntiAliasedLine.h"
#include "brushes/Brush.h"
#include "brushes/BrushInit.h"
#include "brushes/BrushMix.h"
#include "brushengine/dabs/DabShapes.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushVariables.h"
#include "raster/colour/ColourMix.h"
#include "strokes/MediaLayers.h"

namespace app {

void install_brush_objects() {
  BrushObjectHooks& h = brush_object_hooks();
  h.init = CBrushInit;
  h.select = select_brush_object_in_foreground;
  h.set_up = set_up_current_brush;
  h.color_change = current_brush_colour_change;
  h.first_point = current_brush_first_point;
  h.next_point = current_brush_next_point;
  h.draw_end = current_brush_draw_end;
  h.get_seed = brush_objects_seed;
  h.set_seed = set_brush_objects_seed;
  // The body's penpic_body is read on each call, not at installation, so a dab is drawn from
  // whatever pen picture is current then.
  h.display_dab = [](int32_t radius, int32_t angle, uint32_t* pixels, int rows, int cols, int row_bytes) {
    display_brush_dab(reinterpret_cast<PenPicture>(penpic_body), radius, angle, pixels, rows, cols,
                      row_bytes);
  };
  h.footprint = brush_fpu;
  install_anti_aliased_line_hooks();
  // A liquid-ink bristle's path is laid by the liquid-ink layer it paints into.
  stroke_output_hooks().liquid_ink_bristle =
      [](picture* layer, TVectorizationState* state, BrushTrackingState* bts, TBristlePoint* bristle,
         float w0, float w1, float feature, unsigned long colour, Rect& changed) {
        // Emptied before the type test, so a null layer or one of another kind reports no changed
        // area.
        changed = kEmptyInkRect;
        if (auto* ink = dynamic_cast<liquid_ink_layer*>(layer))
          ink->RenderLiquidInkVector(state, bts, bristle, w0, w1, feature, colour, changed);
      };
  stroke_output_hooks().liquid_ink_particle = [](picture* l, float x, float y, float radius, uint32_t colour,
                                                 float amount, Rect& changed) {
    auto* ink = dynamic_cast<liquid_ink_layer*>(l);
    // Any other kind of layer, or null, is refused here with `changed` left as the caller passed
    // it.
    if (!ink) return false;
    ink->RenderLiquidInk(x, y, radius, colour, amount, changed);
    // True only when the rectangle has area: left 10 and right 10 gives false even though the
    // layer was asked to paint.
    return changed.left < changed.right && changed.top < changed.bottom;
  };
  // The position arrives as 16.16 fixed point: 32768 becomes 0.5 and 65536 becomes 1.0.
  gradient_lookup_hook = [](int32_t t) { return GradientLookup(float(t) / 65536.0f).v; };
}

void install_anti_aliased_line_hooks() {
  AntiAliasedLineHooks& h = anti_aliased_line_hooks();
  h.new_brush_mix = NewBrushMix;
  h.new_brush_mask_mix = NewBrushMaskMix;
  h.plain_mix_mode = PlainMixMode;
  h.next_wrap_around_alias = CBrush::NextWrapAroundAlias;
}

bool startBrushEngine(AppContext&, std::string&) {
  // The hooks go in first, so they are in place whatever BEInit calls while it sets the engine up.
  install_brush_objects();
  InitBrushEngine();
  return true;
}

bool loadColourMixTables(AppContext&, std::string& error) {
  // `error` is written only on failure; a successful load leaves the caller's text alone.
  if (load_colormix_tables()) return true;
  error = "the rendering framework has no colour-mix tables";
  return false;
}

}  // namespace app
