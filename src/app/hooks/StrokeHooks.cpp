#include "app/hooks/StrokeHooks.h"

#include "app/dialogs/Alerts.h"
#include "app/Prefs.h"
#include "app/hooks/BrushToolHooks.h"
#include "docwindow/StrokeWindowHooks.h"
#include "platform/Backend.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "platform/Dialog.h"
#include "strokes/DrawingTarget.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeHooks.h"

namespace app {
namespace {

AppContext* gContext = nullptr;

// Takes only the cancel key-down: other input waits for the tool's tracking loop.
bool TakeCancelKey() {
  platform::Backend* b = gContext ? gContext->backend.get() : nullptr;
  if (!b) return false;
  b->pumpInput();
  return takeStrokeCancelKey(b->events());
}

bool IsPeriod(platform::Event const& e) { return e.keyCode == '.' || e.character == U'.'; }

}  // namespace

bool takeStrokeCancelKey(platform::EventQueue& events) {
  return events
      .takeFirst(platform::maskOf(platform::EventType::KeyDown),
                 [](platform::Event const& e) {
                   return platform::isCancelKey(e) || ((e.modifiers & platform::kControl) && IsPeriod(e));
                 })
      .has_value();
}

bool connectStrokeDriver(AppContext& context, std::string& error) {
  gContext = &context;
  if (!init_stroke()) {
    stop_alert(short(11));
    error = "no memory for the stroke buffer";
    return false;
  }
  StrokeHooks& h = stroke_hooks();
  h.take_cancel_key = TakeCancelKey;
  h.caution_alert = [](short id) { caution_alert(id); };
  h.prefs_byte1 = [] { return prefs.option_bits; };
  install_stroke_window_hooks();
  installBrushToolHooks();
  // A painting preference changed: the target and its brush-state bytes are chosen again.
  layer_ops_hooks().set_drawing_buffer = [] { set_drawing_buffer(); };
  return true;
}

}  // namespace app
