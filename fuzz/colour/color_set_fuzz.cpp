// A colour-set file from outside: read as the current set, written and read back (the writer's
// text must always read), then appended to itself; every entry's name must lie in the block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "colour/ColorSets.h"

namespace {

void check_names() {
  const ColorSetState& s = color_set_state();
  for (short i = 0; i < color_count(); ++i) {
    const set_color* r = color_at(i);
    if (r->name_offset < 0 || std::size_t(r->name_offset) >= s.block.size()) std::abort();
    (void)color_name(i).size();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  color_set_state() = ColorSetState{};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ColorSetReport report = read_color_set_text(text);
  if (report.alert == 294) return 0;
  check_names();
  color_set_state().layout.rows = color_set_state().layout.cols = 10;  // keep the swatches few
  const std::string written = write_color_set_text();
  if (read_color_set_text(written).alert == 294) std::abort();
  check_names();
  (void)append_color_set_text(text);
  check_names();
  color_set_state() = ColorSetState{};
  return 0;
}
