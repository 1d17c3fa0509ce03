// Convert to Layer: one undo frame per batch named after the first item converted, each kind handed
// to its engine, failures alerted while the batch goes on, and token 195.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "picture/tree/LayerConvert.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "tree_fixture.h"
#include "undo_test_support.h"

namespace picturetest {
namespace {

std::string converted;  // the names handed to the engines, in order

// Logs the name before deciding the outcome, so a failed item still appears in converted. A name
// containing "bad" reports failure, as "bad-s" does.
bool record(cruiser* item) {
  converted += name_of(item) + " ";
  return name_of(item).find("bad") == std::string::npos;
}

LayerConvertHooks recording_engines() {
  LayerConvertHooks h;
  // A shape named "empty" has nothing to draw, which lets a test check that it is passed over
  // without reaching an engine.
  h.shape_has_drawing = [](cruiser* s) { return name_of(s) != "empty"; };
  h.shape_to_floater = record;
  h.pf_to_floater = record;
  h.commit_watercolour = record;
  h.commit_liquid_ink = record;
  // The batch converts text inside its own frame, collapsed: keepSeparate false.
  h.convert_text_to_layers = [](cruiser* item, bool keepSeparate) { return !keepSeparate && record(item); };
  return h;
}

LayerSelectionHooks current_layer_floats() {
  LayerSelectionHooks h;
  h.is_floating = [](canvas* doc) { return doc && doc->current_layer != nullptr; };
  return h;
}

class LayerConvertTest : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    converted.clear();
  }
  // Makes a plain leaf and overwrites its kind, which is enough here because the engines are
  // replaced and look at nothing but the name. Items are selected by default, since unselected
  // ones are left out of a batch.
  cruiser* item(char const* n, unsigned short kind, bool selected = true) {
    layer* l = leaf(n);
    l->kind = kind;
    l->selected = selected;
    return l;
  }
  ScopedHook<LayerConvertHooks> engines_{layer_convert_hooks(), recording_engines()};
  ScopedHook<LayerSelectionHooks> selection_{layer_selection_hooks(), current_layer_floats()};
  SessionChannelPtr recording = open_memory_writer(true);
};

// The frame's menu text follows the first item really converted: 312 for text, 195 for a shape,
// 284 for the other kinds. In the third case the empty shape comes first but is skipped, so the
// watercolour gives 284.
TEST_F(LayerConvertTest, ABatchOpensOneFrameNamedAfterItsFirstConvertedItem) {
  struct Case {
    char const* what;
    std::vector<std::pair<char const*, unsigned short>> items;
    short menu_text;
    char const* converted;
  };
  Case const cases[] = {
      {"text first", {{"t", kCruiserText}, {"s", kCruiserShape}}, 312, "t s "},
      {"shape first", {{"s", kCruiserShape}, {"t", kCruiserText}}, 195, "s t "},
      {"an empty shape is passed over", {{"empty", kCruiserShape}, {"w", kCruiserWatercolour}}, 284, "w "},
      {"plug-in and liquid ink", {{"p", kCruiserPlugin}, {"i", kCruiserLiquidInk}}, 284, "p i "},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    converted.clear();
    canvas* d = make_document(50, 50, 0);
    extra.push_back(d);
    // Selected like the rest, yet missing from the expected names, because an image layer needs no
    // conversion.
    fill(d, {item("img", kCruiserImageLayer)});
    for (auto const& [n, k] : c.items) fill(d, {item(n, k)});
    set_floating_picture(d, d->first_member());
    int const frames = countqueue(&d->undo_list);
    ASSERT_TRUE(convert_to_floater());
    EXPECT_EQ(converted, c.converted);
    // Two items were converted, but the batch adds a single frame.
    ASSERT_EQ(countqueue(&d->undo_list), frames + 1);
    EXPECT_EQ(top_undo_frame(d)->menu_text_id, c.menu_text);
    EXPECT_TRUE(d->layers_changed);
  }
  // Points the main buffer back at the fixture's document, as the loop worked on documents of its
  // own.
  canvas::main_buffer = doc;
}

TEST_F(LayerConvertTest, UnselectedAndImageItemsStayAndFailuresAreAlerted) {
  fill(doc, {item("img", kCruiserImageLayer), item("off", kCruiserShape, false), item("bad-s", kCruiserShape),
             item("ok", kCruiserPlugin)});
  set_floating_picture(doc, find(doc, "img"));
  // Succeeds although bad-s fails: the failure raises one alert, and the plug-in after it is still
  // converted in the same frame.
  ASSERT_TRUE(convert_to_floater());
  EXPECT_EQ(converted, "bad-s ok ");
  EXPECT_EQ(log.alerts, std::vector<short>{568});
  EXPECT_EQ(countqueue(&doc->undo_list), 1);
}

// The text item is selected, but without a current layer the command returns false before reaching
// an engine or recording a token.
TEST_F(LayerConvertTest, NothingWithoutACurrentLayer) {
  fill(doc, {item("t", kCruiserText)});
  EXPECT_FALSE(convert_to_floater());
  EXPECT_EQ(converted, "");
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LayerConvertTest, TheTokenIsABareHeaderThatPrintsAndPlays) {
  script_handler const handlers[] = {proc_convert_to_floater};
  ASSERT_TRUE(initialize_scripts(handlers));
  // Opened again because building the script registries closes the channels, including the one the
  // fixture opened.
  recording = open_memory_writer(true);
  // Big-endian: token 195 in two bytes, a zero flag in two, then a four-byte length of 8, which is
  // the header alone with no values after it.
  Bytes const token = {0, 195, 0, 0, 0, 0, 0, 8};
  auto writer = open_memory_writer(false);
  int index = find_keyword("convert_to_floater");
  ASSERT_GE(index, 0);
  // What remains of the script line once the keyword has been read: just its end.
  char line[] = "\r";
  char* cursor = line;
  ASSERT_TRUE(script_tables()->kw_table[size_t(index)].handler(kHandlerParseText, writer.get(), nullptr,
                                                               &cursor, false));
  EXPECT_EQ(bytes_of(*writer), token);

  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  script_output_file() = out;
  token_header header{195, 0, 8};
  EXPECT_TRUE(proc_convert_to_floater(kHandlerPrintText, nullptr, &header, nullptr, false));
  script_output_file() = nullptr;
  // open_memstream sets text and size reliably once the stream is flushed or closed, so this must
  // come before they are read. The buffer then belongs to the test, which frees it.
  std::fclose(out);
  EXPECT_EQ(std::string(text, size), "convert_to_floater\n");
  std::free(text);

  fill(doc, {item("t", kCruiserText)});
  set_floating_picture(doc, find(doc, "t"));
  // No reader is needed for playback, as the token carries no values beyond its header.
  EXPECT_TRUE(proc_convert_to_floater(kHandlerPlayBack, nullptr, &header, nullptr, false));
  EXPECT_EQ(converted, "t ");
  EXPECT_EQ(bytes_of(*recording), token) << "played back, the command is recorded again";
  terminate_scripts();
}

}  // namespace
}  // namespace picturetest
