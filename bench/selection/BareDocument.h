// The selection benchmarks' document: a canvas of one colour plane and nothing else, so that the
// selection engine's own work is what is timed.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "picture/model/Canvas.h"
#include "raster/RIP.h"

inline canvas* MakeBareDocument(short rows, short width, std::uint32_t fill) {
  if (!RIP_init()) std::abort();
  canvas* doc = new canvas;
  doc->is_document = true;
  doc->height = rows;
  doc->width = width;
  doc->bounds = {0, 0, rows, width};
  if (!make_picture_plane(doc, kColourPlane, fill, kTileDataColour)) std::abort();
  return doc;
}
