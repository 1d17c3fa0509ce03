// The targets of the program's requests (app/AppleEvents.h), apart from the requests: the Help
// menu shows the welcome screen through them from below the shell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the requests reach in the subsystems that provide it; each is filled by that subsystem,
// and a request whose target is not there does no more than its own bookkeeping.
struct AppleEventTargets {
  // Opens (or prints) one file; false when it could not.
  bool (*auto_open_file)(const std::string& path, bool print) = nullptr;
  void (*do_welcome_screen)(short page, bool front) = nullptr;
  void (*dispose_welcome_screen)() = nullptr;
  void (*close_all_documents)(bool ask) = nullptr;
  void (*do_queued_action)() = nullptr;
  // Saves the whole open sketchbook (before the system sleeps).
  void (*save_book)(bool notify) = nullptr;
  // A file dropped at a screen point: what became of it.
  enum class Dropped { open, taken, not_opened };
  Dropped (*drop_file)(const std::string& path, int x, int y) = nullptr;
  // Files dragged over the screen and not let go yet: the phase (platform/backends/DragReports.h)
  // and the pointer's screen point.
  void (*drag_report)(std::uint32_t phase, const std::vector<std::string>& files, int x, int y) = nullptr;
};
AppleEventTargets& apple_event_targets();
