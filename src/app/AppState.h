// What the shell keeps between calls: the dispatcher's flags, the program's own requests and the
// power notices, the idle work's hold on tile writes, the quit under way and the Toolbox's layout
// height. One record, reached through app_state(); the names the code uses are bound to its
// members, and a test that must start afresh assigns it a default record. What the hooks keep is
// their own record (hooks/HooksState.h).
#pragma once

#include <cstdint>
#include <memory>

#include "base/Geometry.h"

struct TKVTabletEventData;
namespace platform {
class EventQueue;
class PowerNotices;
}  // namespace platform

struct AppState {
  AppState();
  ~AppState();

  // --- The dispatcher (MainDispatcher.h)
  bool active_layer = true;  // the program is in front
  bool marquee_animate = false;
  platform::Point cursor_point;
  bool in_moveable_modal = false;
  // Where proximity changes go; null: the document window.
  void (*proximity_handler)(const TKVTabletEventData& data) = nullptr;

  // --- The program's own requests and the power notices (AppleEvents.h)
  bool can_show_welcome_screen = true;
  std::uint32_t root_port = 0;
  platform::EventQueue* own_queue = nullptr;
  std::unique_ptr<platform::PowerNotices> power;

  // Tile writes wait while the idle work holds them (IdleWork.h).
  bool tile_writes_held = false;
  // The quit under way has nobody to answer its questions (Quit.h).
  bool unattended_quit = false;

  // The Toolbox palette's own height, which a restored layout gives it; below 1 none
  // (hooks/PaletteLayoutHooks.h).
  short toolbox_default_height = 0;
};

AppState& app_state();
