/*
 * Each call goes to a function installed in one shared table of hooks, or to a minimal fallback
 * while its entry is null. The table is a function-local static, so it exists whenever it is first
 * asked for and hooks can be installed one by one.
 */
#include "materials/weaves/WeaveHooks.h"

#include "materials/weaves/WeaveStore.h"
#include "materials/weaves/Weaving.h"

WeaveHooks& weave_hooks() {
  static WeaveHooks hooks;
  return hooks;
}

std::int16_t weave_library_file() {
  auto f = weave_hooks().library_file;
  return f ? f() : std::int16_t(-1);
}

std::string weave_library_name() {
  auto f = weave_hooks().library_name;
  return f ? f() : std::string();
}

std::string weave_library_folder() {
  auto f = weave_hooks().library_folder;
  return f ? f() : std::string();
}

bool weave_open_library(const std::string& name) {
  auto f = weave_hooks().open_library;
  // Without a hook nothing can be opened, so the answer is whether the name is already the current
  // library's.
  return f ? f(name) : name == weave_library_name();
}

void weave_preprocess_library(std::string& name) {
  if (auto f = weave_hooks().preprocess_library) f(name);
}

void weave_mac_to_common(std::string& name) {
  if (auto f = weave_hooks().mac_to_common) f(name);
}

void weave_common_to_mac(std::string& name) {
  if (auto f = weave_hooks().common_to_mac) f(name);
}

bool weave_assure(bool checkOnly, const std::string& library, const std::string& folder,
                  const std::string& name, const std::vector<std::uint8_t>& data) {
  auto f = weave_hooks().assure_weaving;
  return f && f(checkOnly, library, folder, name, data);
}

void weave_goto_by_key(const std::string& key) {
  if (key.empty()) return;
  if (auto f = weave_hooks().goto_weaving_by_key) return f(key);
  // A key that cannot be opened leaves the current weave in place.
  if (WeavingPtr w = open_weaving(weave_library_file(), key)) set_global_weaving(std::move(w), key);
}

void weave_draft_update() {
  if (auto f = weave_hooks().weaving_draft_update) return f();
  // With no current weave there is nothing to evaluate.
  if (weaving* w = global_weaving()) {
    evaluate_weaving(*w);
    w->drawdown.clear();
    weave(*w);
  }
}
