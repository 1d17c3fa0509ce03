/*
 * Runs the curve dialog over the current document and either applies the result or puts the
 * display back. The shared curve state points at four records on this function's stack, so the
 * pointers are cleared on each exit that follows their setting. The tables must exist before the
 * curves are composed, since composition does nothing without them.
 */
#include "effects/tonal/CorrectColors.h"

#include <array>

#include "effects/core/EffectsState.h"
#include "effects/core/TransferTables.h"
#include "effects/tonal/BrightnessContrast.h"
#include "effects/tonal/CorrectionCurves.h"
#include "effects/tonal/CorrectionToken.h"
#include "effects/tonal/TonalRun.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"

void do_correction_window(CorrectColorsDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !dialog) return;
  // Resolving converts a layer that must become an image layer, asking first.
  effects::EffectTarget t;
  if (!effects::resolve_target(t, false)) return;
  if (!transfer_table_red && !setup_transfer_tables()) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return;
  }
  CorrectionCurvesState& s = correction_curves();
  std::array<cc_rec, 4> owned{};
  for (size_t i = 0; i < 4; ++i) s.curves[i] = &owned[i];
  s.cc_color_mode = kCurveMaster;
  init_cc_file(doc);
  comp_screen_transfer();
  bool ok = false;
  {
    // A shown mask channel gives way to the image while the curves are shaped.
    effects::ChannelView view;
    ok = dialog();
  }
  if (!ok) {
    // The reset works through the four curves, so it has to come before they are detached.
    reset_to_normal();
    redraw_for_transfer();
    s.curves = {};
    s.moving_curve = nullptr;
    return;
  }
  const bool done = effects::apply_correction(kCorrectColorsUndo);
  s.curves = {};
  s.moving_curve = nullptr;
  // A stopped run skips the token and the completed flag; the tables return to the identity and
  // the document is redrawn.
  if (effects::aborted) {
    effects::aborted = false;
    set_unity_transfer();
    redraw_for_transfer();
    return;
  }
  if (done) rec_color_correction();
  reset_to_unity();
  redraw_for_transfer();
  if (done) effects::effects_state().completed = true;
}
