// Fax-coded runs from outside bytes: white and black runs in turn until the bits run out or form
// no code.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "documents/tiff/CcittRuns.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<char const*>(data), size));
  CcittStreamBits bits(in);
  for (bool white = true; in || bits.bitsLeft; white = !white) {
    short const run = white ? get_white_run(bits) : get_black_run(bits);
    if (run < 0) __builtin_trap();
    if (run == 0 && !in) break;
  }
  return 0;
}
