// The script steps of the stacking order (94, 95) and of the layer attributes (210, 99, 101): each
// keyword read from text, written as a token, printed back; playback that records the step again;
// lines and payloads that are refused.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "picture/commands/FloaterAttributes.h"
#include "picture/commands/LayerAttributeOps.h"
#include "picture/commands/LayerOpTokens.h"
#include "picture/model/Shape.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "scripting/script_stream_support.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Takes the stacking-order and layer-attribute steps from a text line to token bytes, and from
// those bytes to printed text or playback on a document. Playback works on the current layer, so
// the tests choose one before running a stream. A channel opened for recording beforehand collects
// what the played step writes, and comparing it with the stream played shows that the step
// reproduces itself. SetUp registers the handlers and lays out A, B and C, where A and C overlap
// and B stands apart, and the expected orders depend on that layout.
class LayerOrderTokens : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    // A fatal failure here makes the framework skip the test body, so no test looks up keywords in
    // tables that were not set up. TearDown still runs.
    ASSERT_TRUE(initialize_scripts(layer_script_handlers()));
    reset_script_parse_error();
    reset_layer_attribute_values();
    fill(doc, {leaf("A", {0, 0, 20, 20}), leaf("B", {50, 50, 60, 60}), leaf("C", {10, 10, 30, 30})});
  }
  void TearDown() override {
    terminate_scripts();
    UndoTest::TearDown();
  }

  // The importer's part: the keyword picks the handler, which parses the rest of the line.
  bool parse_line(session_channel* channel, std::string line) { return parse_script_line(channel, line); }
  Bytes parse(std::string const& line) {
    auto writer = open_memory_writer(false);
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns bytes. After a refused line the caller still gets whatever was written.
    EXPECT_TRUE(parse_line(writer.get(), line)) << line;
    return bytes_of(*writer);
  }
  cruiser* at(char const* n) { return find(doc, n); }
};

TEST_F(LayerOrderTokens, EveryKeywordRoundTrips) {
  struct Case {
    char const* line;
    char const* printed;
    Bytes token;
  };
  // The flag in bytes 2 and 3 separates two keywords of one token: 95 with 1 is forward and with 0
  // backward, 99 with 1 is item masking and with 0 background masking. Clamping happens while the
  // line is parsed, so a masking of 7 is already stored as 3 and prints as 3.
  const Case cases[] = {
      {"floating_forward_one", "floating_forward_one\n", {0, 95, 0, 1, 0, 0, 0, 8}},
      {"floating_backward_one", "floating_backward_one\n", {0, 95, 0, 0, 0, 0, 0, 8}},
      {"floating_bring_to_front", "floating_bring_to_front\n", {0, 94, 0, 1, 0, 0, 0, 8}},
      {"floating_send_to_back  ", "floating_send_to_back\n", {0, 94, 0, 0, 0, 0, 0, 8}},
      {"shape_fill is_on 1", "shape_fill is_on 1\n", {0, 210, 0, 0, 0, 0, 0, 10, 0, 1}},
      {"shape_fill is_on 5", "shape_fill is_on 1\n", {0, 210, 0, 0, 0, 0, 0, 10, 0, 1}},  // clamped
      {"floating_item_masking 2", "floating_item_masking 2\n", {0, 99, 0, 1, 0, 0, 0, 10, 0, 2}},
      {"floating_item_masking 7", "floating_item_masking 3\n", {0, 99, 0, 1, 0, 0, 0, 10, 0, 3}},
      {"floating_background_masking 1", "floating_background_masking 1\n", {0, 99, 0, 0, 0, 0, 0, 10, 0, 1}},
      {"floating_restore_frisket", "floating_restore_frisket\n", {0, 101, 0, 0, 0, 0, 0, 8}},
  };
  for (Case const& c : cases) {
    Bytes const stream = parse(c.line);
    EXPECT_EQ(stream, c.token) << c.line;
    EXPECT_EQ(print_stream(stream), c.printed) << c.line;
  }
}

TEST_F(LayerOrderTokens, BadLinesAndPayloadsAreRefused) {
  for (char const* line : {"floating_forward_one now", "floating_send_to_back 1", "shape_fill 1",
                           "shape_fill is_on", "shape_fill is_on 1 more", "floating_item_masking",
                           "floating_item_masking 2 3", "floating_restore_frisket please"}) {
    auto writer = open_memory_writer(false);
    EXPECT_FALSE(parse_line(writer.get(), line)) << line;
    // A refused line must leave the channel empty, since a token half written would upset the
    // reading of everything after it.
    EXPECT_TRUE(bytes_of(*writer).empty()) << line;
  }
  // A masking value no pop-up has, and a fill token cut short.
  set_floating_picture(doc, at("A"));
  const uint8_t use_mask = static_cast<layer*>(at("A"))->use_mask;
  // The text parser clamps, so a 9 can come only from the bytes themselves. Playback therefore
  // checks the range again, and it refuses instead of clamping.
  EXPECT_FALSE(run_stream({0, 99, 0, 1, 0, 0, 0, 10, 0, 9}, kHandlerPlayBack));
  EXPECT_EQ(static_cast<layer*>(at("A"))->use_mask, use_mask);
  // The header announces 10 bytes, 8 of header and 2 of value, but just one byte of the value
  // follows.
  EXPECT_FALSE(run_stream({0, 210, 0, 0, 0, 0, 0, 10, 0}, kHandlerPlayBack));
}

TEST_F(LayerOrderTokens, PlayingOrderStepsMovesTheCurrentLayerAndRecordsAgain) {
  struct Case {
    char const* line;
    char const* item;
    char const* after;
  };
  // Forward and backward steps pass over items that do not overlap the moved one: A skips B and
  // lands above C, and C skips B and lands below A. Front and back ignore overlap.
  const Case cases[] = {
      {"floating_forward_one", "A", "B C A"},
      {"floating_backward_one", "C", "C A B"},
      {"floating_bring_to_front", "B", "A C B"},
      {"floating_send_to_back", "C", "C A B"},
  };
  for (Case const& c : cases) {
    set_floating_picture(doc, at(c.item));
    Bytes const stream = parse(c.line);
    // Opened after the line is parsed, so it holds what playback records and nothing from the
    // parsing.
    auto recording = open_memory_writer(true);
    EXPECT_TRUE(run_stream(stream, kHandlerPlayBack));
    EXPECT_EQ(shape_of(doc), c.after) << c.line;
    EXPECT_EQ(bytes_of(*recording), stream) << "recorded again with the same flag";
    // Each case starts from A B C, so the move is undone before the next one.
    undo(false);
    EXPECT_EQ(shape_of(doc), "A B C");
  }
}

TEST_F(LayerOrderTokens, PlayingAttributeSteps) {
  auto* pixels = static_cast<layer*>(at("A"));
  set_floating_picture(doc, pixels);
  pixels->use_mask = 0;
  pixels->mask_inverted = 0;

  // Background masking is kept in the script but changes no layer.
  auto recording = open_memory_writer(true);
  Bytes const background = parse("floating_background_masking 2");
  EXPECT_TRUE(run_stream(background, kHandlerPlayBack));
  EXPECT_EQ(pixels->use_mask, 0);
  EXPECT_EQ(bytes_of(*recording), background);

  // A fresh channel for each step, so that the comparison sees that step alone.
  auto again = open_memory_writer(true);
  Bytes const item = parse("floating_item_masking 2");
  EXPECT_TRUE(run_stream(item, kHandlerPlayBack));
  // Script value 2 stands for a mask that is in use and inverted, so both fields must go from 0 to
  // 1.
  EXPECT_EQ(pixels->use_mask, 1);
  EXPECT_EQ(pixels->mask_inverted, 1);
  EXPECT_EQ(bytes_of(*again), item);

  auto* outline = add(doc, new shape);
  outline->selected = true;
  set_floating_picture(doc, outline);
  auto fill_recording = open_memory_writer(true);
  Bytes const fill_on = parse("shape_fill is_on 1");
  EXPECT_TRUE(run_stream(fill_on, kHandlerPlayBack));
  EXPECT_TRUE(outline->flags & kCruiserFilled);
  EXPECT_EQ(bytes_of(*fill_recording), fill_on);

  // A layer without an outlined path: the alert, and the step is still recorded.
  set_floating_picture(doc, pixels);
  auto restore_recording = open_memory_writer(true);
  Bytes const restore = parse("floating_restore_frisket");
  EXPECT_TRUE(run_stream(restore, kHandlerPlayBack));
  // The whole list is compared, so this also shows that none of the earlier steps raised an alert.
  EXPECT_EQ(HostLog::alerts, (std::vector<short>{359}));
  EXPECT_EQ(bytes_of(*restore_recording), restore);
}

}  // namespace
}  // namespace picturetest
