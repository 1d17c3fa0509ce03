// Draws the 30 x 30 icon of each shipped brush category, <category>.jpg in the library folder,
// the pen picture of the captured dab, <category>/<variant>.jpg beside its variant file, and,
// given the variant texts, the stroke preview of each variant the drawer's list shows,
// <category>/<variant>.nib: a wave in the category's paint, as thick as the variant's radius, as
// dark as its opacity, tapering at both ends when its radius follows the pressure.
//
//   brushicons <library folder> [<variant texts library folder>]
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "documents/jpeg/JpegFiles.h"

namespace {

constexpr int kSide = 30;

// How dark the paint is at (x, y), 0 (paper) to 1.
using Coverage = double (*)(double x, double y);

// 1 inside `radius` of the centre, fading to 0 over one pixel.
double disc(double x, double y, double cx, double cy, double radius) {
  return std::clamp(radius + 0.5 - std::hypot(x - cx, y - cy), 0.0, 1.0);
}

// A pencil line climbing from lower left to upper right, thickening towards its end.
double pencil_stroke(double x, double y) {
  const double t = std::clamp((x - 5) / 20, 0.0, 1.0);
  const double centre = 24 - 18 * t, half = 1 + 2 * t;
  return x < 4 || x > 26 ? 0 : std::clamp(half + 0.5 - std::abs(y - centre), 0.0, 1.0);
}

// The source (light) and its copy (dark), offset from each other.
double offset_discs(double x, double y) {
  return std::max(0.35 * disc(x, y, 10, 10, 6), disc(x, y, 19, 19, 6));
}

// Hairs hanging side by side, gathered into a rounded tip.
double hairs(double x, double y) {
  if (y < 4 || y > 26) return 0;
  const double narrowing = y < 18 ? 1 : 1 - (y - 18) / 10;
  const double offset = (x - 15) / narrowing;
  if (std::abs(offset) > 8) return 0;
  return 0.55 + 0.45 * std::cos(offset * 2.4);
}

// A pale wash pooled into a round blot, its edge darker where the pigment gathered.
double wash(double x, double y) {
  const double r = std::hypot(x - 15, y - 16);
  if (r > 11.5) return 0;
  return std::clamp(0.35 + 0.6 * std::exp(-(11 - r) * (11 - r) / 3.0), 0.0, 1.0) *
         std::clamp(12 - r, 0.0, 1.0);
}

// Two bands of colour pulled into each other along a stroke: the dark one dragged over the light.
double dragged(double x, double y) {
  const double edge = 15 + 5 * std::exp(-(y - 15) * (y - 15) / 30.0);
  if (y < 4 || y > 26) return 0;
  return x < edge ? 0.85 : 0.25;
}

// A thick diagonal stroke with ridges along it, as bristles leave in oil paint.
double ridges(double x, double y) {
  const double along = (x + y) / 2, across = (x - y) / 2;
  if (along < 6 || along > 26 || std::abs(across) > 6) return 0;
  return 0.7 + 0.3 * std::cos(across * 2.8);
}

// Two drops of thick ink run together, their edge sharp where the ink is deep enough.
double ink_drops(double x, double y) {
  const double a = (x - 11) * (x - 11) + (y - 12) * (y - 12), b = (x - 20) * (x - 20) + (y - 19) * (y - 19);
  const double field = 16 / (a + 1) + 12 / (b + 1);
  return std::clamp((field - 0.3) * 8, 0.0, 1.0);
}

// A spray of droplets, dense in the middle and thinning out to a soft edge.
double spray(double x, double y) {
  const double r = std::hypot(x - 15, y - 15);
  if (r > 12) return 0;
  const double speckle = 0.5 + 0.5 * std::sin(x * 2.9 + std::sin(y * 1.7) * 3) * std::sin(y * 3.1);
  return std::clamp(1.4 * (1 - r / 12) * (0.65 + 0.35 * speckle), 0.0, 1.0);
}

struct CategoryIcon {
  const char* category;
  Coverage coverage;
  uint32_t paint;  // 0x00RRGGBB
};

constexpr CategoryIcon kIcons[] = {
    {"Scrivelle", pencil_stroke, 0x303848}, {"Cloners", offset_discs, 0x20508C},
    {"Bristles", hairs, 0x7A4A1E},          {"Watercolour", wash, 0x1E5A6A},
    {"Liquid Ink", ink_drops, 0x141830},    {"Oils", ridges, 0x8A3A14},
    {"Blenders", dragged, 0x4A5A2E},        {"Airbrushes", spray, 0x1E3A5E},
};

uint32_t mix(uint32_t paint, double coverage) {
  uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const double channel = ((paint >> shift) & 0xFF) * coverage + 250 * (1 - coverage);
    out |= static_cast<uint32_t>(std::lround(channel)) << shift;
  }
  return out;
}

// The captured dab: a round blot of streaky paint (255 full paint, 0 none).
constexpr int kPenSide = 24;
constexpr char kCapturedCategory[] = "Scrivelle";
constexpr char kCapturedVariant[] = "Acrylic";

uint8_t captured_paint(double x, double y) {
  const double streaks = 0.7 + 0.3 * std::sin(x * 1.7 + std::sin(y * 0.9) * 2);
  return static_cast<uint8_t>(std::lround(255 * streaks * disc(x, y, kPenSide / 2.0, kPenSide / 2.0, 10)));
}

// The stroke preview: drawn at the top of a variant's row, above its name.
constexpr int kPreviewWidth = 180;
constexpr int kPreviewHeight = 18;

struct StrokeLook {
  double radius = 6.0;  // as the base variant has them
  double opacity = 1.0;
  bool tapers = false;
  bool soft = false;  // a profile fading from the centre out (Linear, Cusp) rather than a flat top
};

// The variant's own radius, opacity and radius animator; false when the text cannot be read.
bool read_look(std::filesystem::path const& text, StrokeLook& look) {
  std::ifstream in(text);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string name, value;
    if (!(words >> name >> value) || name[0] == '#') continue;
    if (name == "radius") look.radius = std::atof(value.c_str());
    if (name == "opacity") look.opacity = std::atof(value.c_str());
    if (name == "radius-animator") look.tapers = value != "None";
    if (name == "profile") look.soft = value == "Linear" || value == "Cusp";
  }
  return true;
}

// How dark the preview is at (x, y): the wave's coverage times the variant's strength.
double stroke_coverage(StrokeLook const& look, double x, double y) {
  const double margin = 6, t = (x - margin) / (kPreviewWidth - 2 * margin);
  if (t < 0 || t > 1) return 0;
  const double full = std::clamp(look.radius / 3, 1.0, 5.5);
  const double half = look.tapers ? std::max(0.5, full * std::sqrt(std::sin(t * 3.14159265358979))) : full;
  const double amplitude = kPreviewHeight / 2.0 - full - 1;
  const double centre = kPreviewHeight / 2.0 + amplitude * std::sin(t * 2 * 3.14159265358979);
  // Paint that only moves paint about (opacity 0) still shows, faintly.
  const double strength = 0.3 + 0.7 * std::clamp(look.opacity, 0.0, 1.0);
  const double distance = std::abs(y - centre);
  const double cover = look.soft ? std::clamp(1 - distance / (half + 1), 0.0, 1.0)
                                 : std::clamp(half + 0.5 - distance, 0.0, 1.0);
  return strength * cover;
}

// Writes the preview of every variant text of every category with an icon; false on the first
// text or picture that fails.
bool write_previews(std::string const& library, std::string const& texts) {
  namespace fs = std::filesystem;
  for (const CategoryIcon& icon : kIcons) {
    std::error_code ec;
    std::vector<fs::path> variants;
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(texts) / icon.category, ec))
      if (e.path().extension() == ".txt") variants.push_back(e.path());
    if (ec) continue;  // a category without texts
    for (fs::path const& text : variants) {
      StrokeLook look;
      if (!read_look(text, look)) {
        std::fprintf(stderr, "brushicons: cannot read %s\n", text.c_str());
        return false;
      }
      std::vector<uint32_t> pixels(kPreviewWidth * kPreviewHeight);
      for (int y = 0; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x)
          pixels[y * kPreviewWidth + x] = mix(icon.paint, stroke_coverage(look, x + 0.5, y + 0.5));
      const std::string path = library + "/" + icon.category + "/" + text.stem().string() + ".nib";
      if (jCompressPixMap(path, kPreviewWidth, kPreviewHeight, pixels.data()) != kJpegOK) {
        std::fprintf(stderr, "brushicons: cannot write %s\n", path.c_str());
        return false;
      }
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: brushicons <library folder> [<variant texts library folder>]\n");
    return 2;
  }
  for (const CategoryIcon& icon : kIcons) {
    std::vector<uint32_t> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        pixels[y * kSide + x] = mix(icon.paint, icon.coverage(x + 0.5, y + 0.5));
    const std::string path = std::string(argv[1]) + "/" + icon.category + ".jpg";
    if (jCompressPixMap(path, kSide, kSide, pixels.data()) != kJpegOK) {
      std::fprintf(stderr, "brushicons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  std::vector<uint8_t> values(kPenSide * kPenSide);
  for (int y = 0; y < kPenSide; ++y)
    for (int x = 0; x < kPenSide; ++x) values[y * kPenSide + x] = captured_paint(x + 0.5, y + 0.5);
  const std::string path = std::string(argv[1]) + "/" + kCapturedCategory + "/" + kCapturedVariant + ".jpg";
  if (jCompressByteMap(path, kPenSide, kPenSide, values.data()) != kJpegOK) {
    std::fprintf(stderr, "brushicons: cannot write %s\n", path.c_str());
    return 1;
  }
  if (argc == 3 && !write_previews(argv[1], argv[2])) return 1;
  return 0;
}
