/*
 * Captures the current document or its targeted layer as a pattern in a library. The source and
 * its rectangle are settled first, then the dialog fills pattern_capture_state, then a name
 * already in the library is asked about, and only after that is the pattern stored and recorded.
 * The menu command afterwards selects the new item by the name still held in that shared state, so
 * nothing may change the name between storing and selecting.
 */
#include "app/colour/PatternCommands.h"

#include "app/colour/PatternCaptureDialog.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/PatternCapture.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternTokens.h"
#include "materials/portfolios/PortfolioFiles.h"
#include "materials_selectors/MaterialSelectors.h"
#include "materials_selectors/PatternLibrary.h"
#include "materials_selectors/PortfolioSelectors.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "plugins/CommitLayer.h"
#include "selection/SelectionEffect.h"

namespace {

constexpr short kReplaceButton = 1;

// The targeted layer as an image layer: null (the capture stops) for a group, or when it could not
// be committed to one.
picture* image_layer_of(canvas* doc, bool quiet) {
  // The current layer is fetched again after the commit, and its kind tested again, because the
  // cast below is only valid for what the document holds by then.
  cruiser* item = doc->current_layer;
  if (!item || kind_of(item).group) return nullptr;
  if (!kind_of(item).real_picture || IsReferenceLayer(item)) {
    if (!(quiet ? commit_to_floater(item) : commit_to_floater_dialog(item))) return nullptr;
    item = doc->current_layer;
    if (!item || !kind_of(item).real_picture) return nullptr;
  }
  return static_cast<picture*>(item);
}

}  // namespace

bool capture_pattern_into(portfolio_port* port, bool quiet) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !port) return false;
  if (port->readOnly) {
    material_stop_alert(kAlertPatternLibraryLocked, port->name);
    return false;
  }
  bool rectangleOnly = false, onLayer = false, onMask = false, whole = false;
  is_selection_effect(doc, &rectangleOnly, &onLayer, &onMask, &whole, false);
  PatternCaptureSource source{doc, nullptr, doc->effect_rect};
  if (onLayer) {
    source.layer = image_layer_of(doc, quiet);
    if (!source.layer) return false;
    source.rect = source.layer->effect_rect_local;
  }
  // An empty or inverted rectangle means the whole layer or document. Rect runs top, left, bottom,
  // right, so a layer 300 wide and 200 high gives {0, 0, 200, 300}.
  if (source.rect.bottom <= source.rect.top || source.rect.right <= source.rect.left)
    source.rect = source.layer ? Rect{0, 0, source.layer->height, source.layer->width}
                               : Rect{0, 0, doc->height, doc->width};
  if (!quiet && !capture_pattern_dialog(source)) return false;
  // Read after the dialog, so it is the name just accepted. A quiet capture uses the name the
  // state already holds and replaces an item without asking.
  const std::string& name = pattern_capture_state.cp_name_string;
  attr_pointer existing;
  if (!quiet && lookup_FLOT_resource(port, name, existing) &&
      material_caution_alert(kAlertPatternReplace, name) != kReplaceButton)
    return false;
  if (!store_captured_pattern(port, source)) return false;
  // Recorded only once the store has succeeded, so a cancelled or failed capture leaves no record.
  rec_capture_pattern();
  return true;
}

void do_capture_pattern(bool quiet) {
  portfolio_port* user = GetUserPatternLibraryPort();
  if (!capture_pattern_into(user, quiet)) return;
  update_pattern_selector();
  goto_pattern_by_key(pattern_capture_state.cp_name_string);
  reload_selector<CPatternSelector>(true);
}

void CMDCapturePattern(const CMDParams&) { do_capture_pattern(false); }

void CMDDefinePattern(const CMDParams&) { toggle_pattern(false); }

namespace {
// The setters take the control's value as the legacy operations hand it.
void set_offset_value(long value) { set_pat_offset(std::int32_t(value)); }
}  // namespace

void bind_pattern_palette_functions(DispatcherFunctions& functions) {
  functions.bind("set_pat_offset", &set_offset_value);
  functions.bind("pat_offset_respond", &pat_offset_respond);
  functions.bind("set_pattern_type", &set_pattern_type);
}
