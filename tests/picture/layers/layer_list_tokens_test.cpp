// The layer list's tokens and parameters: trim (134), group and ungroup (93 with its flag), drop
// with mask (66) and show layer indicators (65), read from text, printed back and played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerGroupCommands.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

// Drives the layer list's script handlers in both directions: parse hands a text line to its
// keyword's handler and keeps the token bytes written, and run feeds token bytes back to the
// handlers to print or play them. A round trip is parse followed by run on the same bytes. Both
// helpers look things up in the tables that SetUp registers and TearDown ends. Palette updates
// made during playback collect in one string at namespace scope, which outlives a test and is
// therefore cleared in SetUp.
std::string updates;

// A current layer of whatever kind counts as floating; a null document or one without a current
// layer does not.
LayerSelectionHooks current_layer_floats() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  return h;
}

// Updates are appended in the order they arrive, each followed by a space, so order and repeats
// both show: category 187 with value 1 adds "187=1 ".
PaletteHooks noting_palettes() {
  PaletteHooks h;
  h.update_short_dispatcher = [](short category, short value, bool) {
    updates += std::to_string(category) + "=" + std::to_string(value) + " ";
  };
  return h;
}

class LayerListTokensTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    updates.clear();
    ASSERT_TRUE(initialize_scripts(layer_list_script_handlers()));
    reset_script_parse_error();
  }
  void TearDown() override {
    terminate_scripts();
    UndoTest::TearDown();
  }

  // The line after its keyword, handed to the keyword's handler; the token it wrote.
  bool parse(std::string line, Bytes* out) {
    line += '\r';
    char* cursor = line.data();
    skwhit(&cursor);
    // The cursor stops at the first character that cannot belong to a keyword, so for
    // "drop_with_mask yes" the handler is left with " yes" and the return. The cast matters
    // because isalnum is undefined for negative char values.
    std::string keyword;
    while (*cursor == '_' || std::isalnum(static_cast<unsigned char>(*cursor))) keyword += *cursor++;
    int const index = find_keyword(keyword);
    if (index < 0) return false;
    keyword_entry const& entry = script_tables()->kw_table[size_t(index)];
    auto writer = open_memory_writer(false);
    // The cursor is already past the keyword, so the entry's alternate value is what can tell two
    // keywords of one handler apart.
    bool const ok = entry.handler(kHandlerParseText, writer.get(), nullptr, &cursor, entry.alternate != 0);
    *out = bytes_of(*writer);
    return ok;
  }
  // Every token of `stream` given to its handler in `mode`; what was printed.
  std::string run(Bytes const& stream, short mode) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* file = open_memstream(&text, &size);
    script_output_file() = file;
    auto reader = open_memory_reader(stream);
    token_header header;
    bool ok = true;
    // A header read that does not succeed ends the loop with ok still true, so the end of the
    // stream is no failure. Each handler has to consume its own payload, or the next read would
    // not start on a header.
    while (ok && session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
      script_handler const handler = handler_for_token(header);
      ok = handler && handler(mode, reader.get(), &header, nullptr, false);
    }
    script_output_file() = nullptr;
    // The buffer and size of open_memstream are valid once the stream is flushed or closed, so the
    // close comes before the copy. The buffer is then the caller's to free.
    std::fclose(file);
    std::string printed(text, size);
    std::free(text);
    return ok ? printed : "(failed)";
  }

  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), current_layer_floats()};
  ScopedHook<PaletteHooks> palettes_{palette_hooks(), noting_palettes()};
  ScopedHook<bool> marquee_{display_item_marquee, false};
  ScopedHook<bool> store_mask_{drop_store_mask, false};
};

TEST_F(LayerListTokensTest, EveryLineRoundTrips) {
  struct Case {
    char const* line;
    Bytes token;
    char const* printed;
  };
  // A token is big-endian: two bytes of token number, two of flag or parameter, four of length
  // counting the 8 header bytes. The two parameters are token 6 with 66 or 65 in the second field,
  // and length 10 for a header and one short.
  Case const cases[] = {
      {"trim", {0, 134, 0, 0, 0, 0, 0, 8}, "trim\n"},
      {"floating_group_items", {0, 93, 0, 1, 0, 0, 0, 8}, "floating_group_items\n"},
      {"floating_ungroup_items", {0, 93, 0, 0, 0, 0, 0, 8}, "floating_ungroup_items\n"},
      {"drop_with_mask checked", {0, 6, 0, 66, 0, 0, 0, 10, 0, 1}, "drop_with_mask checked\n"},
      {"show_selection_marquee unchecked",
       {0, 6, 0, 65, 0, 0, 0, 10, 0, 0},
       "show_selection_marquee unchecked\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    Bytes token;
    ASSERT_TRUE(parse(c.line, &token)) << script_parse_error().code;
    EXPECT_EQ(token, c.token);
    EXPECT_EQ(run(token, kHandlerPrintText), c.printed);
  }
  EXPECT_EQ(script_tables()->to_table[kTokenTrim].requirements, 6);
  EXPECT_EQ(script_tables()->to_table[kTokenFloatGroup].requirements, 6);
}

TEST_F(LayerListTokensTest, LinesWithMoreOrLessAreRefused) {
  for (char const* line : {"trim now", "floating_group_items 1", "floating_ungroup_items x", "drop_with_mask",
                           "drop_with_mask yes", "show_selection_marquee checked more"}) {
    SCOPED_TRACE(line);
    reset_script_parse_error();
    Bytes token;
    EXPECT_FALSE(parse(line, &token));
  }
}

TEST_F(LayerListTokensTest, PlayingTheParametersSetsRecordsAndUpdates) {
  SessionChannelPtr recording = open_memory_writer(true);
  // Playback prints nothing, so an empty string means success; a refused token would give
  // "(failed)".
  EXPECT_EQ(run({0, 6, 0, 66, 0, 0, 0, 10, 0, 1}, kHandlerPlayBack), "");
  EXPECT_TRUE(drop_store_mask);
  EXPECT_EQ(updates, "187=1 ");
  EXPECT_EQ(run({0, 6, 0, 65, 0, 0, 0, 10, 0, 1}, kHandlerPlayBack), "");
  EXPECT_TRUE(display_item_marquee);
  EXPECT_EQ(bytes_of(*recording), Bytes({0, 6, 0, 66, 0, 0, 0, 10, 0, 1, 0, 6, 0, 65, 0, 0, 0, 10, 0, 1}));
}

TEST_F(LayerListTokensTest, PlayingGroupAndUngroupChangesTheTreeAndRecordsAgain) {
  layer* a = make_layer(0, 0, 4, 4, 0);
  layer* b = make_layer(4, 0, 4, 4, 0);
  a->name = TKVStringUTF8("A");
  b->name = TKVStringUTF8("B");
  fill(doc, {a, b});
  a->selected = b->selected = true;
  set_floating_picture(doc, b);
  SessionChannelPtr recording = open_memory_writer(true);
  EXPECT_EQ(run({0, 93, 0, 1, 0, 0, 0, 8}, kHandlerPlayBack), "");
  EXPECT_EQ(shape_of(doc), "(A B)");
  // The first member is now the new group, and it is selected here so that the ungroup step has it
  // to work on.
  doc->first_member()->selected = true;
  EXPECT_EQ(run({0, 93, 0, 0, 0, 0, 0, 8}, kHandlerPlayBack), "");
  EXPECT_EQ(shape_of(doc), "A B");
  EXPECT_EQ(bytes_of(*recording), Bytes({0, 93, 0, 1, 0, 0, 0, 8, 0, 93, 0, 0, 0, 0, 0, 8}));
}

}  // namespace
}  // namespace picturetest
