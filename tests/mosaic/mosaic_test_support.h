// Shared set-up of the mosaic tests: the raster engine once, small documents, outlines from point
// lists, and the alerts and error messages the mosaic shows, noted while a Noted is in scope.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mosaic/MosaicRecords.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/ScopedHook.h"
#include "scripting/ScriptingHooks.h"

namespace mosaictest {

class Noted {
 public:
  Noted();
  static inline std::vector<short> alerts;
  static inline std::vector<std::string> errors;

 private:
  ScopedHook<void (*)(short)> alert_;
  ScopedHook<void (*)(const char*)> error_;
};

// A document of height x width whose colour plane holds `fill`, grout `grout`; the current one.
canvas* make_document(short height, short width, uint32_t fill, uint32_t grout);
void dispose_document(canvas* doc);
uint32_t pixel(canvas* doc, int v, int h);

// Pixels to 16.16.
constexpr int32_t px(double v) { return int32_t(v * 65536.0); }
// An outline through the points (in pixels), closed, with its bounds.
tile_boundary* outline(std::vector<std::pair<double, double>> const& pts);
std::vector<std::pair<double, double>> points_of(tile_boundary const* b);
// A tile with that outline and colour, its outset the outline widened by `grout` pixels; appended
// to the document's list.
mosaic_tile* add_tile(canvas* doc, std::vector<std::pair<double, double>> const& pts, uint32_t colour,
                      double grout = 0);

}  // namespace mosaictest
