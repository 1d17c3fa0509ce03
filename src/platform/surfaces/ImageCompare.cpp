/*
 * Counts the pixels in which two images differ and, for a failed comparison with a reference PNG,
 * writes the evidence to disk. compareWithReference reads the reference, rules out an unreadable
 * one or one of another size, and only then has countDifferingPixels go through the pixels and
 * fill the difference image. A match returns early and writes nothing; every other outcome gathers
 * its message and image paths in the result.
 */
#include "platform/surfaces/ImageCompare.h"

#include "platform/surfaces/Pixel.h"
#include "platform/surfaces/Png.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// The largest difference among the four bytes, alpha included: 0xFF102030 against 0xFF122F30
// differs by 0, 2, 15 and 0, which gives 15.
int channelDistance(std::uint32_t p, std::uint32_t q) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
  return worst;
}

// A light grey of the pixel's brightness, so that the red marks stand out.
std::uint32_t faint(std::uint32_t p) {
  const std::uint32_t s = unpremultiply(p);
  // The weights 3, 6 and 1 add up to 10, and the factor alpha fades see-through pixels to 0. The
  // next line squeezes the result into 192 to 255, so even black stays a light grey.
  const std::uint32_t luma = (redOf(s) * 3 + greenOf(s) * 6 + blueOf(s)) / 10 * alphaOf(s) / 255;
  const std::uint32_t v = 192 + luma / 4;
  return packArgb(255, v, v, v);
}

}  // namespace

std::size_t countDifferingPixels(const Surface& a, const Surface& b, int tolerance, Surface* diff) {
  return countDifferingPixels(a, b, ImageCompareOptions{tolerance, {}, {}}, diff);
}

std::size_t countDifferingPixels(const Surface& a, const Surface& b, const ImageCompareOptions& options,
                                 Surface* diff) {
  // Goes through all the areas without stopping at the first hit, so the last one containing the
  // point decides, even if its tolerance is the stricter.
  auto toleranceAt = [&options](int x, int y) {
    int tolerance = options.tolerance;
    for (const ToleranceArea& t : options.areas)
      if (t.area.contains({x, y})) tolerance = t.tolerance;
    return tolerance;
  };
  if (diff) *diff = a.empty() ? Surface() : Surface(a.width(), a.height());
  // Pixels that only one of the images has differ too.
  const int commonWidth = std::min(a.width(), b.width()), commonHeight = std::min(a.height(), b.height());
  // Starts with the pixels outside the common part. For 4x3 against 5x2 that is 12 + 10 - 2 * 8 =
  // 6: four only in the first image and two only in the second.
  std::size_t count = static_cast<std::size_t>(a.width()) * a.height() +
                      static_cast<std::size_t>(b.width()) * b.height() -
                      2 * static_cast<std::size_t>(commonWidth) * commonHeight;
  for (int y = 0; y < a.height(); ++y) {
    const std::uint32_t* ra = a.row(y);
    const std::uint32_t* rb = y < commonHeight ? b.row(y) : nullptr;
    std::uint32_t* rd = diff ? diff->row(y) : nullptr;
    for (int x = 0; x < a.width(); ++x) {
      // Already in the starting count, so these are only painted red. Pixels that only `b` has do
      // not appear, as the difference image has the size of `a`.
      if (!rb || x >= commonWidth) {
        if (rd) rd[x] = 0xFFFF0000u;
        continue;
      }
      const bool differs = channelDistance(ra[x], rb[x]) > toleranceAt(x, y);
      count += differs;
      if (rd) rd[x] = differs ? 0xFFFF0000u : faint(ra[x]);
    }
  }
  if (diff) diff->markDirty();
  return count;
}

ImageCompareResult compareWithReference(const Surface& actual, const std::string& referencePng,
                                        const ImageCompareOptions& options) {
  ImageCompareResult result;
  std::string readError;
  const Surface reference = readPng(referencePng, readError);

  Surface diff;
  // With no usable reference or another size, the difference image stays empty and only the actual
  // image is written below.
  if (reference.empty()) {
    result.message = "no usable reference image: " + readError;
  } else if (reference.width() != actual.width() || reference.height() != actual.height()) {
    result.message = "size differs: actual " + std::to_string(actual.width()) + "x" +
                     std::to_string(actual.height()) + ", reference " + std::to_string(reference.width()) +
                     "x" + std::to_string(reference.height());
  } else {
    result.differingPixels = countDifferingPixels(actual, reference, options, &diff);
    if (result.differingPixels == 0) {
      result.same = true;
      return result;
    }
    result.message = std::to_string(result.differingPixels) + " pixels differ from " + referencePng +
                     " (tolerance " + std::to_string(options.tolerance) +
                     (options.areas.empty() ? "" : ", other tolerances in some areas") + ")";
  }

  namespace fs = std::filesystem;
  std::error_code ec;
  const char* tmp = std::getenv("TMPDIR");
  // TMPDIR counts only when it names an existing folder. The error code overloads keep file system
  // errors here from being thrown.
  const fs::path temporary = tmp && *tmp && fs::is_directory(tmp, ec) ? fs::path(tmp) : fs::path("/tmp");
  const fs::path dir =
      options.outputDir.empty() ? temporary / "jot-image-diffs" : fs::path(options.outputDir);
  fs::create_directories(dir, ec);
  // Both images are named after the reference: "menu.png" gives "menu-actual.png" and
  // "menu-diff.png". References with the same file name in different folders therefore share
  // output names.
  const std::string stem = fs::path(referencePng).stem().string();
  // Writes one image of the failure; returns its path, or empty when it could not be written.
  auto writeImage = [&](const Surface& image, const char* suffix, const char* label) {
    std::string path = (dir / (stem + suffix)).string(), writeError;
    if (!writePng(image, path, writeError)) {
      result.message += "; " + writeError;
      return std::string();
    }
    result.message += std::string("; ") + label + ": " + path;
    return path;
  };
  result.actualPath = writeImage(actual, "-actual.png", "actual image");
  if (!diff.empty()) result.diffPath = writeImage(diff, "-diff.png", "difference image");
  return result;
}

}  // namespace platform
