/*
 * Gives the watercolour, digital-wet and liquid-ink commands their script form. Each row of
 * kTokens ties a token to its text and to the function that plays it, and proc<i> passes row i to
 * the shared bare-token handler. The recorders write the same token values, so a recorded command
 * is played back through the same table. Digital-wet steps act on the current picture, while the
 * watercolour ones look up the current layer themselves.
 */
#include "strokes/WaterColorTokens.h"

#include <array>

#include "brushengine/wet/DigitalWet.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "picture/model/Canvas.h"
#include "scripting/tokens/BareToken.h"
#include "scripting/Recorders.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "strokes/MediaLayers.h"
#include "strokes/StrokeHooks.h"

namespace {

// The picture a digital-watercolour step acts on: the current layer, or the document.
picture* digital_wet_target(canvas* doc) {
  if (!doc) return nullptr;
  // The document is used only when no layer is current; a current layer that is not a picture
  // gives null.
  return doc->current_layer ? dynamic_cast<picture*>(doc->current_layer) : doc;
}

void play_dry_digital_wet() {
  picture* p = digital_wet_target(canvas::main_buffer);
  if (brush_wet::DigitalWet* s = brush_wet::digital_wet_of(p)) s->DryAll(p, global_wet_fringe);
}

void play_diffuse_digital_wet() {
  canvas* doc = canvas::main_buffer;
  picture* p = digital_wet_target(doc);
  if (brush_wet::DigitalWet* s = brush_wet::digital_wet_of(p))
    s->PostDiffuse(p, doc, pref_preserve_transparency());
}

constexpr BareToken kTokens[] = {
    {"create_new_water_color_layer", kTokenNewWaterColorLayer, kNeedsDocument,
     "create_new_water_color_layer\n", [] { do_new_water_color_layer(false, false); }},
    {"dry_water_color_layer", kTokenDryWaterColorLayer, kNeedsDocument, "dry_water_color_layer\n",
     water_color_layer::dry_water_color_layer},
    {"wet_entire_water_color_layer", kTokenWetEntireWaterColorLayer, kNeedsDocument,
     "wet_entire_water_color_layer\n", water_color_layer::wet_entire_water_color_layer},
    {"load_background_into_water_color_layer", kTokenLoadBackgroundIntoWaterColorLayer, kNeedsDocument,
     "load_background_into_water_color_layer\n",
     [] { water_color_layer::load_background_into_water_color_layer(true); }},
    {"diffuse_water_color_layer", kTokenDiffuseWaterColorLayer, kNeedsDocument, "diffuse_water_color_layer\n",
     diffuse_current_water_color_layer},
    {"dry", kTokenDryDigitalWet, kNeedsDocument, "dry\n", play_dry_digital_wet},
    {"diffuse", kTokenDiffuseDigitalWet, kNeedsDocument, "diffuse\n", play_diffuse_digital_wet},
    {"create_new_liquid_ink_layer", kTokenNewLiquidInkLayer, kNeedsDocument, "create_new_liquid_ink_layer\n",
     [] { do_new_liquid_ink_layer(false, false); }},
};

// The row number is a template argument, so each row gets a handler function of its own with the
// common signature.
template <int i>
bool proc(short mode, session_channel* channel, token_header*, char** text, bool) {
  return handle_bare_token(kTokens[i], proc<i>, mode, channel, text);
}

}  // namespace

void rec_water_color_token(std::uint16_t token) { rec_token(token); }
void rec_dry() { rec_token(kTokenDryDigitalWet); }

void diffuse_current_water_color_layer() {
  canvas* doc = canvas::main_buffer;
  auto* l = doc ? dynamic_cast<water_color_layer*>(doc->current_layer) : nullptr;
  if (!l) return;
  Rect changed;
  // A pass that reports false leaves the picture alone: nothing is redrawn or invalidated.
  if (!l->suspension_loop(changed)) return;
  // Unlike the idle step, this saves no colour tiles for undo.
  l->draw_R(&changed, false);
  Rect on_canvas{short(changed.top + l->origin_v), short(changed.left + l->origin_h),
                 short(changed.bottom + l->origin_v), short(changed.right + l->origin_h)};
  erase_brush_ghost();
  doc->Invalidate(on_canvas);
}

std::span<script_handler const> water_color_script_handlers() {
  // Must list one proc for each row of kTokens, in step with the array's size. A row added to the
  // table alone would have no handler here.
  static constexpr std::array<script_handler, 8> handlers = {proc<0>, proc<1>, proc<2>, proc<3>,
                                                             proc<4>, proc<5>, proc<6>, proc<7>};
  return handlers;
}
