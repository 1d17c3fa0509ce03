#include "app/IdleWork.h"

#include "app/AppState.h"

#include <algorithm>

#include "app/dialogs/Alerts.h"
#include "app/base/DispatcherHooks.h"
#include "app/base/DeferredWork.h"
#include "app/MainDispatcher.h"
#include "app/core/Prefs.h"
#include "app/Subsystems.h"
#include "app/hooks/RasterHooks.h"
#include "base/Clock.h"
#include "raster/RIP.h"

namespace {

bool& gTileWritesHeld = app_state().tile_writes_held;

std::uint32_t Now() { return static_cast<std::uint32_t>(platform::clock().ticks()); }

struct IdlePassState {
  app::AppContext& context;
  const platform::Event& event;
  IdleStateParams* idle;
  std::uint32_t& sleep;
};

// Unless quitting or in the background: the cursor, which may shorten the sleep.
void TrackCursorStep(IdlePassState& pass) {
  if (were_done || !active_layer) return;
  const short most = track_cursor(pass.context, pass.event);
  if (most < static_cast<std::int64_t>(pass.sleep))
    pass.sleep = static_cast<std::uint32_t>(std::max<short>(most, 0));
}

// A failed read or write of the tile file is told once; the flag is cleared
// after the alert, and writing waits for the user before it tries again.
void TileFileErrorStep(IdlePassState&) {
  if (!RIP_GetDiskError()) return;
  gTileWritesHeld = true;
  stop_alert(kAlertTileFileError);
  RIP_SetDiskError(false);
}

// Other errors the engine reported from inside pixel operations.
void EngineMessagesStep(IdlePassState&) { app::showEngineAlerts(); }

void WaterColourStep(IdlePassState&) {
  if (auto step = dispatcher_hooks().water_color_step) step();
}

// Deferred work, once the program is in the background or the user has left
// it alone for a while: mask bounds, else one changed tile, else the full tile
// file's alert. While work remains in front, the loop does not sleep.
void BackgroundStep(IdlePassState& pass) {
  IdleStateParams* idle = pass.idle;
  if (!idle) return;
  if (!active_layer || Now() - idle->last_user_event_ticks > MainDispatcher::kBackgroundAfterTicks)
    idle->background_ok = true;
  if (!idle->background_ok) return;
  const DispatcherHooks& services = dispatcher_hooks();
  if (services.resume_memory) services.resume_memory();
  if (services.recompute_mask_bounds && services.recompute_mask_bounds()) {
    if (active_layer) pass.sleep = 0;
    return;
  }
  bool wrote = write_one_dirty_tile();
  // The subsystems' own deferred work.
  if (app::runIdleTasks({.backgroundWork = true})) wrote = true;
  if (wrote && active_layer) pass.sleep = 0;
  if (!wrote && RIP_GetTempFileOverflow()) {
    gTileWritesHeld = true;
    RIP_SetTempFileOverflow(false);
    stop_alert(kAlertTileFileFull);
  }
}

void PaletteCaretStep(IdlePassState&) {
  if (auto caret = dispatcher_hooks().palette_text_caret) caret();
}

void TextToolCaretStep(IdlePassState& pass) {
  if (were_done || !pass.idle || pass.sleep == 0) return;
  if (auto caret = dispatcher_hooks().text_tool_caret) caret();
}

// What start-up left for after ready, one task a pass; while more waits the loop does not sleep.
void DeferredWorkStep(IdlePassState& pass) {
  if (app::runOneDeferredTask() && app::deferredWorkWaiting()) pass.sleep = 0;
}

struct IdleStep {
  const char* what;
  void (*run)(IdlePassState&);
};

constexpr IdleStep kIdleSteps[] = {
    {"start-up work left for after ready", DeferredWorkStep},
    {"cursor, marquee, tool tips and crop frame", TrackCursorStep},
    {"tile file write error", TileFileErrorStep},
    {"engine messages", EngineMessagesStep},
    {"watercolour diffusion", WaterColourStep},
    {"background tier", BackgroundStep},
    {"palette text caret", PaletteCaretStep},
    {"text tool caret", TextToolCaretStep},
};

}  // namespace

void idle_work(app::AppContext& context, const platform::Event& event, IdleStateParams* idle) {
  std::uint32_t scratch = MainDispatcher::kIdleSleepTicks;
  IdlePassState pass{context, event, idle, idle ? idle->sleep_ticks : scratch};
  for (const IdleStep& step : kIdleSteps) step.run(pass);
}

bool write_one_dirty_tile() {
  if (prefs.option_bits & kPrefNoIdleTileWrites) return false;
  if (gTileWritesHeld) return false;
  return RIP_write_dirty_buffer();
}

void release_tile_writes() { gTileWritesHeld = false; }
bool tile_writes_held() { return gTileWritesHeld; }
