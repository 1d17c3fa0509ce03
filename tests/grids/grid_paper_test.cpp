// The Grid Paper effect on a document: one undo step, the grid only behind what is painted, its
// token recorded, printed and played back, and grids that could not be drawn refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "docwindow/grids/GridPaper.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/records/GridDefinition.h"
#include "raster/RIP.h"
#include "scripting/StreamHelpers.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kHeight = 20, kWidth = 30;
constexpr uint32_t kLine = 0x00102030u, kPaper = 0x00F0F0F0u;

class GridPaper : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(8));
    script_handler const handlers[] = {proc_grid_paper};
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    recording = open_memory_writer(true);  // after the registries: they take the channels anew
    doc = make_picture(kHeight, kWidth, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    grid_def d;
    d.spacingX = d.spacingY = 10;
    d.thickness = 2;
    d.lineColor = kLine;
    d.paperColor = kPaper;
    grid_paper_definition = d;
  }
  void TearDown() override {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    canvas::main_buffer = nullptr;
    dispose_picture(doc);
    terminate_scripts();
    release_undo_vector();
  }
  uint32_t At(int x, int y) const { return doc->color_db->GetPixel(y, x); }
  void Put(int x, int y, uint32_t v) { doc->color_db->pb_put(y, x, 1, &v); }
  int Frames() const {
    int n = 0;
    for (queue* q = doc->undo_list.next; q != &doc->undo_list; q = q->next) ++n;
    return n;
  }
  // The text lines parsed into a token; empty when refused.
  Bytes Parse(std::string const& first, std::string const& second) {
    std::istringstream more(second + "\n");
    init_scriptin_stream(more);
    std::string line = first + "\r";
    char* cursor = line.data() + std::string("grid_paper").size();
    auto writer = open_memory_writer(false);
    bool const parsed = proc_grid_paper(kHandlerParseText, writer.get(), nullptr, &cursor, false);
    term_scriptin_stream();
    return parsed ? bytes_of(*writer) : Bytes{};
  }
  std::string Print(Bytes const& stream) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    script_output_file() = out;
    auto reader = open_memory_reader(stream);
    token_header header;
    EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_TRUE(proc_grid_paper(kHandlerPrintText, reader.get(), &header, nullptr, false));
    script_output_file() = nullptr;
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
  }
  bool Play(Bytes const& stream) {
    auto reader = open_memory_reader(stream);
    token_header header;
    if (session_get_bytes(reader.get(), &header, 8, kValueHeader) != kReadOk) return false;
    return proc_grid_paper(kHandlerPlayBack, reader.get(), &header, nullptr, false);
  }

  ScopedRestore<grid_def> paper{grid_paper_definition};
  SessionChannelPtr recording;
  canvas* doc = nullptr;
};

TEST_F(GridPaper, PaintsBehindWhatIsCoveredInOneUndoStepAndRecordsItsToken) {
  Put(0, 0, 0xFF123456u);  // fully covered: the grid lies behind it
  ASSERT_TRUE(do_grid_paper(nullptr));
  EXPECT_EQ(At(0, 0), 0xFF123456u);
  EXPECT_EQ(At(0, 5) & 0x00FFFFFFu, kLine);   // the vertical line at 0 covers columns -1 and 0
  EXPECT_EQ(At(5, 5) & 0x00FFFFFFu, kPaper);  // between the lines
  EXPECT_EQ(At(10, 5) & 0x00FFFFFFu, kLine);
  EXPECT_EQ(Frames(), 1);
  EXPECT_TRUE(doc->changed);
  Bytes const token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 46u);
  EXPECT_EQ(token[1], 74);
  undo(false);
  EXPECT_EQ(At(5, 5), 0x00FFFFFFu);
  EXPECT_EQ(At(10, 5), 0x00FFFFFFu);
  EXPECT_EQ(At(0, 0), 0xFF123456u);
}

TEST_F(GridPaper, TheTokenReadsBackAsTheTextItWasParsedFromAndPlaysTheSameGrid) {
  Bytes const token = Parse(
      "grid_paper kind 3 offset x 1.5 y 2.0 spacing x 8.0 y 6.0 thickness 1.0 units x 1 y 1 thickness 1 "
      "transparent",
      "grid_paper2 color red 16 green 32 blue 48 background_color red 240 green 240 blue 240");
  ASSERT_EQ(token.size(), 46u);
  EXPECT_EQ(Print(token),
            "grid_paper kind 3 offset x    1.500 y    2.000 spacing x    8.000 y    6.000 thickness    1.000 "
            "units x "
            "1 y 1 thickness 1 transparent\n"
            "grid_paper2 color red 16 green 32 blue 48 background_color red 240 green 240 blue 240\n");
  ASSERT_TRUE(Play(token));
  EXPECT_EQ(grid_paper_definition.kind, kGridHorizontal);
  EXPECT_EQ(grid_paper_definition.spacingY, 6.0f);
  EXPECT_EQ(grid_paper_definition.lineColor, kLine);
  EXPECT_EQ(grid_paper_definition.transparent, 1);
  EXPECT_EQ(Frames(), 1);
  // Transparent paper keeps the picture's own pixels between the lines.
  EXPECT_EQ(At(5, 4), 0x00FFFFFFu);
  EXPECT_EQ(At(5, 7) & 0x00FFFFFFu, kLine);  // the line at 8, one pixel from 7.5 floored
}

// The text form takes units from 0 (pixels) to 10, a value beyond brought into that range.
TEST_F(GridPaper, TheTextFormTakesUnitsFromPixelsOnAndClampsTheRest) {
  Bytes const token =
      Parse("grid_paper kind 1 offset x 0 y 0 spacing x 12 y 12 thickness 1 units x 0 y 11 thickness 0",
            "grid_paper2 color red 0 green 0 blue 0 background_color red 255 green 255 blue 255");
  ASSERT_EQ(token.size(), 46u);
  ASSERT_TRUE(Play(token));
  EXPECT_EQ(grid_paper_definition.unitsX, 0);
  EXPECT_EQ(grid_paper_definition.unitsY, 10);
  EXPECT_EQ(grid_paper_definition.unitsThickness, 0);
}

TEST_F(GridPaper, GridsWhoseLinesWouldBeCloserThanAPixelAreRefusedAndChangeNothing) {
  // The text form: a spacing of 0 is a parse error, not a loop that never ends.
  EXPECT_TRUE(Parse("grid_paper kind 1 offset x 0 y 0 spacing x 0 y 12 thickness 1 units x 1 y 1 thickness 1",
                    "grid_paper2 color red 0 green 0 blue 0 background_color red 255 green 255 blue 255")
                  .empty());
  // The binary form: a played token with spacing 0 stops the playback and paints nothing.
  Bytes token =
      Parse("grid_paper kind 1 offset x 0 y 0 spacing x 12 y 12 thickness 1 units x 1 y 1 thickness 1",
            "grid_paper2 color red 0 green 0 blue 0 background_color red 255 green 255 blue 255");
  ASSERT_EQ(token.size(), 46u);
  for (int i = 16; i < 24; ++i) token[size_t(i)] = 0;  // both spacings
  grid_def const before = grid_paper_definition;
  EXPECT_FALSE(Play(token));
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(grid_paper_definition.spacingX, before.spacingX);
  // The effect itself with such a grid asks nothing of the picture and leaves no undo step.
  grid_paper_definition.spacingX = 0.5f;
  EXPECT_FALSE(do_grid_paper(nullptr));
  EXPECT_EQ(Frames(), 0);
  EXPECT_EQ(At(0, 5), 0x00FFFFFFu);
  EXPECT_FALSE(doc->changed);
  // A missing continuation line or a bad colour fails the parse.
  EXPECT_TRUE(
      Parse("grid_paper kind 1 offset x 0 y 0 spacing x 12 y 12 thickness 1 units x 1 y 1 thickness 1",
            "grid_paper2 color red 0 green 0")
          .empty());
}

}  // namespace
