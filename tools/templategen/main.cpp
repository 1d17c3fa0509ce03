// templategen <templates folder> <output folder>
// Draws the shipped template images: each text of the folder (read in name order) describes one
// picture, written as a PNG of the same name into the output folder. A text is a list of lines:
//   size <width> <height>                         the picture's size (first)
//   fill <RRGGBB>                                 the whole picture
//   vgradient <RRGGBB> <RRGGBB> <top> <bottom>    rows top..bottom blended from the first colour
//   rect <left> <top> <right> <bottom> <RRGGBB>   a filled rectangle (right and bottom excluded)
//   frame <left> <top> <right> <bottom> <width> <RRGGBB>   its outline, `width` pixels inside it
//   grid <step> <RRGGBB>                          one-pixel lines every `step` pixels
//   disc <centre h> <centre v> <radius> <RRGGBB>  a filled circle
// Blank lines and lines starting with '#' are skipped.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"

namespace fs = std::filesystem;

namespace {

bool Colour(const std::string& text, std::uint32_t& argb) {
  if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  argb = 0xFF000000u | std::uint32_t(std::stoul(text, nullptr, 16));
  return true;
}

std::uint32_t Blend(std::uint32_t a, std::uint32_t b, double t) {
  std::uint32_t out = 0xFF000000u;
  for (int s = 0; s < 24; s += 8) {
    const double x = double((a >> s) & 0xFF) * (1 - t) + double((b >> s) & 0xFF) * t;
    out |= std::uint32_t(std::lround(x)) << s;
  }
  return out;
}

class Picture {
 public:
  Picture(int w, int h) : surface_(w, h) { surface_.fill(0xFFFFFFFFu); }
  void Rect(int l, int t, int r, int b, std::uint32_t c) {
    for (int y = std::max(t, 0); y < std::min(b, surface_.height()); ++y)
      for (int x = std::max(l, 0); x < std::min(r, surface_.width()); ++x) surface_.row(y)[x] = c;
  }
  platform::Surface& surface() { return surface_; }
  int width() const { return surface_.width(); }
  int height() const { return surface_.height(); }

 private:
  platform::Surface surface_;
};

// One line drawn; false with `error` saying why.
bool Draw(Picture& p, const std::string& key, std::istringstream& in, std::string& error) {
  std::string c1, c2;
  std::uint32_t a = 0, b = 0;
  if (key == "fill") {
    if (!(in >> c1) || !Colour(c1, a)) return error = "fill needs a colour", false;
    p.Rect(0, 0, p.width(), p.height(), a);
  } else if (key == "vgradient") {
    int top = 0, bottom = 0;
    if (!(in >> c1 >> c2 >> top >> bottom) || !Colour(c1, a) || !Colour(c2, b) || bottom <= top)
      return error = "vgradient needs two colours and top < bottom", false;
    for (int y = top; y < bottom; ++y)
      p.Rect(0, y, p.width(), y + 1, Blend(a, b, double(y - top) / (bottom - top)));
  } else if (key == "rect") {
    int l = 0, t = 0, r = 0, bt = 0;
    if (!(in >> l >> t >> r >> bt >> c1) || !Colour(c1, a))
      return error = "rect needs four numbers and a colour", false;
    p.Rect(l, t, r, bt, a);
  } else if (key == "frame") {
    int l = 0, t = 0, r = 0, bt = 0, w = 0;
    if (!(in >> l >> t >> r >> bt >> w >> c1) || !Colour(c1, a) || w <= 0)
      return error = "frame needs four numbers, a width and a colour", false;
    p.Rect(l, t, r, t + w, a);
    p.Rect(l, bt - w, r, bt, a);
    p.Rect(l, t, l + w, bt, a);
    p.Rect(r - w, t, r, bt, a);
  } else if (key == "grid") {
    int step = 0;
    if (!(in >> step >> c1) || !Colour(c1, a) || step <= 1)
      return error = "grid needs a step above 1 and a colour", false;
    for (int x = step; x < p.width(); x += step) p.Rect(x, 0, x + 1, p.height(), a);
    for (int y = step; y < p.height(); y += step) p.Rect(0, y, p.width(), y + 1, a);
  } else if (key == "disc") {
    int h = 0, v = 0, radius = 0;
    if (!(in >> h >> v >> radius >> c1) || !Colour(c1, a) || radius <= 0)
      return error = "disc needs a centre, a radius and a colour", false;
    for (int y = v - radius; y <= v + radius; ++y)
      for (int x = h - radius; x <= h + radius; ++x)
        if ((x - h) * (x - h) + (y - v) * (y - v) <= radius * radius) p.Rect(x, y, x + 1, y + 1, a);
  } else {
    return error = "unknown line \"" + key + "\"", false;
  }
  return true;
}

bool Make(const fs::path& text, const fs::path& png, std::string& error) {
  std::ifstream file(text);
  if (!file) return error = "cannot be read", false;
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(file, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  int w = 0, h = 0;
  std::string key;
  if (lines.empty() || !(std::istringstream(lines[0]) >> key >> w >> h) || key != "size" || w <= 0 ||
      h <= 0 || w > 4096 || h > 4096)
    return error = "the first line must be \"size <width> <height>\" (1 to 4096)", false;
  Picture p(w, h);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::istringstream in(lines[i]);
    in >> key;
    if (!Draw(p, key, in, error)) return error = "line " + std::to_string(i + 1) + ": " + error, false;
  }
  p.surface().markDirty();
  return platform::writePng(p.surface(), png.string(), error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: templategen <templates folder> <output folder>\n");
    return 2;
  }
  const fs::path folder = argv[1], out = argv[2];
  std::vector<fs::path> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ".txt") texts.push_back(e.path());
  std::sort(texts.begin(), texts.end());
  std::error_code ec;
  fs::create_directories(out, ec);
  for (const fs::path& text : texts) {
    std::string error;
    if (!Make(text, out / (text.stem().string() + ".png"), error)) {
      std::fprintf(stderr, "templategen: %s: %s\n", text.string().c_str(), error.c_str());
      return 1;
    }
  }
  return 0;
}
