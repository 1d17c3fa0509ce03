#include "materials/weaves/WeaveHooks.h"

#include "materials/weaves/WeaveLibrary.h"
#include "materials/weaves/Weaving.h"

WeaveHooks& weave_hooks() {
  static WeaveHooks hooks;
  return hooks;
}

void goto_weaving_by_key(const std::string& key) {
  if (key.empty()) return;
  if (auto f = weave_hooks().goto_weaving_by_key) return f(key);
  if (WeavingPtr w = open_weaving(key)) set_global_weaving(std::move(w), key);
}

void update_weave_selector() {
  if (auto f = weave_hooks().update_weave_selector) f();
}

void weaving_draft_update() {
  if (auto f = weave_hooks().weaving_draft_update) return f();
  if (weaving* w = global_weaving()) {
    evaluate_weaving(*w);
    w->drawdown.clear();
    weave(*w);
  }
}
