// Paper items, gradient records and script tokens from outside: the first byte chooses which, the
// rest is the item. A paper item is loaded into the grain (at the paper scale the second byte
// gives) and read back; a gradient record that passes the checks becomes current, its table is
// built and every type of scan runs over a small area; with the first byte's high bit the rest is
// a stream of script tokens (paper and gradient changes and bodies among them), printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientTokens.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperTokens.h"
#include "materials/gradients/RampScan.h"
#include "raster/MemoryHelpers.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "transform/CubicTables.h"

namespace {

// Prints every token of the stream; printing reads a token whole without touching any file.
void PrintTokens(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    std::vector<script_handler> handlers;
    for (script_handler h : paper_script_handlers()) handlers.push_back(h);
    for (script_handler h : gradient_script_handlers()) handlers.push_back(h);
    script_output_file() = std::fopen("/dev/null", "w");
    return initialize_scripts(handlers);
  }();
  if (!registered) return;
  auto reader = open_memory_reader(std::span<const uint8_t>(data, size));
  token_header header;
  while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
    script_handler const handler = handler_for_token(header);
    if (!handler || !handler(kHandlerPrintText, reader.get(), &header, nullptr, false)) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static const bool tables = init_cubic_tables();
  (void)tables;
  const uint8_t choice = data[0];
  const uint8_t scale = data[1];
  data += 2;
  size -= 2;
  if (choice & 0x80) {
    PrintTokens(data, size);
    return 0;
  }
  if (choice & 1) {
    std::string why;
    if (!gradient_record_check(data, long(size), why)) return 0;
    set_current_gradient(std::vector<uint8_t>(data, data + size), "fuzz");
    test_update_ramp();
    std::vector<uint32_t> row(40);
    for (int16_t type = 0; type < 4; ++type) {
      gradient_state.ramp_type_index = type;
      set_ramp_fill_area(Rect{0, 0, 8, 40}, short(choice >> 2), 3);
      rectextents();
      for (short y = 0; y < 8; ++y) ramp_scan(row.data(), 0, y, 40);
    }
    return 0;
  }
  char** item = FullNewHandle(long(size));
  if (!item) return 0;
  if (size) std::memcpy(*item, data, size);
  materials_state = MaterialsState{};
  materials_state.paper_scale = 16384 + int32_t(scale) * 512;
  materials_state.grain_old_style = (choice & 2) != 0;
  if (load_paper_from_handle(item)) {
    std::vector<uint8_t> out(300);
    grain_get(-1, -1, 300, out.data());
  }
  FullDisposeHandle(item);
  materials_state = MaterialsState{};
  return 0;
}
