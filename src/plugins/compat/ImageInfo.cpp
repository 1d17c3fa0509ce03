/*
 * Gives image descriptors their starting state: strategy slots that can be called without effect,
 * and 32-bit layouts for the document image and its strips.
 */
#include "plugins/compat/ImageInfo.h"

#include <algorithm>

namespace {

int32_t Nothing(sImageInfo*) { return 0; }
int32_t NothingWithError(sImageInfo*, int32_t) { return 0; }
int32_t NothingHandedOver(sImageInfo*, canvas*&) { return 0; }

}  // namespace

// The slots for before the plugin and for starting a new image are not touched here.
void clear_ImageInfo(sImageInfo* image) {
  image->lastCallBeforeStripLoop = Nothing;
  image->readOrWriteStrip = Nothing;
  image->firstCallAfterStripLoop = NothingWithError;
  image->handOverImage = NothingHandedOver;
  image->destructor = Nothing;
}

// Sets the layout only; sizes, data and resolution keep their values, while the strip version
// below resets the whole descriptor.
void Initialize_ImageInfo_For_AppImage(sImageInfo* image) {
  clear_ImageInfo(image);
  sEntireImageInfo& a = image->appImage;
  a.mode = 3;
  a.bitsPerPixel = 32;
  a.bitsPerSample = 8;
  a.samplesPerPixel = 4;
  a.colBytes = 4;
  a.planeBytes = 1;
  Set_colorCodes_To_Unity(a.planeMap);
}

void InitializeForAxiomImageStrip(sEntireImageInfo* strip) {
  *strip = sEntireImageInfo{};
  strip->mode = 3;
  strip->bitsPerPixel = 32;
  strip->samplesPerPixel = 4;
  strip->bitsPerSample = 8;
  strip->colBytes = 4;
  strip->planeBytes = 1;
  Set_colorCodes_To_ARGB(strip->planeMap);
}

void Set_colorCodes_To_ARGB(int16_t* map) {
  static constexpr int16_t kARGB[4] = {kPlaneAlpha, kPlaneRed, kPlaneGreen, kPlaneBlue};
  // Zeroes all 16 entries first, so those past the fourth never keep an older map's codes.
  std::fill_n(map, kMaxPlanes, int16_t(0));
  std::copy_n(kARGB, 4, map);
}

void Set_colorCodes_To_Unity(int16_t* map) {
  for (int i = 0; i < kMaxPlanes; ++i) map[i] = int16_t(i);
}

void Set_colorCodes_To_piPBvalues(int16_t* map, const int16_t* values) {
  std::copy_n(values, kMaxPlanes, map);
}
