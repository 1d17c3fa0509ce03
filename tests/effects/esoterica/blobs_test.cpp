// Blobs: stones pushing the picture outward, a disc of the current colour with smoothed edges, the
// same layout for the same seed, fills without their picture falling back to the colour, a stop
// that leaves everything as it was, and the token's three lengths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "ScopedRestore.h"
#include "raster/BrushState.h"
#include "effects/ListedRows.h"
#include "effects/effect_document.h"
#include "effects/core/EffectsHooks.h"
#include "effects/esoterica/Blobs.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/marquee/MarqueeEdges.h"

namespace effecttest {
namespace {

constexpr uint32_t kStoneColour = 0x2040A0;

class BlobsTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    pBSR->cur_color = kStoneColour;  // the brush's colour is the current colour
  }
  void TearDown() override {
    cleanup_edges(doc);
    EffectDocument::TearDown();
  }
  void Settings(short count, float minimum, float maximum, short sub, short fill, std::int32_t seed) {
    blob_settings() = BlobSettings{count, minimum, maximum, sub, fill, seed};
  }
  // The colours of the pixels, without their top bytes.
  std::set<uint32_t> Colours() const {
    std::set<uint32_t> out;
    for (uint32_t p : All()) out.insert(p & 0xFFFFFF);
    return out;
  }
  ScopedRestore<uint32_t> colour{pBSR->cur_color};
  ScopedRestore<BlobSettings> settings{blob_settings()};
};

TEST(BlobsSolver, APointOutsideIsPulledTowardsEachStoneItPasses) {
  // One stone at (50, 50) of radius 10: (70, 50) lies 20 away, so it shows the picture at
  // 50 + 20 × (400 − 100) / 400 = 65.
  const blob one{50, 50, 0.05f, 100, 0};
  std::uint16_t stone = 0;
  std::int32_t x = 0, y = 0;
  solve_point(&one, 1, 0, 0, 70, 50, &stone, &x, &y);
  EXPECT_EQ(stone, kNoStone);
  EXPECT_EQ(x, 65 * 65536);
  EXPECT_EQ(y, 50 * 65536);
  // Inside, with a source picture of 64 × 32: the stone's bounding square maps onto the source.
  solve_point(&one, 1, 64 * 65536.0f, 32 * 65536.0f, 55, 45, &stone, &x, &y);
  EXPECT_EQ(stone, 0);
  EXPECT_NEAR(x, (5 * 0.05 + 0.5) * 64 * 65536, 1);
  EXPECT_NEAR(y, (-5 * 0.05 + 0.5) * 32 * 65536, 1);
}

TEST_F(BlobsTest, OneStoneIsADiscOfTheCurrentColourWithSmoothedEdges) {
  struct Case {
    short sub_samples;
    bool smooth;
  } const cases[] = {{4, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_samples);
    Paint();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, 0xFFFFFF);
    Settings(1, 30, 30, c.sub_samples, kBlobFillColour, 77);
    do_blobs(nullptr);
    const std::set<uint32_t> colours = Colours();
    EXPECT_TRUE(colours.count(kStoneColour)) << "the stone inside";
    EXPECT_TRUE(colours.count(0xFFFFFF)) << "the white around it";
    EXPECT_EQ(colours.size() > 2, c.smooth) << "mixed colours only where edges are sub-sampled";
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, 60);
    undo(false);
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(BlobsTest, TheSameSeedGivesTheSameLayout) {
  Paint();
  const std::vector<uint32_t> before = All();
  Settings(12, 6, 20, 2, kBlobFillColour, 4242);
  do_blobs(nullptr);
  const std::vector<uint32_t> first = All();
  EXPECT_NE(first, before);
  undo(false);
  EXPECT_EQ(All(), before);
  do_blobs(nullptr);
  EXPECT_EQ(All(), first);
  for (size_t i = 0; i < first.size(); ++i) ASSERT_EQ(first[i] >> 24, before[i] >> 24) << "top bytes stay";
}

TEST_F(BlobsTest, AFillWithoutItsPictureBecomesTheColourForLaterRunsToo) {
  for (short fill : {kBlobFillClipboard, kBlobFillCloneSource}) {
    SCOPED_TRACE(fill);
    Paint();
    Settings(1, 30, 30, 1, fill, 9);
    do_blobs(nullptr);
    EXPECT_EQ(blob_settings().fill, kBlobFillColour);
    EXPECT_TRUE(Colours().count(kStoneColour));
  }
}

// The clone source shrunk into one stone: its top half red and its bottom half blue land in the
// stone's top and bottom.
TEST_F(BlobsTest, APictureFillMapsTheWholeSourceOntoTheStone) {
  picture* source = make_picture(20, 30, TKVStringUTF8(), 0x00FF0000, false);
  ASSERT_NE(source, nullptr);
  for (int y = 10; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      const uint32_t blue = 0x000000FF;
      source->color_db->pb_put(y, x, 1, &blue);
    }
  static picture* given = nullptr;
  given = source;
  ScopedRestore<EffectsHooks> hooks{effects_hooks()};
  effects_hooks().clone_source_picture = [] { return given; };
  Paint();
  Settings(1, 36, 36, 1, kBlobFillCloneSource, 31);
  do_blobs(nullptr);
  EXPECT_EQ(blob_settings().fill, kBlobFillCloneSource);
  // The stone's column through its centre: red above the middle, blue below.
  int reds = 0, blues = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const uint32_t c = At(x, y) & 0xFFFFFF;
      reds += c == 0xFF0000;
      blues += c == 0x0000FF;
    }
  EXPECT_GT(reds, 50);
  EXPECT_GT(blues, 50);
  delete source;
}

TEST_F(BlobsTest, AStoppedRunLeavesTheDocumentTheUndoListAndTheScriptAsTheyWere) {
  Paint();
  const std::vector<uint32_t> before = All();
  Settings(5, 10, 20, 2, kBlobFillColour, 5);
  log.stopAfter = 3;
  do_blobs(nullptr);
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

// What a token's text prints as, from its bytes.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_blobs(kHandlerPrintText, reader.get(), &header, nullptr, false));
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

TEST_F(BlobsTest, TheTokenReadsItsThreeLengthsAndRecordsTheWholeForm) {
  script_handler const handlers[] = {proc_blobs};
  ASSERT_TRUE(initialize_scripts(handlers));
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("blobs"))];
  struct Case {
    const char* line;
    std::uint32_t length;
    const char* printed;
  } const cases[] = {
      {" n 3 min_size 5 max_size 9 subsample 2\r", 22,
       "blobs n 3 min_size    5.00000 max_size    9.00000 subsample 2 method 1\n"},
      {" n 3 min_size 5 max_size 9 subsample 2 method 3\r", 22,
       "blobs n 3 min_size    5.00000 max_size    9.00000 subsample 2 method 3\n"},
      {" n 40 min_size 0.01 max_size 2000 subsample 4 method 2 seed 99\r", 26,
       "blobs n 40 min_size    0.09990 max_size 1000.00000 subsample 4 method 2 seed 99\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const Bytes bytes = bytes_of(*writer);
    ASSERT_EQ(bytes.size(), c.length);
    EXPECT_EQ(bytes[7], c.length);
    EXPECT_EQ(Printed(bytes), c.printed);
  }
  // The oldest form: 20 bytes, neither fill nor seed; it prints with fill 1.
  Bytes oldest{0, 60, 0, 0, 0, 0, 0, 20, 0, 7};
  const float sizes[] = {12.5f, 14.0f};
  for (float f : sizes) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int shift : {24, 16, 8, 0}) oldest.push_back(std::uint8_t(bits >> shift));
  }
  oldest.insert(oldest.end(), {0, 2});
  EXPECT_EQ(Printed(oldest), "blobs n 7 min_size   12.50000 max_size   14.00000 subsample 2 method 1\n");

  // Played back without a seed: a fresh one, and the run recorded whole (26 bytes) with it.
  Paint();
  recording = open_memory_writer(true);
  auto reader = open_memory_reader(oldest);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_blobs(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  const Bytes recorded = bytes_of(*recording);
  ASSERT_EQ(recorded.size(), 26u);
  EXPECT_NE(blob_settings().seed, 0);
  EXPECT_EQ(blob_settings().fill, kBlobFillColour) << "no clipboard image: the colour";

  // Opened in the script list: the count, the two sizes, the sub-samples, then the fill and
  // the seed only where the token has them (labels read as their list and number here).
  struct Listing {
    const Bytes& token;
    std::vector<std::uint16_t> kinds;
  } const listings[] = {
      {oldest, {kSlShort, kSlFloat, kSlFloat, kSlShort}},
      {recorded, {kSlShort, kSlFloat, kSlFloat, kSlShort, kSlPopup, kSlLong}},
  };
  for (const Listing& l : listings) {
    bool readAll = false;
    const std::vector<ListedRow> rows = RowsOf(proc_blobs, l.token, &readAll);
    EXPECT_TRUE(readAll);
    ASSERT_EQ(rows.size(), l.kinds.size());
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].kind, l.kinds[i]) << i;
    EXPECT_EQ(rows[0].label, "~24_8~");
    EXPECT_EQ(rows[3].offset, 18);
  }

  // Lines that stop short, or a seed without a method, write nothing.
  for (const char* bad : {" n 3 min_size 5\r", " n 3 min_size 5 max_size 9 subsample 2 seed 4\r"}) {
    std::string b = bad;
    char* cursor = b.data();
    auto refused = open_memory_writer(false);
    EXPECT_FALSE(e.handler(kHandlerParseText, refused.get(), nullptr, &cursor, false)) << bad;
    EXPECT_TRUE(bytes_of(*refused).empty()) << bad;
  }
  terminate_scripts();
}

}  // namespace
}  // namespace effecttest
