// The four sliders of the mosaic dialog's current page (items 2 to 5): the tile sizes, pressure
// and grout on the first page, their randomness on the second; each moves its setting directly.
#pragma once

#include <array>

#include "raster/RasterTypes.h"

namespace platform {
class Dialog;
}
struct slider;

class MosaicSliders {
 public:
  static constexpr int kFirstItem = 2, kCount = 4;

  explicit MosaicSliders(platform::Dialog& dialog) : dialog_(dialog) {}
  ~MosaicSliders() { dispose(); }
  MosaicSliders(MosaicSliders const&) = delete;
  MosaicSliders& operator=(MosaicSliders const&) = delete;

  // The sliders of the page kept in the dialog's state; false (none left) when one cannot be made.
  bool build();
  void dispose();
  // The settings shown again (a tile's were picked).
  void reload();
  // A press on `item`: the slider tracks it when the press lies in it.
  void track(int item, Point& press);

 private:
  static void moved();

  platform::Dialog& dialog_;
  std::array<long, kCount> values_{};
  std::array<slider*, kCount> sliders_{};
};
