// Reading rows of the clone source as the destination sees them: offset reads beside the source,
// the three pattern kinds, and the mapped reads of two or more pairs, over real pictures.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CloneHost.h"
#include "brushengine/clone/CloneReads.h"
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

// Every source pixel says where it is: row in the second byte, column in the first.
uint32_t At(int row, int column) { return uint32_t(row) << 8 | uint32_t(column); }

void FillPositions(picture* p) {
  std::vector<uint32_t> row(size_t(p->width));
  for (int r = 0; r < p->height; ++r) {
    for (int c = 0; c < p->width; ++c) row[size_t(c)] = At(r, c);
    RIP_pb_put(p->plane(kColourPlane), r, 0, p->width, row.data());
  }
}

struct Document {
  Document(short height, short width, uint32_t paper) : doc(new canvas) {
    doc->is_document = true;
    doc->height = height;
    doc->width = width;
    doc->paper_color = paper;
    make_picture_plane(doc.get(), kColourPlane, 0, kTileDataColour);
    FillPositions(doc.get());
  }
  std::unique_ptr<canvas> doc;
};

struct Pattern {
  Pattern(short height, short width, short kind = 0, short shift = 0)
      : p(make_picture_scrap(height, width, 0)) {
    FillPositions(p);
    if (kind) {
      picture_wrap w;
      w.enabled = true;
      w.mode = kind;
      w.shift = shift;
      set_wrap(p, w);
    }
  }
  ~Pattern() {
    forget_wrap(p);
    dispose_picture_scrap(p);
  }
  layer* p;
};

int FloorMod(int a, int n) { return ((a % n) + n) % n; }
int FloorDiv(int a, int n) { return (a - FloorMod(a, n)) / n; }

struct ReadHost : CloneHost {
  ReadHost() {
    functions.pb_get_tmap_neighborhood = pb_get_tmap_neighborhood;
    functions.interpolate_neighborhood = interpolate_neighborhood;
    Install();
  }
};

using ReadFn = void (*)(short, short, short, uint32_t*);

TEST(CloneReads, OffsetReadsFillBesideTheSource) {
  struct Case {
    const char* name;
    ReadFn read;
    bool document;
    uint32_t outside;
  };
  constexpr uint32_t kPaper = 0x00F0E0D0;
  const Case cases[] = {
      {"document", clone_get, true, kPaper},
      {"plain picture", clone_get, false, 0xFFFFFFFF},
      {"luminance", clone_get_lum, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadHost host;
    Document doc(10, 20, kPaper);
    Pattern plain(10, 20);
    host.clone_source = c.document ? static_cast<picture*>(doc.doc.get()) : plain.p;
    host.SetPairs(1, {{0, 0, 5, 3}});  // destination (h, v) reads source (h - 5, v - 3)

    // Source row 2 from column -3: three pixels left of it, the row, seven pixels right of it.
    std::vector<uint32_t> out(30, 0x12345678);
    c.read(5, 2, 30, out.data());
    for (int i = 0; i < 30; ++i) {
      const int column = i - 3;
      EXPECT_EQ(out[size_t(i)], column < 0 || column >= 20 ? c.outside : At(2, column)) << "pixel " << i;
    }
    // Whole rows above and below the source.
    for (short row : {short(2), short(13)}) {
      std::fill(out.begin(), out.end(), 0x12345678);
      c.read(row, 5, 30, out.data());
      EXPECT_EQ(out, std::vector<uint32_t>(30, c.outside)) << "row " << row;
    }
  }
}

TEST(CloneReads, NoSourceReadsNothing) {
  ReadHost host;
  host.SetPairs(1, {{0, 0, 5, 3}});
  std::vector<uint32_t> out(8, 0x12345678);
  for (ReadFn read : {clone_get, clone_get_composited, clone_get_lum}) read(0, 0, 8, out.data());
  EXPECT_EQ(out, std::vector<uint32_t>(8, 0x12345678));
}

// A rectangular pattern read over more than twice its width, from a negative column: every pixel
// is the pattern's pixel at the folded position.
TEST(CloneReads, PatternKindsWrapTheRow) {
  struct Case {
    short kind, shift;
  };
  constexpr int kHeight = 5, kWidth = 7;
  for (const Case& c : {Case{1, 0}, Case{2, 3}, Case{3, 2}}) {
    SCOPED_TRACE(::testing::Message() << "pattern kind " << c.kind);
    ReadHost host;
    Pattern pattern(kHeight, kWidth, c.kind, c.shift);
    host.clone_source = pattern.p;
    host.SetPairs(0, {});
    for (short row : {short(12), short(-4)}) {
      const short first = -3;
      std::vector<uint32_t> out(2 * kWidth + 5, 0);
      clone_get(row, first, short(out.size()), out.data());
      for (int i = 0; i < int(out.size()); ++i) {
        int x = first + i, y = row;
        if (c.kind == 2) x += FloorDiv(y, kHeight) * c.shift;  // each row of tiles shifted sideways
        if (c.kind == 3) y += FloorDiv(x, kWidth) * c.shift;   // each column of tiles shifted down
        EXPECT_EQ(out[size_t(i)], At(FloorMod(y, kHeight), FloorMod(x, kWidth)))
            << "row " << row << " pixel " << i;
      }
    }
  }
}

// A kind-1 pattern read over twice its width gives the same run twice.
TEST(CloneReads, RectangularPatternRepeatsExactly) {
  ReadHost host;
  Pattern pattern(4, 6, 1);
  host.clone_source = pattern.p;
  host.SetPairs(1, {{0, 0, 2, 1}});
  std::vector<uint32_t> out(12, 0);
  clone_get(3, 0, 12, out.data());
  EXPECT_EQ(std::vector<uint32_t>(out.begin(), out.begin() + 6),
            std::vector<uint32_t>(out.begin() + 6, out.end()));
  EXPECT_EQ(out[0], At(2, 4));
}

// Composited reads take the document's composite for the part inside it, and paper beside it.
std::vector<std::array<int, 3>> composited_runs;
void RecordComposited(canvas*, short row, short first, short count, uint32_t* out, bool) {
  composited_runs.push_back({row, first, count});
  std::fill(out, out + count, 0x00C0FFEE);
}

TEST(CloneReads, CompositedReadsTheDocumentsCompositeInsideIt) {
  ReadHost host;
  host.functions.pb_get_composited = RecordComposited;
  host.Install();
  composited_runs.clear();
  Document doc(10, 20, 0x00F0E0D0);
  host.clone_source = doc.doc.get();
  host.SetPairs(1, {{0, 0, 5, 3}});
  std::vector<uint32_t> out(30, 0);
  clone_get_composited(5, 2, 30, out.data());
  EXPECT_EQ(composited_runs, (std::vector<std::array<int, 3>>{{2, 0, 20}}));
  EXPECT_EQ(out[2], 0x00F0E0D0u);
  EXPECT_EQ(out[3], 0x00C0FFEEu);
  EXPECT_EQ(out[22], 0x00C0FFEEu);
  EXPECT_EQ(out[23], 0x00F0E0D0u);

  // A source that is not a document has no composite: its colour store is read.
  Pattern plain(10, 20);
  host.clone_source = plain.p;
  composited_runs.clear();
  clone_get_composited(5, 2, 30, out.data());
  EXPECT_TRUE(composited_runs.empty());
  EXPECT_EQ(out[3], At(2, 0));
}

// Two or more pairs: the row starts as the current document's paper and the mapped span goes over
// it, so pixels that map outside the source are paper outside the selection.
TEST(CloneReads, MappedReadsLayTheSpanOverPaper) {
  struct Case {
    const char* name;
    int type;
  };
  for (const Case& c : {Case{"affine", 6}, Case{"bilinear", 7}, Case{"perspective", 8}}) {
    SCOPED_TRACE(c.name);
    ReadHost host;
    Pattern source(10, 20);
    Document current(4, 4, 0x00F0E0D0);
    host.clone_source = source.p;
    // A shift of 5 columns left and 3 rows up.
    host.SetPairs(c.type, {{0, 0, 5, 3}, {20, 0, 25, 3}, {20, 10, 25, 13}, {0, 10, 5, 13}});
    if (c.type == 6) host.SetPairs(6, {{0, 0, 5, 3}, {20, 0, 25, 3}, {0, 10, 5, 13}});
    for (canvas* document : {current.doc.get(), static_cast<canvas*>(nullptr)}) {
      host.main_buffer = document;
      const uint32_t paper = document ? 0x00F0E0D0 : 0xFFFFFFFF;
      std::vector<uint32_t> out(12, 0);
      clone_get(5, 15, 12, out.data());  // source row 2, columns 10 to 21
      for (int i = 0; i < 9; ++i) EXPECT_EQ(out[size_t(i)], At(2, 10 + i)) << "pixel " << i;
      // The sampler keeps its pair of pixels inside the picture, so the last column's centre
      // blends in a trace of the column before it.
      EXPECT_NEAR(double(out[9]), double(At(2, 19)), 1);
      EXPECT_EQ(out[10], paper | 0xFF000000u);
      EXPECT_EQ(out[11], paper | 0xFF000000u);
    }
  }
}

// A pattern source is sampled at every pixel, negative positions too, wrapping around.
TEST(CloneReads, PatternSourceIsSampledAtNegativePositions) {
  ReadHost host;
  Pattern pattern(8, 8, 1);
  host.clone_source = pattern.p;
  host.SetPairs(6, {{0, 0, 20, 20}, {10, 0, 30, 20}, {0, 10, 20, 30}});  // a shift of 20 up and left
  std::vector<uint32_t> out(10, 0);
  get_affine_clone_span(0, 1, 10, out.data());  // source row -19, columns -20 to -11
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[size_t(i)], At(FloorMod(-19, 8), FloorMod(i - 20, 8))) << "pixel " << i;
}

}  // namespace
