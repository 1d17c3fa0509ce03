// Soften, Sharpen and High Pass through the Image Processor on a small document: the kernels'
// reach held inside the picture, a radius of 0, the Gaussian channels that Sharpen leaves alone,
// the circular Sharpen that ignores them, a preview that leaves the target (and shows an edited
// mask grey), buffers that cannot be had, and the 30-byte token printed, parsed and played back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ScopedRestore.h"
#include "effect_document.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/ImageProcessor.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace effecttest {
namespace {

using namespace effects;

// Calls the effect's functions directly, with no dialog: tests fill the global settings through
// Settle, run do_image_processor or image_processor_rect, and compare the document with a copy
// taken earlier.
class ImageProcessorTest : public EffectDocument {
 protected:
  void SetUp() override {
    EffectDocument::SetUp();
    image_processor_settings() = ImageProcessorSettings{};
    effects_hooks().preserve_transparency = [] { return false; };
    // A checkerboard of 4-pixel squares in two colours.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) Put(x, y, ((x / 4 + y / 4) % 2) ? 0x00E0A060u : 0x00204080u);
  }
  // Leaves operation, highlight and shadow as they are. The three channel flags default to 1, so a
  // test that names none of them sharpens every channel.
  void Settle(short aperture, float amount, short red = 1, short green = 1, short blue = 1) {
    ImageProcessorSettings& s = image_processor_settings();
    s.aperture_type = aperture;
    s.amount = amount;
    s.sharpen_red = red, s.sharpen_green = green, s.sharpen_blue = blue;
  }
  // Both copies are taken before SetUp writes to the globals and go back once the test has been
  // torn down.
  ScopedRestore<EffectsHooks> hooks_{effects_hooks()};
  ScopedRestore<ImageProcessorSettings> settings_{image_processor_settings()};
};

// The reach is the rectangle grown on each side by the whole part of the amount, then cut to the
// picture. With 2.7 it grows by 2, so 10..20 becomes 8..22. With 3, {1, 57, 5, 60} would run from
// row -2 to 8 and column 54 to 63, and is cut to {0, 54, 8, 60}.
TEST(ImageProcessorReach, TheKernelsRectangleStaysInsideThePicture) {
  struct Case {
    Rect r;
    float amount;
    Rect expected;
  } const cases[] = {
      {{10, 10, 20, 20}, 0.0f, {10, 10, 20, 20}},
      {{10, 10, 20, 20}, 2.7f, {8, 8, 22, 22}},
      {{0, 0, 40, 60}, 5.0f, {0, 0, 40, 60}},  // at the edges: clipped
      {{1, 57, 5, 60}, 3.0f, {0, 54, 8, 60}},
  };
  for (const Case& c : cases) {
    // The bounds are passed height first: 40 rows, 60 columns.
    const Rect got = image_processor_reach(c.r, c.amount, 40, 60);
    EXPECT_EQ(got.top, c.expected.top);
    EXPECT_EQ(got.left, c.expected.left);
    EXPECT_EQ(got.bottom, c.expected.bottom);
    EXPECT_EQ(got.right, c.expected.right);
  }
}

// Every case starts from the same pixels, because the one before it is undone and its frames are
// disposed of.
TEST_F(ImageProcessorTest, EachOperationAndAperture) {
  struct Case {
    const char* name;
    short operation, aperture;
    float amount;
    bool changed;
  } const cases[] = {
      {"gaussian soften", kImageSoften, 0, 2.5f, true},
      {"gaussian soften by 0", kImageSoften, 0, 0.0f, false},
      {"gaussian sharpen", kImageSharpen, 0, 2.0f, true},
      {"gaussian high pass", kImageHighPass, 0, 3.0f, true},
      {"circular soften", kImageSoften, 1, 3.0f, true},
      {"circular sharpen", kImageSharpen, 1, 3.0f, true},
      {"circular high pass", kImageHighPass, 1, 3.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recording = open_memory_writer(true);
    const std::vector<uint32_t> before = All();
    Settle(c.aperture, c.amount);
    // A value planted beforehand: the check after the run shows that do_image_processor uses its
    // own argument and then gives the setting back.
    image_processor_settings().operation = 2;
    do_image_processor(c.operation, 1);
    // The radius of 0 is the one case that must leave the pixels equal; it still has to pass the
    // checks below for one undo frame and one token.
    EXPECT_EQ(All() != before, c.changed);
    for (uint32_t p : All()) ASSERT_EQ(p >> 24, 0u) << "the selection byte stays";
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kImageProcessorUndo[c.operation]);
    // The token is an 8-byte header followed by 22 bytes of settings.
    EXPECT_EQ(bytes_of(*recording).size(), 30u);
    EXPECT_EQ(image_processor_settings().operation, 2) << "the operation is put back";
    undo(false);
    EXPECT_EQ(All(), before);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
  }
  // Operations run from 0 to 2, so 3 is turned away before an undo frame is made.
  do_image_processor(3, 1);
  EXPECT_EQ(Frames(), 0) << "no fourth operation";
}

TEST_F(ImageProcessorTest, SharpenChannelsApplyOnlyToTheGaussianAperture) {
  const std::vector<uint32_t> before = All();
  // Returns the pixels of one Sharpen and puts the document back, so the results of several runs
  // can be compared with each other and with before.
  auto run = [&](short aperture, short red, short green, short blue) {
    Settle(aperture, 2.0f, red, green, blue);
    do_image_processor(kImageSharpen, 1);
    const std::vector<uint32_t> got = All();
    undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    return got;
  };
  const std::vector<uint32_t> green_only = run(0, 0, 1, 0);
  for (size_t i = 0; i < before.size(); ++i) {
    // Pixels are 0x00RRGGBB, and the mask 0xFF00FF keeps red and blue: 0x00E0A060 gives 0xE00060.
    // Only green may differ.
    ASSERT_EQ(green_only[i] & 0xFF00FF, before[i] & 0xFF00FF) << "red and blue left alone at " << i;
  }
  // Without this, a Sharpen that did nothing at all would pass the loop above.
  EXPECT_NE(green_only, before);
  EXPECT_EQ(run(1, 0, 0, 0), run(1, 1, 1, 1)) << "the circular aperture ignores the flags";
}

// The pane's rows, caught.
std::vector<uint32_t>& Pane() {
  // Static, so that the preview callbacks, which capture nothing, can reach the same buffer as the
  // test body.
  static std::vector<uint32_t> pane;
  return pane;
}

// Replaces the preview's row callbacks with ones that write into Pane, then draws the same blur
// twice, once from the picture's colours and once from a selected mask channel.
TEST_F(ImageProcessorTest, APreviewLeavesTheTargetAndShowsAnEditedMaskGrey) {
  ScopedRestore<PreviewRows> rows{effects_state().preview_rows};
  // start hands out the first pixel of the buffer, and next_scan gives the step from one row to
  // the next, so column x of row y lands at y * kWidth + x.
  effects_state().preview_rows.start = [] { return Pane().data(); };
  effects_state().preview_rows.next_scan = [](uint32_t*, short) { return short(kWidth); };
  effects_state().preview_rows.end = [](uint32_t*, short) {};
  struct Case {
    const char* name;
    bool mask;
  } const cases[] = {{"colour", false}, {"an edited mask channel", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user_mask* channel = nullptr;
    if (c.mask) {
      channel = new_user_mask(doc, doc, nullptr);
      ASSERT_NE(channel, nullptr);
      mask_entry* row = new_mask(doc, doc, kMaskUser, nullptr, channel);
      // Selecting the new row makes its channel the one being edited, and the preview then draws
      // the mask and not the colours.
      select_mask(doc, row);
      for (short y = 0; y < kHeight; ++y) {
        // A hard step from 0 to 255 at the middle column, which gives the blur an edge to soften.
        std::vector<uint32_t> values(kWidth);
        for (int x = 0; x < kWidth; ++x) values[size_t(x)] = x < kWidth / 2 ? 0 : 255;
        put_mask_span(channel, y, 0, kWidth, values.data(), 0);
      }
    }
    // Must be done before the run: start returns the buffer's address, so the buffer needs its
    // full size by then. Zeroing it also keeps the rows of the previous case out of this one.
    Pane().assign(size_t(kWidth * kHeight), 0);
    const std::vector<uint32_t> before = All();
    Settle(0, 3.0f);
    Rect r{0, 0, kHeight, kWidth};
    ASSERT_TRUE(image_processor_rect(doc, &r, false, true));
    EXPECT_EQ(All(), before);
    EXPECT_EQ(Frames(), 0);
    // Row 20 at the first column of the mask's white half, right beside the step.
    const uint32_t edge = Pane()[size_t(20 * kWidth + kWidth / 2)];
    if (c.mask) {
      // Grey means that the three colour bytes are equal, so blue is compared with green and then
      // with red.
      EXPECT_EQ(edge & 0xFF, (edge >> 8) & 0xFF) << "grey";
      EXPECT_EQ(edge & 0xFF, (edge >> 16) & 0xFF) << "grey";
      EXPECT_GT(edge & 0xFF, 0u);
      // The mask holds 255 at this pixel, so a value strictly between 0 and 255 can come only from
      // mixing with the black half.
      EXPECT_LT(edge & 0xFF, 255u) << "the mask's edge blurred";
      uint32_t v = 0;
      // Reads the single value at the same place from the channel itself, to show that the blur
      // went to the pane and not into the mask.
      get_mask_span(channel, 20, short(kWidth / 2), 1, &v, 0);
      EXPECT_EQ(v & 0xFF, 255u) << "the mask as it was";
      // Ends the mask editing, so that the document is back on its colours when the case is over.
      select_mask(doc, nullptr);
    } else {
      EXPECT_NE(edge, before[size_t(20 * kWidth + kWidth / 2)]);
    }
  }
}

TEST_F(ImageProcessorTest, BuffersThatCannotBeHadChangeAndRecordNothing) {
  recording = open_memory_writer(true);
  const std::vector<uint32_t> before = All();
  Settle(0, 3.0f);
  {
    // The failing allocator lasts for this block only; the normal one is back before the checks,
    // which allocate for themselves.
    ScopedRestore<RowAllocator> allocator{row_allocator};
    row_allocator = [](std::size_t) -> void* { return nullptr; };
    do_image_processor(kImageSoften, 1);
  }
  EXPECT_EQ(All(), before);
  EXPECT_EQ(Frames(), 0) << "the frame is taken back";
  EXPECT_TRUE(bytes_of(*recording).empty());
  // Compares the whole log, so exactly one alert must have been shown, and it must be the one for
  // lack of memory.
  EXPECT_EQ(log.alerts, std::vector<short>{kAlertEffectOutOfMemory});
}

// Runs the handler's print branch over a token and returns the text, by pointing the script output
// at a stream in memory.
std::string Printed(const Bytes& bytes) {
  char* text = nullptr;
  size_t size = 0;
  // open_memstream allocates the buffer itself and sets text and size when the stream is flushed
  // or closed; that is why the string is made after fclose, and why the caller has to free the
  // buffer.
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  auto reader = open_memory_reader(bytes);
  token_header header;
  // The handler is given the header separately, so its 8 bytes are read first and the reader is
  // left at the settings.
  EXPECT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_image_processor(kHandlerPrintText, reader.get(), &header, nullptr, false));
  // Cleared before fclose, so that the global does not keep a closed stream.
  script_output_file() = nullptr;
  std::fclose(out);
  std::string s(text, size);
  std::free(text);
  return s;
}

// Runs the handler's parse branch on the words after the token's name and returns the bytes
// written, or none if the line is refused.
Bytes Parsed(const std::string& rest) {
  // The handler moves a non-const char pointer through the text, so it gets a copy of its own.
  std::string line = rest;
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  if (!proc_image_processor(kHandlerParseText, writer.get(), nullptr, &cursor, false)) return {};
  return bytes_of(*writer);
}

TEST_F(ImageProcessorTest, TheTokenPrintsParsesAndPlaysBack) {
  script_handler const handlers[] = {proc_image_processor};
  ASSERT_TRUE(initialize_scripts(handlers));
  // The second line has every number but the last out of range, and each is brought to the nearest
  // limit: operation 7 becomes 2, aperture 3 becomes 1, amount 500 becomes 100, highlight 2
  // becomes 1, shadow -1 becomes 0, and the flags 9 and -4 become 1 and 0.
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {" operation 1 aperture_type 0 amount 2.5 highlight 0.5 shadow 0.25 sharpen_red 1 sharpen_green 0 "
       "sharpen_blue 1\r",
       "image_processor operation 1 aperture_type 0 amount  2.50000 highlight  0.50000 shadow  0.25000 "
       "sharpen_red 1 sharpen_green 0 sharpen_blue 1\n"},
      {" operation 7 aperture_type 3 amount 500 highlight 2 shadow -1 sharpen_red 9 sharpen_green -4 "
       "sharpen_blue 1\r",
       "image_processor operation 2 aperture_type 1 amount 100.00000 highlight  1.00000 shadow  0.00000 "
       "sharpen_red 1 sharpen_green 0 sharpen_blue 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Bytes bytes = Parsed(c.line);
    ASSERT_EQ(bytes.size(), 30u);
    // The last byte of the header holds the token's full length, header included.
    EXPECT_EQ(bytes[7], 30);
    const std::string printed = Printed(bytes);
    EXPECT_EQ(printed, c.printed);
    // Cuts off the name but keeps the space after it, and the next line swaps the final newline
    // for the carriage return that ends a script line. Parsing the result must give the same
    // bytes, so printing loses nothing.
    std::string again = printed.substr(std::string("image_processor").size());
    again.back() = '\r';
    EXPECT_EQ(Parsed(again), bytes);
  }
  EXPECT_TRUE(Parsed(" operation 1 aperture_type 0 amount 2.5\r").empty()) << "a line that stops short";
  // Pairs with initialize_scripts above, so that the handler table does not stay set up for later
  // tests.
  terminate_scripts();
}

TEST_F(ImageProcessorTest, ARecordedRunPlaysBackToTheSamePixels) {
  const std::vector<uint32_t> before = All();
  Settle(0, 2.0f, 1, 0, 1);
  image_processor_settings().highlight = 0.6f;
  do_image_processor(kImageSharpen, 1);
  const std::vector<uint32_t> applied = All();
  const Bytes token = bytes_of(*recording);
  ASSERT_EQ(token.size(), 30u);
  // Playback has to start from the original pixels, or the effect would be applied on top of
  // itself.
  undo(false);
  ASSERT_EQ(All(), before);
  // With the settings back at their defaults, the values used in playback can come only from the
  // token.
  image_processor_settings() = ImageProcessorSettings{};
  auto reader = open_memory_reader(token);
  token_header header;
  ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_image_processor(kHandlerPlayBack, reader.get(), &header, nullptr, false));
  EXPECT_EQ(All(), applied);
  // Playback also leaves the token's values in the settings: the 0 given to Settle for green has
  // come back by way of the recorded bytes.
  EXPECT_EQ(image_processor_settings().sharpen_green, 0);
}

}  // namespace
}  // namespace effecttest
