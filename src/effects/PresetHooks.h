// What the named presets need of the application above them: the user's presets file, the
// numbered texts, the display names of factory keys, the caution alerts and the name dialog.
// Start-up fills the record from app/hooks/PresetHooks.cpp; without it no file is open, no
// question is asked and every name is its own key.
#pragma once

#include <cstdint>
#include <string>

class CReverseLookup;

struct PresetHooks {
  // The presets resource file of the user's contents, made first when `create` and it is missing;
  // -1 when there is none to be had.
  std::int16_t (*presets_file)(bool create) = nullptr;
  // Entry `index` of string list `list`.
  std::string (*entry_text)(short list, short index) = nullptr;
  // The display name of a stored key, noting display name -> key in `lookup`.
  void (*display_string)(const std::string& key, std::string& display, CReverseLookup& lookup) = nullptr;
  // Caution alert `alert` with `name` as its first text; the item that closed it.
  short (*caution_alert)(short alert, const std::string& name) = nullptr;
  // Runs name dialog `dialog` (centred; item 3 holds `name`, selected; OK only while it is not
  // empty, Return too unless `empty_by_return`): true with the text typed, false when cancelled
  // or the dialog cannot be shown.
  bool (*name_dialog)(short dialog, std::string& name, bool empty_by_return) = nullptr;
};

PresetHooks& preset_hooks();

// The presets file through the hook, -1 without one; made first only when `create` asks, for
// something to be stored in it.
inline std::int16_t presets_file(bool create = false) {
  auto f = preset_hooks().presets_file;
  return f ? f(create) : -1;
}
// A text of the numbered lists through the hook; empty without one.
inline std::string preset_entry_text(short list, short index) {
  auto f = preset_hooks().entry_text;
  return f ? f(list, index) : std::string();
}
