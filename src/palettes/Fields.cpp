#include "palettes/Fields.h"

#include <algorithm>
#include <cstring>

#include "palettes/WindowObjects.h"

namespace palettes {

void slider_object::set_title(const unsigned char* title) {
  const std::size_t n = title ? std::min<std::size_t>(title[0], 31) : 0;
  name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(name + 1, title + 1, n);
  Update(false);
}

void edit_text_object::Commit() {
  if (auto run = window_object_hooks().run_procedure) run(procedure, this, 0, commit_modifiers);
}

}  // namespace palettes
