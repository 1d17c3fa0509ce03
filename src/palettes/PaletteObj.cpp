#include "palettes/PaletteObj.h"

namespace palettes {

palette_obj::~palette_obj() = default;

void palette_obj::GetString(unsigned char* out) const {
  if (out) out[0] = 0;
}

}  // namespace palettes
