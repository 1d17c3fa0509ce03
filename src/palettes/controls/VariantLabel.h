// The two-line label of the current brush: the brush's name above the variant's, split by a line.
#pragma once

#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

class CVariantLabel {
 public:
  CVariantLabel() = default;
  CVariantLabel(const Rect& bounds, platform::Window* window) : bounds_(bounds), window_(window) {}
  // The one shared label, made empty on first use.
  static CVariantLabel& getInstance();

  // Copy a length-prefixed name; null changes nothing.
  void SetBrushDisplayName(const unsigned char* name);
  void SetVariantDisplayName(const unsigned char* name);
  const unsigned char* BrushDisplayName() const { return brush_; }
  const unsigned char* VariantDisplayName() const { return variant_; }

  // Erases `r` when asked, then draws the brush name in its upper half and the variant name below
  // the one-pixel line across its middle, left-justified in black in the label font.
  void OnDraw(platform::Window* window, const Rect& r, bool erase);

 private:
  Rect bounds_{};
  platform::Window* window_ = nullptr;
  unsigned char brush_[256] = {};
  unsigned char variant_[256] = {};
};

}  // namespace palettes

using palettes::CVariantLabel;
