/*
 * Carries out the wet-media menu commands, several of them by handing fixed flags to the layer
 * code. The digital watercolour functions look up a picture's wet state and leave the paint alone
 * when there is none. Drying by menu saves an undo step and keeps the wet state object, while
 * dry_digital_wet_dialog saves none and deletes it.
 */
#include "app/brushes/WetMediaCommands.h"

#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "brushengine/wet/DigitalWet.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "strokes/EmapImpasto.h"
#include "strokes/MediaLayers.h"

namespace {

constexpr short kUndoDry = 65;
constexpr short kAlertDryFirst = 146;
constexpr short kNamesList = 400;
constexpr short kDryFirstText = 229;
constexpr short kFirstButton = 1;

canvas* document() { return canvas::main_buffer; }

}  // namespace

void CMDWetPaint(const CMDParams&) { do_new_water_color_layer(false, true); }
void CMDNewLiquidInkLayer(const CMDParams&) { do_new_liquid_ink_layer(false, true); }
void CMDClearImpasto(const CMDParams&) { clear_impasto(); }
void CMDDryWaterColorLayer(const CMDParams&) { water_color_layer::dry_water_color_layer(); }
void CMDWetEntireWaterColorLayer(const CMDParams&) { water_color_layer::wet_entire_water_color_layer(); }
void CMDLiftCanvasToWaterColorLayer(const CMDParams&) {
  water_color_layer::load_background_into_water_color_layer(true);
}

void CMDDryCanvas(const CMDParams&) {
  canvas* doc = document();
  if (!doc) return;
  cruiser* current = doc->current_layer;
  picture* target = doc;
  // The kind test makes the cast valid; a current layer of another kind leaves the document as the
  // target.
  if (current && kind_of(current).real_picture) target = static_cast<picture*>(current);
  // The old pixels are saved before DryAll changes them: the document by its full bounds, a layer
  // through the floating save.
  if (target == doc) {
    const Rect bounds{0, 0, doc->height, doc->width};
    save_for_undo(doc, &bounds, kUndoDry);
  } else {
    save_floating_for_undo_inner(doc, current, nullptr, false, kUndoDry);
  }
  if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(target)) wet->DryAll(target, global_wet_fringe);
  done_with_undo();
}

void CMDDiffuseDigitalWaterColor(const CMDParams&) {
  canvas* doc = document();
  if (!doc) return;
  picture* target = doc->current_layer ? dynamic_cast<picture*>(doc->current_layer) : doc;
  if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(target))
    wet->PostDiffuse(target, doc, get_prefs_preserve_transparency());
}

bool dry_digital_wet_dialog(picture* p, bool ask) {
  if (ask) {
    ParamText(EntryText(kNamesList, kDryFirstText).c_str(), nullptr, nullptr, nullptr);
    if (caution_alrt(kAlertDryFirst) != kFirstButton) return false;
  }
  if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(p)) {
    wet->DryAll(p, global_wet_fringe);
    delete wet;
    // The pointer is cleared with the delete, so later lookups cannot reach the freed state.
    p->digital_wet = nullptr;
  }
  return true;
}
