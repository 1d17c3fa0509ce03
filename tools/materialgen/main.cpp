// materialgen <papers folder> <paper library> <gradients folder> <gradient library>
//             <pattern library> <nozzle library> <image portfolio> <weaves folder> <weave library>
// Writes the shipped paper and gradient libraries from the texts of the two folders (each file
// one paper or one gradient, read in name order), with their icons, and the shipped portfolio
// libraries of patterns, nozzles and floating items, and the shipped weaves.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PaperSynth.h"
#include "PortfolioContent.h"
#include "WeaveContent.h"
#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "materials/gradients/Gradient.h"
#include "materials/gradients/GradientLibrary.h"
#include "materials/papers/PaperItem.h"
#include "materials/papers/PaperLibrary.h"
#include "picture/model/Compositor.h"
#include "raster/RIP.h"

namespace fs = std::filesystem;

namespace {

// Sorted because directory order is unspecified; the callers number their items in this order.
std::vector<fs::path> TextsIn(const fs::path& folder) {
  std::vector<fs::path> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && e.path().extension() == ".txt") texts.push_back(e.path());
  std::sort(texts.begin(), texts.end());
  return texts;
}

// A file that cannot be opened comes back as empty text, which both recipe readers then refuse for
// having no name.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "materialgen: %s\n", what.c_str());
  return 1;
}

// A new, empty library at `path`, open and current.
std::int16_t NewLibrary(const fs::path& path) {
  std::error_code ec;
  // An older library is removed first so that the new one starts empty. The error code is ignored,
  // since on a first run there is nothing to remove.
  fs::remove(path, ec);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (store.CreateFile(path.string()) != platform::kResOK) return -1;
  return store.OpenFile(path.string(), platform::kResPermReadWrite);
}

// "name", "type", "order", "angle" (degrees), then "point <position 0..1> <RRGGBB> [hsv|hsv-falling|smooth]".
bool ReadGradient(const std::string& text, std::string& name, GradientRecord& r, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  r.kind = kGradientPoints;
  r.spirality = 65536;
  while (std::getline(lines, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string key;
    in >> key;
    bool ok = true;
    if (key == "name") {
      std::getline(in >> std::ws, name);
      ok = !name.empty() && name.size() < size_t(kGradientNameLimit);
    } else if (key == "type") {
      ok = bool(in >> r.type) && r.type >= 0 && r.type <= 3;
    } else if (key == "order") {
      ok = bool(in >> r.order) && r.order >= 0 && r.order <= 5;
    } else if (key == "angle") {
      double degrees = 0;
      ok = bool(in >> degrees);
      // Degrees become radians in fixed point with 16 fraction bits: 90 degrees is 1.5708 radians,
      // stored as 102944.
      r.angle = int32_t(std::lround(degrees * 3.14159265358979323846 / 180 * 65536));
    } else if (key == "point") {
      double position = 0;
      std::string colour, how;
      // The colour's length is checked here, while the blending word after it is optional and read
      // separately, so its absence does not fail the line.
      ok = bool(in >> position >> colour) && position >= 0 && position <= 1 && colour.size() == 6;
      in >> how;
      GradientPoint p;
      // Positions use the same 16 fraction bits, so 0.5 is stored as 32768 and 1 as 65536.
      p.position = int32_t(std::lround(position * 65536));
      // When the line is already refused, "0" stands in for the colour, because stoul throws on an
      // empty string. The point added then does not matter, as the function returns false below.
      p.color = uint32_t(std::stoul(ok ? colour : "0", nullptr, 16));
      r.points.push_back(p);
      GradientTransition t;
      // With no word, or one not listed, the transition is straight and mixes in RGB. "smooth"
      // also mixes in RGB but drops the straight flag, and the two hsv words stay straight.
      t.flags = how == "smooth" ? 0 : kTransitionStraight;
      t.mix = how == "hsv" ? kMixHsvRising : how == "hsv-falling" ? kMixHsvFalling : kMixRgb;
      // Transitions lie between points, so three points have two of them. The word on a point's
      // line describes the stretch leading up to that point, and on the first point it has no
      // effect.
      if (r.points.size() > 1) r.transitions.push_back(t);
    } else {
      ok = false;
    }
    if (!ok) {
      error = line;
      return false;
    }
  }
  // The count is stored before the limits are checked; a record with too few or too many points is
  // refused as a whole rather than cut down.
  r.count = int16_t(r.points.size());
  if (name.empty() || r.points.size() < 2 || r.points.size() > size_t(kGradientMaxPoints)) {
    error = "a gradient needs a name and 2 to 24 points";
    return false;
  }
  return true;
}

int WritePapers(const fs::path& folder, const fs::path& library) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t file = NewLibrary(library);
  if (file == -1) return Fail("cannot make " + library.string());
  std::int16_t id = 128;
  for (const fs::path& text : TextsIn(folder)) {
    PaperRecipe recipe;
    std::string error;
    if (!read_paper_recipe(ReadAll(text), recipe, error)) return Fail(text.string() + ": " + error);
    const std::vector<uint8_t> grey = synthesize_paper(recipe);
    store.Add(make_paper_item(recipe.width, recipe.height, grey.data()), kPaperItemType, id++, recipe.name);
  }
  // build_paper_icons takes no arguments, so the library has to be made the selected paper file
  // first. This comes after the last paper is added and before the file is closed.
  SetGrainRsrcid(file);
  build_paper_icons();
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + library.string());
  return 0;
}

int WriteGradients(const fs::path& folder, const fs::path& library) {
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  const std::int16_t file = NewLibrary(library);
  if (file == -1) return Fail("cannot make " + library.string());
  std::int16_t id = 128;
  for (const fs::path& text : TextsIn(folder)) {
    std::string name, error;
    GradientRecord record;
    if (!ReadGradient(ReadAll(text), name, record, error)) return Fail(text.string() + ": " + error);
    store.Add(gradient_record_bytes(record), kGradientItemType, id++, name);
  }
  // As with the papers, the icon builder is given no file, so the library is set here while it is
  // still open and complete.
  gradient_library.file = file;
  build_ramp_icons();
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + library.string());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Nine paths and the program's own name make ten.
  if (argc != 10)
    return Fail(
        "usage: materialgen <papers> <paper library> <gradients> <gradient library> <pattern library> "
        "<nozzle library> <image portfolio> <weaves> <weave library>");
  InstallFlippers();
  // Each step returns 0 on success; the first other value ends the run as the exit code, and the
  // libraries after it are not written.
  if (int e = WritePapers(argv[1], argv[2])) return e;
  if (int e = WriteGradients(argv[3], argv[4])) return e;
  // The raster engine starts only now, because the portfolio libraries that follow paint their
  // items into layers. composite_init runs only when RIP_init has succeeded.
  if (!RIP_init() || !composite_init()) return Fail("the raster engine cannot start");
  if (int e = WritePatternLibrary(argv[5])) return e;
  if (int e = WriteNozzleLibrary(argv[6])) return e;
  if (int e = WriteImagePortfolio(argv[7])) return e;
  return write_weave_library(argv[8], argv[9]);
}
