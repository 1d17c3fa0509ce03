#include "PortfolioContent.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "materials/portfolios/FloatingItems.h"
#include "materials/patterns/NozzleState.h"
#include "picture/model/Cruiser.h"
#include "picture/model/Picture.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The top byte is the pixel's transparency: 0 opaque, 0xFF nothing.
constexpr std::uint32_t kClear = 0xFF000000;

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
  t = std::fmin(1, std::fmax(0, t));
  std::uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const double ca = double((a >> shift) & 0xFF), cb = double((b >> shift) & 0xFF);
    out |= std::uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

using Paint = std::function<std::uint32_t(int x, int y)>;

// A free-standing layer of height x width painted pixel by pixel.
layer* Painted(short height, short width, const Paint& paint) {
  layer* l = make_picture_scrap(height, width, kClear);
  if (!l) return nullptr;
  std::vector<std::uint32_t> row(static_cast<std::size_t>(width));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) row[std::size_t(x)] = paint(x, y);
    l->plane(kColourPlane)->pb_put(y, 0, width, row.data());
  }
  l->bounds = Rect{0, 0, height, width};
  return l;
}

struct PatternSpec {
  const char* name;
  short type;  // 1 plain tiling, 2 rows shifted, 3 columns shifted
  short width, height;
  short offset;  // pixels along the shifted side
  Paint paint;
};

// Every motif is periodic in the tile's size; the shifted types repeat their tile with its offset,
// and a brick or a stem is whole in every tile, so the shift shows no seam.
std::vector<PatternSpec> Patterns() {
  return {
      {"Checker", 1, 32, 32, 0, [](int x, int y) { return ((x / 8 + y / 8) % 2) ? 0x2E4A6Bu : 0xE8E2D0u; }},
      {"Ripples", 1, 64, 64, 0,
       [](int x, int y) {
         const double v =
             std::sin(2 * kPi * x / 64) * std::cos(2 * kPi * 2 * y / 64) + std::cos(2 * kPi * (x + y) / 64);
         return Mix(0x10406Au, 0x9AD4E8u, (v + 2) / 4);
       }},
      {"Red Brick", 2, 48, 16, 24,
       [](int x, int y) {
         const bool mortar = y >= 14 || x >= 46;
         const double grain = 0.5 + 0.5 * std::sin(2 * kPi * 3 * x / 48) * std::sin(2 * kPi * y / 16);
         return mortar ? 0xCFC8B8u : Mix(0x8E2F1Eu, 0xB5533Cu, grain);
       }},
      {"Scales", 2, 32, 16, 16,
       [](int x, int y) {
         const double dx = x - 15.5, dy = y;
         const double r = std::sqrt(dx * dx + dy * dy) / 16;
         return r > 1 ? 0x2F6B4Fu : Mix(0x7FC29Bu, 0x2F6B4Fu, r);
       }},
      {"Tall Brick", 3, 16, 48, 24,
       [](int x, int y) {
         const bool mortar = x >= 14 || y >= 46;
         return mortar ? 0xD6D0C4u : Mix(0x6B5B4Bu, 0x9C8670u, 0.5 + 0.5 * std::sin(2 * kPi * 2 * y / 48));
       }},
      {"Bamboo", 3, 24, 40, 20,
       [](int x, int y) {
         const bool node = y < 3;
         const double round = std::sin(kPi * (x + 0.5) / 24);
         return node ? 0x5E6B2Au
                     : Mix(0x7D8F3Au, 0xD8E08Au, round * (0.8 + 0.2 * std::cos(2 * kPi * y / 40)));
       }},
  };
}

struct NozzleSpec {
  const char* name;
  std::uint16_t rank;
  std::uint16_t items[3];
  short columns, rows;
};

constexpr short kNozzleItem = 24;
constexpr NozzleSpec kNozzles[] = {
    {"Dots", 1, {4, 0, 0}, 4, 1},
    {"Leaves", 2, {3, 2, 0}, 3, 2},
    {"Pebbles", 3, {2, 2, 2}, 2, 4},
};

// Item `index` of a nozzle: a disc whose size grows and whose hue turns with the index.
std::uint32_t NozzleItemPixel(int index, int count, int x, int y) {
  const double r = 5 + 6.0 * index / std::max(1, count - 1);
  const double dx = x - 11.5, dy = y - 11.5;
  const double d = std::sqrt(dx * dx + dy * dy);
  if (d > r) return kClear;
  return Mix(Mix(0xC0392Bu, 0x2980B9u, double(index) / std::max(1, count - 1)), 0xFFFFFFu, 0.4 * (1 - d / r));
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "materialgen: %s\n", what.c_str());
  return 1;
}

portfolio_port* NewPort(const std::string& path, std::uint32_t type) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  if (!create_port_file(path, type)) return nullptr;
  return open_port_file(path);
}

bool Store(portfolio_port* port, cruiser* item, const char* name) {
  attr_pointer at;
  const bool stored = item && save_floating_item(port, item, name, true, 0, 0, at);
  if (item) dispose_cruiser(item);
  return stored;
}

}  // namespace

int WritePatternLibrary(const std::string& path) {
  portfolio_port* port = NewPort(path, kPortPatternLibrary);
  if (!port) return Fail("cannot make " + path);
  // The walk of a library gives its items latest first: the last stored is listed first.
  const std::vector<PatternSpec> patterns = Patterns();
  for (auto it = patterns.rbegin(); it != patterns.rend(); ++it) {
    const PatternSpec& p = *it;
    layer* l = Painted(p.height, p.width, p.paint);
    if (l) {
      l->wrap_enabled = 1;
      l->wrap_mode = p.type;
      l->wrap_shift = p.offset;
    }
    if (!Store(port, l, p.name)) {
      close_port_file(port);
      return Fail(std::string("cannot store the pattern ") + p.name);
    }
  }
  close_port_file(port);
  return 0;
}

int WriteNozzleLibrary(const std::string& path) {
  portfolio_port* port = NewPort(path, kPortNozzleLibrary);
  if (!port) return Fail("cannot make " + path);
  const NozzleState kept = nozzle_state;
  for (auto it = std::rbegin(kNozzles); it != std::rend(kNozzles); ++it) {
    const NozzleSpec& n = *it;
    const int count = n.columns * n.rows;
    layer* l = Painted(short(n.rows * kNozzleItem), short(n.columns * kNozzleItem), [&](int x, int y) {
      const int index = (y / kNozzleItem) * n.columns + x / kNozzleItem;
      return NozzleItemPixel(index, count, x % kNozzleItem, y % kNozzleItem);
    });
    // The item keeps the nozzle description it is stored with.
    nozzle_state.item_width = kNozzleItem;
    nozzle_state.item_height = kNozzleItem;
    nozzle_state.index_rank = n.rank;
    for (int i = 0; i < 3; ++i) nozzle_state.rank_items[i] = n.items[i];
    nozzle_state.cols = n.columns;
    nozzle_state.rows = n.rows;
    nozzle_state.grid = false;
    if (!Store(port, l, n.name)) {
      nozzle_state = kept;
      close_port_file(port);
      return Fail(std::string("cannot store the nozzle ") + n.name);
    }
  }
  nozzle_state = kept;
  close_port_file(port);
  return 0;
}

int WriteImagePortfolio(const std::string& path) {
  portfolio_port* port = NewPort(path, kPortImagePortfolio);
  if (!port) return Fail("cannot make " + path);
  // A sun with rays, and a tree of two layers: its trunk and its crown.
  layer* sun = Painted(64, 64, [](int x, int y) {
    const double dx = x - 31.5, dy = y - 31.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d < 18) return Mix(0xFFD23Fu, 0xF39C12u, d / 18);
    const double ray = std::cos(12 * std::atan2(dy, dx));
    return d < 31 && ray > 0.6 ? 0xF7B731u : kClear;
  });
  cruiser_group* tree = make_empty_cruiser_group();
  layer* trunk = Painted(40, 12, [](int x, int) { return Mix(0x5D4037u, 0x8D6E63u, x / 11.0); });
  layer* crown = Painted(48, 56, [](int x, int y) {
    const double dx = (x - 27.5) / 28, dy = (y - 23.5) / 24;
    const double d = dx * dx + dy * dy;
    return d > 1 ? kClear : Mix(0x1E8449u, 0x58D68Du, 1 - d);
  });
  bool ok = sun && tree && trunk && crown;
  if (ok) {
    // Layers of a document show at full opacity; a scrap layer starts at none, which left the
    // tree's trunk and crown invisible in its thumbnail and wherever it was placed.
    for (layer* l : {sun, trunk, crown}) l->opacity = 65535;
    trunk->bounds = Rect{40, 22, 80, 34};
    trunk->origin_v = 40;
    trunk->origin_h = 22;
    insqueue(tree->members.prev, trunk);
    insqueue(tree->members.prev, crown);
    tree->bounds = Rect{0, 0, 80, 56};
    ok = Store(port, tree, "Tree") && Store(port, sun, "Sun");
  } else {
    for (cruiser* c : std::initializer_list<cruiser*>{sun, tree, trunk, crown})
      if (c) dispose_cruiser(c);
  }
  close_port_file(port);
  return ok ? 0 : Fail("cannot store the image portfolio's items");
}
