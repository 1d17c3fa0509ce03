// Running a compiled Huemotive program over a picture, row by row: each row's channels become
// vectors of 4.12 values, the operations run on whole vectors, and the rows whose channels were
// assigned are written back.
#pragma once

#include <cstdint>
#include <functional>

#include "effects/huemotive/HuemotiveProgram.h"
#include "raster/RasterTypes.h"

class picture;

// A rectangle of a picture, bottom and right exclusive.
struct pic_slice {
  picture* pic = nullptr;
  short top = 0, left = 0, bottom = 0, right = 0;
  short height = 0, width = 0;
};
pic_slice make_slice(picture* pic, const Rect& r);

// Separations are not part of the program yet: a program loading one stops with this error.
constexpr short kErrorNoSeparations = 36;

// Where a run's written rows go instead of back into their pictures: a preview's cache.
struct HuemotiveRowSink {
  std::function<void(const picture* pic, int row, int left, int count, const uint32_t* pixels)> row;
};

// Runs `count` operations over every row of `source`; the destination (none: a program reading
// it stops with error 13) is read at the source row's offset and clipped to its own slice. False
// on an error, when memory is short (alert 11) or when the user stops it; rows done stay changed.
// With a `sink` the written rows go to it and the pictures stay as they are.
bool evaluate(const pic_slice* source, const pic_slice* destination, const channel_operation* code,
              short count, const HuemotiveRowSink* sink = nullptr);
