/*
 * Owns the two shared pixmaps from start-up to quit; a failed start keeps whichever was made, so
 * another picture_init call makes just the missing one.
 */
#include "picture/display/Pixmap.h"

#include <new>

#include "raster/RasterTypes.h"

PixelMap* tr_pixmap = nullptr;
PixelMap* redraw_pixmap = nullptr;

namespace {
PixelMap* new_pixmap(short height, short width) {
  auto* map = new (std::nothrow) PixelMap;
  if (!map) return nullptr;
  try {
    // The nothrow new covers only the struct; this allocation reports failure by throwing.
    map->pixels.resize(size_t(height) * size_t(width));  // zeros, none of them written
  } catch (std::bad_alloc const&) {
    delete map;
    return nullptr;
  }
  map->height = height;
  map->width = width;
  return map;
}
}  // namespace

bool picture_init() {
  if (!tr_pixmap) tr_pixmap = new_pixmap(kTileSide, kTileSide);
  if (tr_pixmap && !redraw_pixmap) redraw_pixmap = new_pixmap(0, 0);
  return tr_pixmap && redraw_pixmap;
}

void picture_term() {
  delete tr_pixmap;
  delete redraw_pixmap;
  tr_pixmap = redraw_pixmap = nullptr;
}
