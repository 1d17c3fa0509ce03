#pragma once
// Comparing a surface (often the composed screen) with a reference PNG, for
// tests. When they differ the actual image and a difference image are written
// so that the failure can be looked at.

#include "base/Geometry.h"
#include "platform/surfaces/Surface.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A part of the image compared with a tolerance of its own (say, text whose anti-aliasing the
// installed font rasteriser decides), while the rest is held to the general one.
struct ToleranceArea {
  Rect area;
  int tolerance = 0;
};

struct ImageCompareOptions {
  // Largest difference allowed in any channel of a pixel (premultiplied values).
  int tolerance = 0;
  // Where the images of a failed comparison go; empty: "jot-image-diffs" in the
  // temporary folder ($TMPDIR, else /tmp), never the working folder, which may be a checkout.
  std::string outputDir;
  // Areas with tolerances of their own; where they overlap, the later one counts.
  std::vector<ToleranceArea> areas = {};
};

struct ImageCompareResult {
  bool same = false;
  std::size_t differingPixels = 0;
  std::string message;     // what differs and where the images were written
  std::string actualPath;  // empty when nothing was written
  std::string diffPath;
  explicit operator bool() const { return same; }
};

// Pixels of `a` and `b` that differ by more than `tolerance` in a channel;
// where the sizes differ, every pixel outside the common part counts too. When `diff` is given it receives an
// image of the difference: differing pixels red, the others a faint grey copy of `a`.
std::size_t countDifferingPixels(const Surface& a, const Surface& b, int tolerance, Surface* diff = nullptr);
// The same with the options' general tolerance and its areas.
std::size_t countDifferingPixels(const Surface& a, const Surface& b, const ImageCompareOptions& options,
                                 Surface* diff = nullptr);

ImageCompareResult compareWithReference(const Surface& actual, const std::string& referencePng,
                                        const ImageCompareOptions& options = {});

}  // namespace platform
