// Text layer records from outside bytes: a record is read whole or refused, never read past its
// end, and what was read packs and reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <sanitizer/lsan_interface.h>

#include "kvcore/fonts/KVFontList.h"
#include "raster/MemoryHelpers.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"
#include "text_outline/FontList.h"
#include "text_outline/OutlineState.h"

namespace {

bool Setup() {
  // Fontconfig loses a block of its configuration as it starts; the font list keeps the rest for
  // good. Neither is a leak of an input.
  __lsan::ScopedDisabler once;
  std::atexit(FcFini);
  the_scan_converter = CScanConverter::Create();
  the_font_list = new CFontList(TFontList::GetFontList(), the_scan_converter);
  the_font_list->AddAllOutlineFonts();
  install_text_renderer_hooks();
  text_renderer_hooks().draw_bounds = nullptr;
  return true;
}

bool ready = false;

}  // namespace

// Before the first input, so that what the font list and fontconfig keep for good is not counted
// against it as a leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ready = Setup();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ready || size > (1u << 16)) return 0;
  char** h = FullNewHandle(long(size));
  if (!h) return 0;
  if (size) std::memcpy(*h, data, size);
  const int32_t at[2] = {0, 0};
  text_cruiser* t = new_text(at, nullptr, nullptr);
  if (t && text_object(t)->UnpackData(h, false)) {
    char** again = text_object(t)->PackData();
    text_cruiser* u = new_text(at, nullptr, nullptr);
    if (again && u && !text_object(u)->UnpackData(again, false)) __builtin_trap();
    FullDisposeHandle(again);
    delete u;
  }
  delete t;
  FullDisposeHandle(h);
  return 0;
}
