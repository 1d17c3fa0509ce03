// Rectangle comparison for the picture tests, naming both rectangles when they differ.
#pragma once

#include <gtest/gtest.h>

#include "raster/RasterTypes.h"

inline ::testing::AssertionResult same_rect(Rect const& got, Rect const& want) {
  if (got.top == want.top && got.left == want.left && got.bottom == want.bottom && got.right == want.right)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "(" << got.top << ", " << got.left << ", " << got.bottom << ", " << got.right << ") instead of ("
         << want.top << ", " << want.left << ", " << want.bottom << ", " << want.right << ")";
}
