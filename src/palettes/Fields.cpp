#include "palettes/Fields.h"

#include <algorithm>
#include <cstring>

#include "palettes/WindowObjects.h"

namespace palettes {

void edit_text_object::Commit() {
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, commit_modifiers);
}

}  // namespace palettes
