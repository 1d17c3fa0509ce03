// selectiongen <selections folder> <selection library>
// Writes the shipped selection library from the texts of the folder (each file one stored
// selection, read in name order), with their previews. A text: "name <name>", then "outline"
// or "hole" (of the outline before it) each followed by "x y" lines of the points, in pixels;
// "circle <cx> <cy> <r> <points>" gives the points of a circle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/ResourceStore.h"
#include "documents/byteorder/ResourceByteOrder.h"
#include "picture/records/Frisket.h"
#include "raster/HandleSize.h"
#include "raster/MemoryHelpers.h"
#include "selection_library/SelectionLibrary.h"
#include "selection/paths/FrisketGeometry.h"
#include "selection/paths/FrisketQueues.h"
#include "selection/paths/PackedFriskets.h"

namespace fs = std::filesystem;

namespace {

// Ids count up from here in name order, so a new text that sorts before others shifts the ids of
// those after it.
constexpr std::int16_t kFirstId = 128;

int Fail(const std::string& what) {
  std::fprintf(stderr, "selectiongen: %s\n", what.c_str());
  return 1;
}

// Points are in pixels and the closing point is not stored. A hole belongs to the nearest earlier
// outline that is not itself a hole.
struct Outline {
  std::vector<std::pair<double, double>> points;
  bool hole = false;
};

// Needs at least one point, because of the `i % n` below; ReadSelection refuses outlines of fewer
// than three.
frisket* MakeFrisket(const Outline& o) {
  auto* f = new frisket;
  const int n = int(o.points.size());
  f->npoints = std::int16_t(n);
  f->points = static_cast<std::int32_t*>(std::malloc(8 * std::size_t(n + 1)));
  // Runs one past the end so that the first point is repeated to close the shape, though npoints
  // leaves the repeat out. Coordinates become 16.16 fixed point: 1.5 pixels is stored as 98304.
  for (int i = 0; i <= n; ++i) {
    const auto& p = o.points[std::size_t(i % n)];
    f->points[2 * i] = std::int32_t(std::lround(p.first * 65536));
    f->points[2 * i + 1] = std::int32_t(std::lround(p.second * 65536));
  }
  return f;
}

// Points go to the outline opened last, so a point or circle before any outline is an error. The
// first entry is never a hole, which main relies on when it attaches holes.
bool ReadSelection(const fs::path& file, std::string& name, std::vector<Outline>& outlines,
                   std::string& error) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "name") {
      // Takes the rest of the line, so a name may contain spaces.
      std::getline(words >> std::ws, name);
    } else if (key == "outline" || key == "hole") {
      if (key == "hole" && outlines.empty()) return error = "a hole before any outline", false;
      outlines.push_back(Outline{{}, key == "hole"});
    } else if (key == "circle") {
      double cx = 0, cy = 0, r = 0;
      int count = 0;
      if (!(words >> cx >> cy >> r >> count) || count < 3 || outlines.empty())
        return error = "a bad circle: " + line, false;
      for (int i = 0; i < count; ++i) {
        // The end angle is left out, as it would repeat the first point: "circle 50 50 10 4" gives
        // (60,50), (50,60), (40,50), (50,40).
        const double a = 2 * 3.14159265358979323846 * i / count;
        outlines.back().points.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
      }
    } else {
      double x = 0, y = 0;
      // `words` has already consumed the first number as the key, so the line is read again from
      // its start.
      std::istringstream point(line);
      if (!(point >> x >> y) || outlines.empty()) return error = "a bad line: " + line, false;
      outlines.back().points.emplace_back(x, y);
    }
  }
  if (name.empty() || name.size() >= std::size_t(kSelectionNameLimit)) return error = "no usable name", false;
  for (const Outline& o : outlines)
    if (o.points.size() < 3) return error = "an outline of fewer than 3 points", false;
  return !outlines.empty() || (error = "no outline", false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Fail("usage: selectiongen <selections folder> <selection library>");
  InstallFlippers();
  std::vector<fs::path> texts;
  for (const fs::directory_entry& e : fs::directory_iterator(argv[1]))
    if (e.is_regular_file() && e.path().extension() == ".txt") texts.push_back(e.path());
  // Directory iteration has no specified order; sorting keeps the ids repeatable.
  std::sort(texts.begin(), texts.end());

  const fs::path out = argv[2];
  std::error_code ec;
  // A missing old library is no error here, so `ec` is not looked at.
  fs::remove(out, ec);
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  if (store.CreateFile(out.string()) != platform::kResOK) return Fail("cannot make " + out.string());
  const std::int16_t file = store.OpenFile(out.string(), platform::kResPermReadWrite);
  if (file == -1) return Fail("cannot open " + out.string());
  store.UseFile(file);
  std::int16_t id = kFirstId;
  for (const fs::path& text : texts) {
    std::string name, error;
    std::vector<Outline> outlines;
    if (!ReadSelection(text, name, outlines, error)) return Fail(text.string() + ": " + error);
    queue q;
    initqueue(&q);
    for (const Outline& o : outlines) {
      frisket* f = MakeFrisket(o);
      // Holes go into their outline's own queue and never into q, so q.prev is still the outline
      // they belong to, even after several holes.
      if (o.hole) insqueue(static_cast<frisket*>(q.prev)->holes.prev, f);
      else insqueue(q.prev, f);
    }
    // q is only the head of the ring, not a frisket, so the walk must stop before casting it.
    for (queue* e = q.next; e != &q; e = e->next) orient_frisket(static_cast<frisket*>(e), true);
    frisket_bounds_queue(&q, false);
    char** block = pack_frisket_queue(&q, 0, false);
    // Freed before the check so that a failed pack releases the friskets too.
    free_frisket_queue(&q);
    if (!block) return Fail(text.string() + ": cannot be packed");
    std::vector<std::uint8_t> data(std::size_t(GetHandleSize(block)));
    std::memcpy(data.data(), *block, data.size());
    FullDisposeHandle(block);
    // The selection and its preview share one id and name, which pairs them; the id advances only
    // once both are added.
    if (!store.Add(data, kStoredSelectionType, id, name) ||
        !store.Add(selection_preview_bytes(data), kSelectionPreviewType, id, name))
      return Fail(text.string() + ": cannot be added");
    ++id;
  }
  if (store.CloseFile(file) != platform::kResOK) return Fail("cannot write " + out.string());
  return 0;
}
