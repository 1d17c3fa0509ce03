#include "app/hooks/AutoPaintingHooks.h"

#include "app/autopaint/AutoPaintingFiles.h"
#include "app/autopaint/AutoPaintingPalette.h"
#include "app/autopaint/UnderpaintingControls.h"
#include "autopaint/AutoPaintingHooks.h"
#include "app/autopaint/AutoPaintingColour.h"
#include "palettes/UpdateTable.h"
#include "app/MainDispatcher.h"
#include "app/hooks/HooksState.h"
#include "app/menus/UpdateCategories.h"
#include "base/Clock.h"
#include "platform/backends/Backend.h"
#include "strokes/UserCancel.h"

namespace app {

namespace {

// A run's events, through the stroke driver's program context.
platform::Backend* RunBackend() {
  AppContext* context = hooks_state().stroke_context;
  return context ? context->backend.get() : nullptr;
}

// Every waiting event to the dispatcher, up to the null event that says none waits.
void DrainEvents() {
  AppContext* context = hooks_state().stroke_context;
  platform::Backend* b = RunBackend();
  if (!context || !b) return;
  for (;;) {
    const platform::Event e = b->waitNextEvent(platform::kEveryEvent, 0);
    MainDispatcher::instance().Dispatch(*context, e, nullptr, false);
    if (e.type == platform::EventType::Null) return;
  }
}

// The events queued up to the run's end go unseen; later ones wait as they are.
void DropEventsOfRun() {
  platform::Backend* b = RunBackend();
  if (!b) return;
  const std::uint64_t end = platform::clock().ticks();
  b->pumpInput();
  while (b->events().takeFirst(platform::kEveryEvent,
                               [end](const platform::Event& e) { return e.when <= end; })) {
  }
}

// A pointer button held, or a cancel key waiting, stops a run.
bool TestCancel() {
  platform::Backend* b = RunBackend();
  if (b) b->pumpInput();
  return (b && b->buttonState() != 0) || CheckEventQueueForUserCancel();
}

}  // namespace

bool startAutoPainting(AppContext&, std::string&) {
  install_auto_painting_file_hooks();
  install_auto_painting_palette();
  install_underpainting_controls();
  AutoPaintingHooks& hooks = autopainting_hooks();
  hooks.refresh_category = [](short category) { palettes::update_void_dispatcher(category, true); };
  hooks.push_bool = [](short category, bool value) {
    palettes::update_bool_dispatcher(category, value, false);
  };
  hooks.push_short = [](short category, short value) {
    palettes::update_short_dispatcher(category, value, true);
  };
  hooks.push_fixed = [](short category, std::int32_t value) {
    palettes::update_fixed_dispatcher(category, value, true);
  };
  install_autopainting_colour();
  hooks.drain_events = DrainEvents;
  hooks.drop_events_of_run = DropEventsOfRun;
  hooks.test_cancel = TestCancel;
  hooks.menu_condition = [](short category) { return get_update_cat_value(category); };
  return true;
}

}  // namespace app
