#include "outside/lumivane/ColourMixTables.h"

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
    for (int x = 0; x < kDensityTableLength; ++x) {
      long v = std::lround(256.0 * std::exp(-x / scale) - 1.0);
      density[x] = static_cast<unsigned char>(v < 0 ? 0 : (v > 255 ? 255 : v));
    }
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
