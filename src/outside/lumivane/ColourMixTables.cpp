#include "outside/lumivane/ColourMixTables.h"

#include <algorithm>
#include <cmath>

namespace Lumivane {
namespace {

struct ColourMixTables {
  short absorption[kAbsorptionTableLength];
  unsigned char density[kDensityTableLength];

  ColourMixTables() {
    // K such that black, R = 1/256, absorbs exactly kMaxAbsorption.
    const double scale = kMaxAbsorption / std::log(256.0);
    for (int c = 0; c < kAbsorptionTableLength; ++c) {
      absorption[c] = static_cast<short>(std::lround(-scale * std::log((c + 1) / 256.0)));
    }
    // The density falls with x and is black from about kMaxAbsorption on: the nine tenths of
    // the table past that are filled without an exp each.
    int x = 0;
    for (; x < kDensityTableLength; ++x) {
      long v = std::lround(256.0 * std::exp(-x / scale) - 1.0);
      density[x] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
      if (v <= 0) break;
    }
    std::fill(density + x, density + kDensityTableLength, static_cast<unsigned char>(0));
  }
};

ColourMixTables& tables() {
  static ColourMixTables instance;
  return instance;
}

}  // namespace

short* getAbsorptionTable() { return tables().absorption; }

unsigned char* getDensityTable() { return tables().density; }

}  // namespace Lumivane
