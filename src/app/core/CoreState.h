// What the code the subsystems' commands share keeps between calls: the preference records in
// memory, the special keys and the last problem of the shortcut tables, and the names a name sort
// compares. One record, reached through core_state(); the names the code uses are bound to its
// members, and a test that must start afresh assigns it a default record.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/core/CommandsShortcuts.h"
#include "app/prefs/PrefsRecords.h"

// What the shape code takes up from the shape record when it builds its
// defaults for new shapes.
struct shape_default_values {
  std::uint32_t flags = 0;
  std::uint32_t fill_color = 0, stroke_color = 0;
  std::uint16_t fill_opacity = 0xFFFF, stroke_opacity = 0xFFFF;
  std::uint8_t cap_join = 0;  // join in the high four bits, cap in the low four
  std::int32_t miter_limit = 0, stroke_width = 0;
  short flatness = 1;
  bool loaded = false;  // a stored record was applied
};

struct CoreState {
  // --- The preference records (Prefs.h)
  prefs_record prefs;
  prefs_libs prefs_libraries;
  // The number of undo levels ('UNPR' 0), 1 to 32.
  short max_undo_vector = 32;
  // Cursor resource numbers, indexed by the painting cursor index of the main record.
  long paint_cursors[9] = {128, 213, 132, 130, 135, 129, 134, 131, 133};
  shape_default_values shape_defaults_from_prefs;

  // --- The shortcut tables (CommandsShortcuts.h)
  // The special keys by name, filled from platform::SpecialKeys() when the manager is made.
  std::map<std::string, VK_INFO> special_keys;
  // What went wrong reading the description files, one line each.
  std::string shortcut_problem;

  // The names a name sort compares (SmallUtilities.h).
  std::string pascal_gtr_name_array;
};

CoreState& core_state();
