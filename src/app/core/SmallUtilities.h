// Small services the rest of the program calls directly: length-prefixed strings to and from the
// standard ones, file names (kept as they are), the comparison of a name sort, the key monitor,
// the "poof" animation and angle conversions.
#pragma once

#include <string>

#include "app/core/CoreState.h"
#include "raster/RasterTypes.h"

std::string p2string(const unsigned char* text);
std::wstring p2wstring(const unsigned char* text);
// At most 255 characters are kept.
void w2pstrcpy(unsigned char* dest, const wchar_t* text);
void filename2mac(const unsigned char* name, unsigned char* out);
void mac2filename(const unsigned char* name, unsigned char* out);
void filename2mac(const std::string& name, unsigned char* out);

namespace StringEncoding {
// Text is UTF-8 here already: the string stays as it is.
bool toMacRoman(unsigned char* text, short capacity);
}  // namespace StringEncoding

// The names a name sort compares: length-prefixed names at byte offsets of one block.
inline std::string& pascal_gtr_name_array = core_state().pascal_gtr_name_array;
// The name at *a is greater: signed bytes over the common length, then the longer one.
bool pascal_gtr(short* a, short* b);

// Remembers the last two key bytes, so that the key handler can skip halves of double-byte
// characters. The keyboard script here has single-byte characters only.
class CKeyMonitor {
 public:
  static CKeyMonitor& instance();
  bool isSingle(unsigned char byte);

 private:
  unsigned char previous_ = 0;
  unsigned char current_ = 0;
};

// There is no animation picture here: nothing is played.
bool ShowPoof(Point where, float maxSize);

namespace Vonti::Tessary::Math {
float deg2rad(float degrees);
float rad2deg(float radians);
}  // namespace Vonti::Tessary::Math

void dbg_printf(const char* format, ...);
