// "KDW Art Material Suite": the current art materials as pixels for a rectangle (paper grain,
// gradation, pattern, weave, clone source and its luminance), the two colours, the weave lock,
// and the gradation rectangle.
#pragma once

#include <cstdint>

#include "raster/RasterTypes.h"

// A request: rows top .. bottom - 1 of columns left .. right - 1, packed into the buffer.
struct AM1Data {
  Rect rect;
  uint8_t* buffer;
};
struct AM4Data {
  Rect rect;
  uint32_t* buffer;
};

struct KDWArtMaterialSuite {
  int32_t (*kdwGetPaper)(AM1Data* request);
  int32_t (*kdwGetGrad)(AM4Data* request);
  int32_t (*kdwGetPattern)(AM4Data* request);
  int32_t (*kdwGetPatternSize)(short* height, short* width);
  int32_t (*kdwGetWeave)(AM4Data* request);
  int32_t (*kdwGetClone)(AM4Data* request);
  int32_t (*kdwGetCloneLum)(AM4Data* request);
  int32_t (*kdwGetCurrentColor)(unsigned long* out);
  int32_t (*kdwGetBackGroundColor)(unsigned long* out);
  int32_t (*kdwWeaveLock)(Rect* rect);
  int32_t (*kdwWeaveUnlock)();
  int32_t (*kdwGetSetGradRect)(Rect* new_rect, Rect* old_rect);
};
static_assert(sizeof(KDWArtMaterialSuite) == 12 * sizeof(void*));

// Where the materials come from; the defaults read the program's current ones. Tests put their
// own here.
struct ArtMaterialSources {
  void (*grain)(short row, short column, short count, uint8_t* out);
  void (*ramp)(uint32_t* out, short column, short row, short count);
  void (*clone)(short row, short column, short count, uint32_t* out);
  void (*clone_lum)(short row, short column, short count, uint32_t* out);
  short (*weave_start)(Rect const& rect);  // 1 started, 0 no weave
  void (*weave_get)(short row, short column, short count, uint32_t* out);
  void (*weave_end)();
};
ArtMaterialSources& art_material_sources();

// Whether a weave lock is held.
bool art_material_weave_locked();
int32_t kdwGetCurrentColor(unsigned long* out);

void* kdwArtMaterialInit();
