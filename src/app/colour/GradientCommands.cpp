#include "app/colour/GradientCommands.h"

#include <memory>
#include <string>
#include <vector>

#include "app/core/CommandsGeneric.h"
#include "app/effects/ExpressInImageDialog.h"
#include "app/colour/GradientCommandTokens.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/commands/CommandsMenuState.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/core/EffectFrame.h"
#include "effects/fill/Fill.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientExpress.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/MaterialHooks.h"
#include "materials/MaterialNameDialog.h"
#include "materials/MaterialStrings.h"
#include "picture/hooks/DisplayChanges.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "raster/tiles/PictureDatabase.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr short kGradientNameDialog = 173;
constexpr short kUndoExpressInImage = 148;
constexpr short kUndoExpressInImageOld = 125;

// Asks for a gradient name, pre-filled with `name`: a name of 32 or more characters is refused
// (alert 335) with the dialog left up.
bool AskGradientName(std::string& name) {
  return ask_material_name(kGradientNameDialog, name, kGradientNameLimit, kAlertGradientNameTooLong);
}

// The area an effect works on in the current document: the selection's rectangle, else the
// whole picture; `useMask` when the selection's mask counts.
bool EffectArea(canvas* doc, Rect& area, bool& useMask) {
  bool rectangleOnly = false, onFloater = false, onMask = false, whole = false;
  is_selection_effect(doc, &rectangleOnly, &onFloater, &onMask, &whole, false);
  area = doc->effect_rect;
  if (area.right <= area.left || area.bottom <= area.top) area = Rect{0, 0, doc->height, doc->width};
  useMask = !rectangleOnly && !whole;
  return area.right > area.left && area.bottom > area.top;
}

void Redraw(canvas* doc) {
  doc->changed = true;
  note_display_change(doc, nullptr);
  if (doc->edit_area) doc->edit_area->Invalidate();
}

}  // namespace

bool capture_gradient(const std::string& name, bool interactive) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return false;
  Rect area{};
  bool useMask = false;
  if (!EffectArea(doc, area, useMask)) return false;
  // Only the row or column the gradient is taken from is read.
  const int width = area.right - area.left, height = area.bottom - area.top;
  const Rect line = width > height ? Rect{area.top, area.left, short(area.top + 1), area.right}
                                   : Rect{area.top, area.left, area.bottom, short(area.left + 1)};
  const int count = width > height ? width : height;
  std::vector<uint32_t> pixels(static_cast<size_t>(count));
  if (!pb_get_rect(doc->color_db, &line, pixels.data())) return false;
  const Rect local{0, 0, short(line.bottom - line.top), short(line.right - line.left)};
  if (!capture_ramp_from(pixels.data(), local.right, local, name, interactive)) return false;
  build_ramp_icons();
  update_grad_selector();
  ramp_choice_quiet = true;
  goto_ramp_by_name(name);
  ramp_choice_quiet = false;
  rec_capture_gradation(name);
  return true;
}

void CMDCaptureGrad(const CMDParams&) {
  if (!canvas::main_buffer) return;
  std::string name = material_string(1, 267, "New Gradient");
  if (!AskGradientName(name)) return;
  capture_gradient(name, true);
}

void CMDSaveGrad(const CMDParams&) {
  if (gradient_state.global_ramp.empty()) return;
  std::string name = gradient_state.global_ramp_name;
  if (!AskGradientName(name)) return;
  if (save_gradient_as(name, true)) {
    update_grad_selector();
    goto_ramp_by_name(name);
  }
}

namespace {

// The target of Express in Image as the effects find theirs: the current layer, committed to an
// image layer first when it is none (asked unless a script plays), else the document.
bool ExpressTarget(effects::EffectTarget& t, bool fromScript) {
  if (!effects::resolve_target(t, fromScript)) return false;
  init_global_ramp();
  test_update_ramp();
  return ramp_table() != nullptr;
}

// Express in Image changes colour, never a mask channel: the colour of the area is saved.
bool SaveExpressArea(const effects::EffectTarget& t, short text) {
  Rect area = t.rect;
  if (t.layer) return save_floating_for_undo(t.doc, t.doc->current_layer, &area, text);
  return save_for_undo(t.doc, &area, text);
}

// A run stopped in the progress window leaves nothing behind.
void TakeBack(const effects::EffectTarget& t) {
  done_with_undo();
  undo(true);
  Redraw(t.doc);
}

}  // namespace

bool do_grad_express(bool fromScript) {
  effects::EffectTarget t;
  if (!ExpressTarget(t, fromScript)) return false;
  const bool useMask = !t.plain;
  if (!fromScript && !express_in_image_settings(t.pic, t.rect, useMask, ei_thresh1)) return false;
  if (!SaveExpressArea(t, kUndoExpressInImage)) return false;
  if (!grad_express(t.pic, t.rect, useMask, ei_thresh1, true)) {
    TakeBack(t);
    return false;
  }
  effects::finish_effect(t, [] { rec_new_express_in_image(ei_thresh1); });
  return true;
}

bool express_image_in_ramp() {
  effects::EffectTarget t;
  if (!ExpressTarget(t, false)) return false;
  if (!SaveExpressArea(t, kUndoExpressInImageOld)) return false;
  if (!grad_express_plain(t.pic, t.rect, !t.plain)) {
    TakeBack(t);
    return false;
  }
  effects::finish_effect(t, rec_express_in_image);
  return true;
}

void CMDExpressInImage(const CMDParams&) { do_grad_express(false); }

namespace {
constexpr short kFillWithGradient = 1;
void set_gradient_type(short type) {
  fill_with = kFillWithGradient;
  external_set_ramp_type(type);
}
void set_gradient_order(short order) {
  fill_with = kFillWithGradient;
  external_set_ramp_grad_order(order);
}
}  // namespace

void bind_gradient_palette_functions(DispatcherFunctions& functions) {
  functions.bind("external_set_ramp_type", &set_gradient_type);
  functions.bind("external_set_ramp_grad_order", &set_gradient_order);
}
