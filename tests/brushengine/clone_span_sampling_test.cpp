// The transformed cloners read their source pixel by pixel through the neighbourhood reader, or many
// positions per host call (a list of positions, or a line of them for the affine map); all must give
// the same bits for every pixel, over random maps whose spans cross tile edges, the source's edges and
// the chunks a span is read in.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "CloneHost.h"
#include "brushengine/clone/CloneSpans.h"
#include "picture/model/PictureWrap.h"
#include "picture/model/Sampling.h"
#include "raster/RIP.h"

namespace {

class RasterEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ASSERT_TRUE(RIP_init()); }
};
[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new RasterEnvironment);

using SpanFn = void (*)(short, short, short, uint32_t*);

// A source of random pixels, all four bytes, so that every channel of the blend is exercised.
struct Source {
  Source(short height, short width, short wrap_kind, std::mt19937& rng)
      : p(make_picture_scrap(height, width, 0)) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int r = 0; r < height; ++r) {
      for (uint32_t& value : row) value = uint32_t(rng());
      RIP_pb_put(p->plane(kColourPlane), r, 0, width, row.data());
    }
    if (wrap_kind) {
      picture_wrap w;
      w.enabled = true;
      w.mode = wrap_kind;
      w.shift = 7;
      set_wrap(p, w);
    }
  }
  ~Source() {
    forget_wrap(p);
    dispose_picture_scrap(p);
  }
  layer* p;
};

enum class Reader { one_by_one, points, line };
constexpr Reader kFastReaders[] = {Reader::points, Reader::line};
const char* NameOf(Reader r) {
  return r == Reader::one_by_one ? "one by one" : r == Reader::points ? "points" : "line";
}

struct SamplingHost : CloneHost {
  explicit SamplingHost(Reader reader) {
    functions.pb_get_tmap_neighborhood = pb_get_tmap_neighborhood;
    functions.interpolate_neighborhood = interpolate_neighborhood;
    functions.pb_get_tmap_points = reader != Reader::one_by_one ? pb_get_tmap_points : nullptr;
    functions.pb_get_tmap_line = reader == Reader::line ? pb_get_tmap_line : nullptr;
    Install();
  }
};

// A random map of the clone type: destination points spread over a few hundred pixels, source
// points anywhere around and past the source, so that spans are turned, scaled, mirrored and run
// off the source's edges.
void SetRandomMap(CloneHost& host, int type, std::mt19937& rng) {
  std::uniform_real_distribution<double> dest(0, 400), source(-150, 650);
  const short pairs = clone_type_row(type)->pairs;
  std::vector<ClonePair> points;
  for (int i = 0; i < pairs; ++i) {
    // Destination points stay apart so the map is not degenerate.
    const double corner_x = (i == 1 || i == 2) ? 300 : 0, corner_y = i >= 2 ? 300 : 0;
    points.push_back({source(rng), source(rng), corner_x + dest(rng) / 8, corner_y + dest(rng) / 8});
  }
  if (pairs == 2) host.SetPairs(type, {points[0], points[1]});
  else if (pairs == 3) host.SetPairs(type, {points[0], points[1], points[2]});
  else host.SetPairs(type, {points[0], points[1], points[2], points[3]});
}

std::vector<uint32_t> RunSpan(Reader reader, int type, unsigned seed, picture* source, SpanFn span, short h,
                              short v, const std::vector<uint32_t>& before) {
  SamplingHost host(reader);
  std::mt19937 rng(seed);
  SetRandomMap(host, type, rng);
  host.clone_source = source;
  std::vector<uint32_t> out = before;
  span(h, v, short(out.size()), out.data());
  return out;
}

TEST(CloneSpanSampling, ManyAtOnceMatchesPixelByPixel) {
  struct Case {
    const char* name;
    short height, width, wrap_kind;
  };
  // Larger than a tile both ways; a pattern of each kind; one pixel wide and one high.
  const Case sources[] = {{"plain", 500, 520, 0},       {"plain, 1 wide", 300, 1, 0},
                          {"plain, 1 high", 1, 300, 0}, {"pattern 1", 260, 250, 1},
                          {"pattern 2", 260, 250, 2},   {"pattern 3", 260, 250, 3}};
  struct Kind {
    int type;
    SpanFn span;
  };
  const Kind kinds[] = {{2, get_affine_clone_span},
                        {6, get_affine_clone_span},
                        {7, get_bilinear_clone_span},
                        {8, get_perspective_clone_span}};
  std::mt19937 rng(2026);
  for (const Case& c : sources) {
    SCOPED_TRACE(c.name);
    Source source(c.height, c.width, c.wrap_kind, rng);
    for (const Kind& k : kinds) {
      for (int trial = 0; trial < 12; ++trial) {
        SCOPED_TRACE(::testing::Message() << "type " << k.type << ", trial " << trial);
        const unsigned seed = unsigned(rng());
        const short h = short(int(rng() % 400) - 50), v = short(int(rng() % 400) - 50);
        std::vector<uint32_t> before(1 + rng() % 700);  // up to past two chunks
        for (uint32_t& value : before) value = uint32_t(rng());
        const std::vector<uint32_t> one_by_one =
            RunSpan(Reader::one_by_one, k.type, seed, source.p, k.span, h, v, before);
        for (Reader reader : kFastReaders)
          ASSERT_EQ(RunSpan(reader, k.type, seed, source.p, k.span, h, v, before), one_by_one)
              << NameOf(reader);
        if (!c.wrap_kind) {
          EXPECT_NE(one_by_one, before);  // the map reads something
        }
      }
    }
  }
}

// Runs that stay inside the source and cross its tile columns and rows at every phase of the
// fraction: a small turn with a scale just over one.
TEST(CloneSpanSampling, ManyAtOnceMatchesAcrossTileEdges) {
  std::mt19937 rng(7);
  Source source(600, 600, 0, rng);
  for (short v : {0, 100, 238, 239, 240, 241, 479, 480, 599}) {
    for (double turn : {0.0, 0.004, -0.02}) {
      SCOPED_TRACE(::testing::Message() << "row " << v << ", turn " << turn);
      auto run = [&](Reader reader) {
        SamplingHost host(reader);
        host.SetPairs(2, {{0.3, 0.7, 0, 0}, {599.9 * std::cos(turn), 599.9 * std::sin(turn) + 0.7, 599, 0}});
        host.clone_source = source.p;
        std::vector<uint32_t> out(600, 0x01020304);
        get_affine_clone_span(0, v, 600, out.data());
        return out;
      };
      const std::vector<uint32_t> one_by_one = run(Reader::one_by_one);
      for (Reader reader : kFastReaders) EXPECT_EQ(run(reader), one_by_one) << NameOf(reader);
    }
  }
}

// A source without a colour plane gives no neighbourhood: pixels on it keep their value (before,
// pixel by pixel, they took a blend of whatever the stack held), and pixels off it are marked.
TEST(CloneSpanSampling, SourceWithoutColourKeepsThePixels) {
  for (Reader reader : {Reader::one_by_one, Reader::points, Reader::line}) {
    SCOPED_TRACE(NameOf(reader));
    SamplingHost host(reader);
    picture bare;
    bare.width = 10;
    bare.height = 10;
    host.clone_source = &bare;
    host.SetPairs(6, {{0, 0, 5, 0}, {10, 0, 15, 0}, {0, 10, 5, 10}});  // destination h reads h - 5
    std::vector<uint32_t> out(20, 0x00ABCDEF);
    get_affine_clone_span(0, 2, 20, out.data());
    for (size_t i = 0; i < out.size(); ++i)
      EXPECT_EQ(out[i], i >= 5 && i < 15 ? 0x00ABCDEFu : 0xFFABCDEFu) << "pixel " << i;
  }
}

}  // namespace
