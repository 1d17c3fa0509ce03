/*
 * Passes calls from the materials code on to functions the application installs in one shared
 * record, with a fallback for hooks that are null. The record is read at each call, so a hook
 * installed later is used from the next call on.
 */
#include "materials/MaterialHooks.h"

#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(MaterialHooks, material_hooks)

short material_stop_alert(short id, const std::string& text) {
  auto f = material_hooks().stop_alert;
  return f ? f(id, text) : 1;
}

short material_caution_alert(short id, const std::string& text0, const std::string& text1) {
  auto f = material_hooks().caution_alert;
  return f ? f(id, text0, text1) : 1;
}

short material_note_alert(short id, const std::string& text0, const std::string& text1) {
  auto f = material_hooks().note_alert;
  return f ? f(id, text0, text1) : 1;
}

void material_message_box(const std::string& group, const std::string& key, const std::string& parameter) {
  if (auto f = material_hooks().message_box) f(group, key, parameter);
}

bool material_legacy_key(short group, const std::string& name, std::string& key) {
  auto f = material_hooks().legacy_key;
  // Without the hook this answers false and leaves key untouched.
  return f && f(group, name, key);
}

std::string material_display_name(const std::string& key) {
  auto f = material_hooks().display_name;
  return f ? f(key) : key;
}

void material_update_menu_category(short category) {
  if (auto f = material_hooks().update_menu_category) f(category);
}

void material_update_text(short category, const std::string& text) {
  if (auto f = material_hooks().update_text) f(category, text);
}

void update_paper_tracker(const std::string& name) {
  if (auto f = material_hooks().paper_tracker) f(name);
}

std::string material_untitled_name() {
  if (auto f = material_hooks().untitled_name) return f();
  // This counter serves only the fallback and lasts for the whole run; names made by the hook do
  // not advance it.
  static int next = 1;
  return "Untitled-" + std::to_string(next++);
}
