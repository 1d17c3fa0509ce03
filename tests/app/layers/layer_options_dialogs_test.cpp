// The layer options (dialog 128), watercolour layer options (543) and document information (1002)
// answered headless: names up to 31 characters, positions read as whole numbers in range, the
// image-map region and masking, one undo step that restores name, position and note, and the
// recorded step; Return over the document opens the current layer's dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventBuilders.h"
#include "RecordedDialogs.h"
#include "app/layers/LayerOptionsDialogs.h"
#include "app/MainDispatcher.h"
#include "app/dialogs/DialogServices.h"
#include "app/hooks/WindowHooks.h"
#include "docwindow/input/EditKey.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/undo_test_support.h"
#include "platform/dialogs/Dialog.h"
#include "platform/backends/HeadlessBackend.h"
#include "resources/ResourceIds.h"
#include "scripting/StreamHelpers.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/MediaLayers.h"

namespace {

using namespace picturetest;

// A note is a length byte followed by that many bytes of text, so the text starts at note + 1. A
// null note and a stored empty one both come back as "", so a test that must tell them apart has
// to look at the pointer itself.
std::string note_of(const cruiser* item) {
  return item->note ? std::string(reinterpret_cast<const char*>(item->note + 1), item->note[0])
                    : std::string();
}

// The dialogs run without a user: a test queues its answers in host.script(), calls the code, then
// reads what was shown from host.recorder() and what was recorded from recording.
class LayerOptionsDialogs : public UndoTest {
 protected:
  void SetUp() override {
    UndoTest::SetUp();
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // Top 4 and left 8 are the starting position that the undo and Cancel tests expect to find
    // again.
    item = add(doc, make_layer(4, 8, 20, 30, 0x00FF0000));
    item->name = TKVStringUTF8("Layer 1");
  }
  int shown(std::int16_t id) { return dialogs.shown(id); }
  // OK after typing into the name and position fields; then Cancel, should the dialog stay open.
  void answer(std::int16_t dialog, const std::string& name, const std::string& top, const std::string& left,
              std::vector<int> first_hits = {}) {
    platform::DialogAnswer a;
    a.templateId = dialog;
    a.hits = std::move(first_hits);
    // Field 3 is the name, 4 the top and 5 the left, in the three layer dialogs alike.
    a.type(3, name).type(4, top).type(5, left);
    // Hit 1 is OK and hit 2 is Cancel. When OK is refused the dialog stays open and needs a
    // further hit to close, which is why Cancel follows; when OK is accepted the Cancel goes
    // unused.
    a.hits.push_back(1);
    a.hits.push_back(2);
    host.script().push(a);
    host.script().push(platform::DialogAnswer::hit(1));  // an alert, when there is one
  }

  RecordedDialogs dialogs;
  // A reference into dialogs, so dialogs has to stay declared before it: members are initialised
  // in order of declaration.
  platform::DialogHost& host = dialogs.host;
  SessionChannelPtr recording = open_memory_writer(true);
  layer* item = nullptr;
};

// The name limit counts characters, not bytes: 30 letters plus one two-byte character make 32
// bytes but 31 characters, and pass. A bad number refuses the OK just as a long name does, but
// without the alert about the name.
TEST_F(LayerOptionsDialogs, NamesAndPositionsAreCheckedBeforeAnythingChanges) {
  struct Case {
    const char* what;
    std::int16_t dialog;
    std::string name, top, left;
    // The value the dialog function must return: true when OK was accepted, false when it was
    // refused and the dialog then cancelled.
    bool applied;
    int name_alerts;
  } const cases[] = {
      {"31 characters", resources::kDlogLayerOptions, std::string(31, 'a'), "4", "8", true, 0},
      {"32 characters", resources::kDlogLayerOptions, std::string(32, 'a'), "4", "8", false, 1},
      {"31 characters that take more bytes", resources::kDlogLayerOptions, std::string(30, 'a') + "\xC3\xA9",
       "4", "8", true, 0},
      {"a top that is not a number", resources::kDlogLayerOptions, "Sky", "abc", "8", false, 0},
      {"a left out of range", resources::kDlogLayerOptions, "Sky", "4", "70000", false, 0},
      {"watercolour: a top that is not a number", resources::kDlogWatercolourLayerOptions, "Sky", "abc", "8",
       false, 0},
      {"watercolour: a top out of range", resources::kDlogWatercolourLayerOptions, "Sky", "70000", "8", false,
       0},
      {"watercolour: fine", resources::kDlogWatercolourLayerOptions, "Sky", "5", "8", true, 0},
      {"liquid ink: a top that is not a number", resources::kDlogLiquidInkLayerOptions, "Sky", "abc", "8",
       false, 0},
      {"liquid ink: a left out of range", resources::kDlogLiquidInkLayerOptions, "Sky", "4", "70000", false,
       0},
      {"liquid ink: 32 characters", resources::kDlogLiquidInkLayerOptions, std::string(32, 'a'), "4", "8",
       false, 1},
      {"liquid ink: fine", resources::kDlogLiquidInkLayerOptions, "Sky", "-5", "8", true, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    item->name = TKVStringUTF8("Layer 1");
    // The same rectangle SetUp gives: top 4, left 8, bottom 4 + 20 = 24, right 8 + 30 = 38.
    item->bounds = {4, 8, 24, 38};
    // The alert count below must belong to this case alone, and answers left over from the last
    // case, such as an alert answer no alert used, must not reach this one's dialog.
    host.recorder().clear();
    host.script().clear();
    answer(c.dialog, c.name, c.top, c.left);
    LayerOptionsResult r;
    // Just the liquid ink dialog takes these two; the other dialogs have no such settings.
    float threshold = 0.5f, amount = 1.0f;
    const bool ok = c.dialog == resources::kDlogLayerOptions ? floating_picture_name_dialog(host, item, r)
                    : c.dialog == resources::kDlogLiquidInkLayerOptions
                        ? liquid_ink_layer_name_dialog(host, item, r, threshold, amount)
                        : water_color_layer_name_dialog(host, item, r);
    EXPECT_EQ(ok, c.applied);
    EXPECT_EQ(shown(resources::kAlrtLayerNameTooLong), c.name_alerts);
    if (ok) {
      EXPECT_EQ(r.name, c.name);
    }
    EXPECT_EQ(item->name.ToUTF8(), "Layer 1");  // the caller applies
  }
}

TEST_F(LayerOptionsDialogs, OkIsOneUndoStepThatRestoresNamePositionAndNote) {
  platform::DialogAnswer a = platform::DialogAnswer::hit(1, resources::kDlogLayerOptions);
  a.hits.clear();
  // The left field is not typed into, so the step covers a move on one axis, along with the name
  // and the note.
  a.type(3, "Sky").type(4, "10").type(6, "a note");
  a.hits.push_back(1);
  host.script().push(a);
  ASSERT_TRUE(do_floater_options(host, item));
  EXPECT_EQ(item->name.ToUTF8(), "Sky");
  EXPECT_EQ(item->bounds.top, 10);
  EXPECT_EQ(note_of(item), "a note");
  undo_stack_entry* frame = top_undo_frame(doc);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->kind, kUndoLayerOptions);
  // The frame holds the distance moved, not the old or the new top.
  EXPECT_EQ(frame->saved_height, 6);  // the top moved from 4 to 10
  EXPECT_FALSE(bytes_of(*recording).empty());
  undo(false);
  EXPECT_EQ(item->name.ToUTF8(), "Layer 1");
  EXPECT_EQ(item->bounds.top, 4);
  EXPECT_EQ(note_of(item), "");  // it had none
  redo();
  EXPECT_EQ(item->name.ToUTF8(), "Sky");
  EXPECT_EQ(item->bounds.top, 10);
  EXPECT_EQ(note_of(item), "a note");
}

TEST_F(LayerOptionsDialogs, CancelChangesNothingAndLeavesNoStep) {
  host.script().push(
      platform::DialogAnswer::hit(2, resources::kDlogLayerOptions).type(3, "Sky").type(4, "100"));
  EXPECT_FALSE(do_floater_options(host, item));
  EXPECT_EQ(item->name.ToUTF8(), "Layer 1");
  EXPECT_EQ(item->bounds.top, 4);
  // Null means the stack is still empty, so adding the layer in SetUp leaves no frame either.
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

TEST_F(LayerOptionsDialogs, TheImageMapRegionKeepsItsShapeWhenTurnedOff) {
  // Unlike the name, which comes back in the result, these bits are written straight to the
  // layer's flags when OK is accepted.
  constexpr std::uint32_t kRegion = 0x400, kOval = 0x1000, kPolygon = 0x2000;
  // Region on, oval, OK.
  host.script().push(platform::DialogAnswer::hit(7, resources::kDlogLayerOptions).thenHit(9).thenHit(1));
  LayerOptionsResult r;
  ASSERT_TRUE(floating_picture_name_dialog(host, item, r));
  // Button 7 toggles the region and 9 picks the oval, so the masked flags are 0x1400 here and
  // 0x1000 after the second dialog, where 7 is hit again.
  EXPECT_EQ(item->flags & (kRegion | kOval), kRegion | kOval);
  // Off again: the shape stays chosen.
  host.script().push(platform::DialogAnswer::hit(7, resources::kDlogLayerOptions).thenHit(1));
  ASSERT_TRUE(floating_picture_name_dialog(host, item, r));
  EXPECT_EQ(item->flags & (kRegion | kOval), kOval);
  // An image layer cannot be a polygon region: its button is disabled.
  item->flags |= kRegion;
  host.script().push(platform::DialogAnswer::hit(2, resources::kDlogLayerOptions));
  ASSERT_FALSE(floating_picture_name_dialog(host, item, r));
  ASSERT_FALSE(host.recorder().records().empty());
  EXPECT_EQ(item->flags & kPolygon, 0u);
}

// The tokens of a recording, in order: each starts with its number and its whole length.
std::vector<int> tokens_in(const std::vector<std::uint8_t>& bytes) {
  std::vector<int> tokens;
  // Numbers are stored high byte first: bytes 0 and 1 hold the token, bytes 4 to 7 the length.
  // Bytes 1, 69 read as 256 + 69 = 325. The loop needs a whole 8-byte header before it reads one.
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    tokens.push_back(bytes[at] << 8 | bytes[at + 1]);
    const std::size_t length =
        std::size_t(bytes[at + 4]) << 24 | bytes[at + 5] << 16 | bytes[at + 6] << 8 | bytes[at + 7];
    // The length includes the header, so less than 8 cannot be right, and a length of 0 would keep
    // the loop in place for ever.
    if (length < 8) break;
    at += length;
  }
  return tokens;
}

TEST_F(LayerOptionsDialogs, LiquidInkOkKeepsTheInkAndResetsTheMethod) {
  liquid_ink_layer* ink = liquid_ink_layer::Create(10, 10, 0xFF000000);
  ASSERT_NE(ink, nullptr);
  add(doc, ink);
  ink->name = TKVStringUTF8("Ink");
  ink->bounds = {4, 8, 14, 18};
  ink->threshold = 0.25f;
  ink->amount = 2.5f;
  // Starts away from 0 so that the reset by OK can be seen.
  ink->layer_composite_method = 11;
  host.script().push(
      platform::DialogAnswer::hit(1, resources::kDlogLiquidInkLayerOptions).type(3, "Wet ink"));
  ASSERT_TRUE(do_liquid_ink_layer_options(host, ink));
  EXPECT_EQ(ink->name.ToUTF8(), "Wet ink");
  EXPECT_EQ(ink->layer_composite_method, 0);
  // The sliders hold 16.16 values: an untouched slider gives the setting back.
  EXPECT_FLOAT_EQ(ink->threshold, 0.25f);
  // Both settings are exact in 16.16: 0.25 is 16384 / 65536 and 2.5 is 163840 / 65536, so the trip
  // through the sliders loses nothing.
  EXPECT_FLOAT_EQ(ink->amount, 2.5f);
  EXPECT_EQ(tokens_in(bytes_of(*recording)), (std::vector<int>{91, 325}));
  undo(false);
  EXPECT_EQ(ink->name.ToUTF8(), "Ink");
  // Not a liquid-ink layer, or Cancel: nothing changes and nothing more is recorded.
  const std::vector<int> before = tokens_in(bytes_of(*recording));
  // item is a plain image layer; no answer is queued because the call is refused by the layer's
  // kind.
  EXPECT_FALSE(do_liquid_ink_layer_options(host, item));
  host.script().push(platform::DialogAnswer::hit(2, resources::kDlogLiquidInkLayerOptions).type(3, "Other"));
  EXPECT_FALSE(do_liquid_ink_layer_options(host, ink));
  EXPECT_EQ(ink->name.ToUTF8(), "Ink");
  EXPECT_EQ(tokens_in(bytes_of(*recording)), before);
}

TEST_F(LayerOptionsDialogs, DocumentInformationStoresTheNoteAndTheDefault) {
  EXPECT_EQ(doc->note, nullptr);
  host.script().push(platform::DialogAnswer::hit(5, resources::kDlogDocumentInformation).thenHit(1));
  EXPECT_TRUE(get_picture_info(host));
  ASSERT_NE(doc->note, nullptr);  // an empty note, stored
  EXPECT_EQ(doc->note[0], 0);
  EXPECT_TRUE(doc->flags & 0x800);
  EXPECT_TRUE(doc->changed);
  canvas* none = nullptr;
  // get_picture_info takes no document and works on the main buffer. Swapping in null shows that
  // it returns false without one; the second swap puts the document back.
  std::swap(canvas::main_buffer, none);
  EXPECT_FALSE(get_picture_info(host));
  std::swap(canvas::main_buffer, none);
}

// Return with no command bound opens the current layer's own dialog, by its kind, as a double
// click on its row does; without a current layer it goes nowhere.
TEST_F(LayerOptionsDialogs, ReturnOpensTheCurrentLayersDialog) {
  ScopedEditKeyHooks keys(app::editKeyHooks());
  platform::DialogHost* saved = platform::DialogHost::current();
  // document_key is given no host, so the dialog it opens is answered through the current one. The
  // previous host is restored at the end.
  platform::DialogHost::setCurrent(&host);
  canvas::main_buffer = doc;
  auto* wet = add(doc, water_color_layer::Create(10, 10, 0xFF000000));
  struct Case {
    const char* what;
    cruiser* current;
    bool taken;
    std::int16_t dialog;
  } const cases[] = {
      {"an image layer", item, true, resources::kDlogLayerOptions},
      {"a watercolour layer", wet, true, resources::kDlogWatercolourLayerOptions},
      {"the document itself", doc, false, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    host.recorder().clear();
    host.script().clear();
    // The answer names no dialog, so it fits whichever one opens, and Cancel leaves the layer as
    // it was. The key still counts as taken.
    host.script().push(platform::DialogAnswer::hit(2));  // Cancel
    doc->current_layer = c.current;
    EXPECT_EQ(document_key(KeyEvent(testevents::Key(platform::kKeyReturn, 0, U'\r'))), c.taken);
    // For the document itself the key is not taken, and no dialog of any kind may have been shown.
    if (c.dialog) EXPECT_EQ(shown(c.dialog), 1);
    else EXPECT_TRUE(host.recorder().records().empty());
  }
  doc->current_layer = nullptr;
  platform::DialogHost::setCurrent(saved);
}

}  // namespace
