// The mask channel and layer mask commands: each is one undo step that undo takes back and redo
// makes again; copies read and write each side in its own coordinates; the script steps print,
// read back and play the same, and malformed text fails.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/layers/LayerMaskCommands.h"
#include "app/selection/SelectionHooks.h"
#include "framework/IndexString.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerMask.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "plugins/PluginShellHooks.h"
#include "raster/RIP.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/script_stream_support.h"
#include "scripting/sessions/Sessions.h"
#include "selection/masks/MaskAttributesToken.h"
#include "selection/masks/MaskChannelCommands.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"
#include "selection/masks/SelectMaskToken.h"

namespace {

unsigned char const* Strings(short list, short) {
  static unsigned char const name[] = "\x04Mask";
  return list == kMaskStringList ? name : nullptr;
}

// Everything the commands may change, by value.
struct State {
  std::vector<std::string> channels;  // name, sense, opacity, colour and bytes of each
  std::string layer_mask;             // none, or its rectangle, flags and values
  std::vector<uint32_t> layer_pixels;
  bool operator==(const State&) const = default;
};

// A channel's sense, opacity and colour, then its bytes.
std::string Contents(user_mask* m, int height, int width) {
  if (!m) return "(none)";
  std::string s =
      std::to_string(m->viewMasked) + "/" + std::to_string(m->opacity) + "/" + std::to_string(m->color) + "/";
  std::vector<uint8_t> row(static_cast<size_t>(width));
  for (short v = 0; v < height; ++v) {
    get_mask_span_packed(m, v, 0, short(width), row.data());
    s.append(row.begin(), row.end());
  }
  return s;
}
std::string Describe(user_mask* m, int height, int width) {
  if (!m) return "(none)";
  return std::string(reinterpret_cast<const char*>(m->name + 1), m->name[0]) + "/" +
         Contents(m, height, width);
}

// The document (40 x 60): its image row, its current layer (20 x 30 at 5, 6) with a layer mask
// over the layer's own area and values that differ by position, and two document channels with
// bytes of their own.
class MaskChannelCommands : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(RIP_init());
    ASSERT_TRUE(init_undo_vector(kUndoPoolCapacity));
    SetIndexStringSource(Strings);
    static script_handler const handlers[] = {
        proc_new_mask,        proc_delete_mask,       proc_copy_mask,        proc_copy_mask_to_floater,
        proc_new_layer_mask,  proc_delete_layer_mask, proc_apply_layer_mask, proc_new_layer_mask_from_trans,
        proc_mask_attributes, proc_select_mask};
    ASSERT_TRUE(initialize_scripts(handlers));
    app::install_mask_hooks();
    layer_command_hooks().layer_mask_delete = [] { layer_mask_delete(); };
    doc = make_picture(40, 60, TKVStringUTF8("doc"), 0, false);
    ASSERT_NE(doc, nullptr);
    canvas::main_buffer = doc;
    lay = make_picture_scrap(20, 30, 0);
    lay->origin_v = 5;
    lay->origin_h = 6;
    lay->bounds = {5, 6, 25, 36};
    insqueue(doc->members.prev, lay);
    doc->current_layer = lay;
    // Pixels whose transparency differs along each row.
    std::vector<uint32_t> row(30);
    for (short v = 0; v < 20; ++v) {
      for (int h = 0; h < 30; ++h) row[size_t(h)] = uint32_t((h * 8) & 0xFF) << 24 | uint32_t(v * 30 + h);
      lay->color_db->pb_put(v, 0, 30, row.data());
    }
    ASSERT_TRUE(new_layer_mask(lay, lay->bounds, 255));
    PaintMask(lay->layer_mask, 20, 30, 1);
    for (int i = 0; i < 2; ++i) {
      user_mask* m = new_user_mask(doc, doc, nullptr);
      ASSERT_NE(m, nullptr);
      PaintMask(m, 40, 60, 3 + i);
    }
    mask_list_reset();
    ASSERT_EQ(num_masks(doc), 4);  // image, layer mask, channel 1, channel 2
  }
  void TearDown() override {
    terminate_scripts();
    canvas::main_buffer = nullptr;
    discard_undo_stacks(doc);
    remqueue(lay);
    dispose_mask_params(lay);
    dispose_layer_mask(lay);
    delete lay;
    dispose_mask_params(doc);
    dispose_picture(doc);
    release_undo_vector();
    SetIndexStringSource(nullptr);
  }

  static void PaintMask(user_mask* m, int height, int width, int seed) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (short v = 0; v < height; ++v) {
      for (int h = 0; h < width; ++h) row[size_t(h)] = uint32_t((v * 7 + h * seed) % 251) << 24;
      put_mask_span(m, v, 0, short(width), row.data(), 3);
    }
  }
  uint8_t MaskAt(user_mask* m, short v, short h) {
    uint8_t b = 0;
    get_mask_span_packed(m, v, h, 1, &b);
    return b;
  }
  user_mask* Channel(int n) {
    int i = 0;
    for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next)
      if (i++ == n) return static_cast<user_mask*>(q);
    return nullptr;
  }
  mask_entry* Row(int n) { return get_nth_mask(doc, n); }
  int Channels() { return emptyqueue(&doc->user_masks) ? 0 : countqueue(&doc->user_masks); }
  // A fresh fixture for the next case of a table.
  void Reset() {
    TearDown();
    SetUp();
  }
  void Baseline() { before = Now(); }
  // The layer without its layer mask, the list following.
  void DropLayerMask() {
    dispose_layer_mask(lay);
    mask_list_reset();
    Baseline();
  }
  int UndoSteps() { return emptyqueue(&doc->undo_list) ? 0 : countqueue(&doc->undo_list); }
  State Now() {
    State s;
    for (queue* q = doc->user_masks.next; q != &doc->user_masks; q = q->next)
      s.channels.push_back(Describe(static_cast<user_mask*>(q), 40, 60));
    if (layer_mask* lm = lay->layer_mask) {
      const Rect f = lm->GetFullRect();
      s.layer_mask = std::to_string(f.top) + "," + std::to_string(f.left) + "," +
                     std::to_string(lm->enabled) + ":" + Describe(lm, f.bottom - f.top, f.right - f.left);
    }
    s.layer_pixels.resize(20 * 30);
    for (short v = 0; v < 20; ++v) lay->color_db->pb_get(v, 0, 30, s.layer_pixels.data() + v * 30);
    return s;
  }
  template <typename F>
  std::string Recorded(F step) {
    auto recording = open_memory_writer(true);
    step();
    return picturetest::print_stream(picturetest::bytes_of(*recording));
  }

  ScopedRestore<PictureHooks> hooks{picture_hooks()};
  ScopedRestore<UndoHooks> undoHooks{undo_hooks()};
  ScopedRestore<LayerCommandHooks> layerHooks{layer_command_hooks()};
  ScopedRestore<canvas*> current{canvas::main_buffer};
  canvas* doc = nullptr;
  layer* lay = nullptr;
  State before;
};

// Each command changes something, records its step once, and undo gives back exactly what was
// there; redo makes the same change again.
TEST_F(MaskChannelCommands, EachCommandIsOneStepThatUndoAndRedoReverse) {
  struct Case {
    const char* name;
    int selected;  // the row selected first
    std::function<void(MaskChannelCommands&)> run;
    const char* recorded;
  } const cases[] = {
      {"new channel", 0, [](auto&) { do_new_mask(); }, "new_mask mask_type 2 index 3\n"},
      {"delete channel", 2, [](auto&) { do_delete_mask(); }, "delete_mask mask_type 2 index 1\n"},
      {"duplicate layer mask", 1, [](auto&) { do_duplicate_mask(true, nullptr); },
       "copy_mask src_mask_type 4 index 1 dest_mask_type 2 index 0\n"},
      {"copy channel onto channel", 2, [](auto& t) { do_duplicate_mask(false, t.Row(3)); },
       "copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 2\n"},
      {"copy channel to layer", 3, [](auto&) { do_copy_to_floater_mask(); }, "copy_mask_to_floater\n"},
      {"delete layer mask", 0, [](auto&) { layer_mask_delete(); }, "delete_layer_mask\n"},
      {"apply layer mask", 0, [](auto&) { layer_mask_apply(); }, "apply_layer_mask\n"},
      {"new layer mask", 0,
       [](auto& t) {
         t.DropLayerMask();
         new_layer_mask();
       },
       "new_layer_mask\n"},
      {"layer mask from transparency", 0,
       [](auto& t) {
         t.DropLayerMask();
         new_layer_mask_from_trans(nullptr);
       },
       "new_layer_mask_from_trans\n"},
      {"channel attributes", 2,
       [](auto& t) {
         set_channel_attributes(t.doc, t.Channel(0), reinterpret_cast<const unsigned char*>("\x03New"),
                                0xFF00FF00u, 1000, 1);
       },
       ""},
      {"layer mask attributes", 1,
       [](auto& t) { set_layer_mask_attributes(t.doc, t.lay->layer_mask, 0xFF0000FFu, 2000); }, ""},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!first) Reset();
    first = false;
    select_mask(doc, Row(c.selected));
    Baseline();
    const std::string recorded = Recorded([&] { c.run(*this); });
    const State after = Now();
    EXPECT_NE(after, before) << "the command changed nothing";
    EXPECT_EQ(recorded, c.recorded);
    ASSERT_EQ(UndoSteps(), 1) << "one undo step";
    undo(false);
    EXPECT_TRUE(Now() == before) << "undo gave back what was there";
    redo();
    EXPECT_TRUE(Now() == after) << "redo made the same change";
  }
}

// Copies read and write each side in its own coordinates: the layer mask's store starts at the
// layer's corner (5, 6), a layer's pixels too.
TEST_F(MaskChannelCommands, CopiesGoByEachSidesOwnCoordinates) {
  lay->layer_mask->viewMasked = 1;
  select_mask(doc, Row(1));
  do_duplicate_mask(true, nullptr);
  user_mask* copy = Channel(2);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(MaskAt(copy, 5, 6), MaskAt(lay->layer_mask, 0, 0))
      << "the mask's first value at the layer's corner";
  EXPECT_EQ(MaskAt(copy, 24, 35), MaskAt(lay->layer_mask, 19, 29));
  EXPECT_EQ(MaskAt(copy, 0, 0), 255) << "outside the layer nothing is selected";
  EXPECT_EQ(MaskAt(copy, 30, 50), 255);
  EXPECT_EQ(copy->viewMasked, 1) << "the copy reads its bytes as the mask did";
  EXPECT_EQ(doc->selected_mask, Row(1)) << "a duplicate is not selected";

  // The layer mask into the layer: the pixel at layer (v, h) takes the mask's value there.
  std::vector<uint32_t> before(30), after(30);
  lay->color_db->pb_get(3, 0, 30, before.data());
  do_copy_to_floater_mask();
  lay->color_db->pb_get(3, 0, 30, after.data());
  for (int h : {0, 7, 29}) {
    SCOPED_TRACE(h);
    EXPECT_EQ(after[size_t(h)] >> 24, MaskAt(lay->layer_mask, 3, short(h)));
    EXPECT_EQ(after[size_t(h)] & 0xFFFFFF, before[size_t(h)] & 0xFFFFFF) << "the colour stays";
  }

  // A document channel onto another: every byte and the display attributes.
  Channel(0)->color = 0xFF123456u;
  Channel(0)->opacity = 777;
  select_mask(doc, Row(2));
  do_duplicate_mask(false, Row(3));
  EXPECT_EQ(Contents(Channel(1), 40, 60), Contents(Channel(0), 40, 60));
}

// What the commands refuse leaves everything as it was and opens no step.
TEST_F(MaskChannelCommands, RefusedCommandsChangeNothing) {
  struct Case {
    const char* name;
    int selected;
    std::function<void(MaskChannelCommands&)> run;
  } const cases[] = {
      {"duplicate the image row", 0, [](auto&) { do_duplicate_mask(true, nullptr); }},
      {"copy a row onto itself", 2, [](auto& t) { do_duplicate_mask(false, t.Row(2)); }},
      {"copy onto the image row", 2, [](auto& t) { do_duplicate_mask(false, t.Row(0)); }},
      {"delete the image row", 0, [](auto&) { do_delete_mask(); }},
      {"copy the image row into the layer", 0, [](auto&) { do_copy_to_floater_mask(); }},
      {"a second layer mask", 0, [](auto&) { new_layer_mask(); }},
      {"a mask from transparency over a mask", 0, [](auto&) { new_layer_mask_from_trans(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select_mask(doc, Row(c.selected));
    const State was = Now();
    const std::string recorded = Recorded([&] { c.run(*this); });
    EXPECT_TRUE(Now() == was);
    EXPECT_EQ(recorded, "");
    EXPECT_EQ(UndoSteps(), 0);
  }
  // Without a current layer the layer mask commands have nothing to work on.
  doc->current_layer = nullptr;
  for (auto command : {layer_mask_delete, layer_mask_apply, layer_mask_enable, +[] { new_layer_mask(); }}) {
    command();
    EXPECT_EQ(UndoSteps(), 0);
  }
}

TEST_F(MaskChannelCommands, NewChannelsAndLayerMaskChanges) {
  // A third channel: selected and shown at once, recorded at its place.
  EXPECT_EQ(Recorded([] { do_new_mask(); }), "new_mask mask_type 2 index 3\n");
  ASSERT_NE(doc->selected_mask, nullptr);
  EXPECT_EQ(doc->selected_mask->mask, Channel(2));
  EXPECT_TRUE(mask_is_visible(doc->selected_mask));

  // Enabling twice comes back to where it was, without a step.
  const int steps = UndoSteps();
  layer_mask_enable();
  EXPECT_EQ(lay->layer_mask->enabled, 0);
  layer_mask_enable();
  EXPECT_EQ(lay->layer_mask->enabled, 1);
  EXPECT_EQ(UndoSteps(), steps);

  // A mask from transparency: transparency 128 gives 127 and an opaque pixel.
  DropLayerMask();
  std::vector<uint32_t> row(30, 0x00112233u);
  row[4] = 0x80112233u;
  lay->color_db->pb_put(2, 0, 30, row.data());
  new_layer_mask_from_trans(nullptr);
  ASSERT_NE(lay->layer_mask, nullptr);
  const Rect f = lay->layer_mask->GetFullRect();
  EXPECT_EQ(MaskAt(lay->layer_mask, short(5 + 2 - f.top), short(6 + 4 - f.left)), 127);
  lay->color_db->pb_get(2, 0, 30, row.data());
  EXPECT_EQ(row[4], 0x00112233u);
}

// A changed sense turns every byte over, so the channel loads as the same selection.
TEST_F(MaskChannelCommands, ChangingTheSenseKeepsTheSelection) {
  auto loaded = [&] {
    Rect all{0, 0, 40, 60};
    gLoadProc = load_tile_routine(kCombineReplace);
    load_user_mask(doc, Channel(0), &all);
    std::vector<uint32_t> bytes(60 * 40);
    for (short v = 0; v < 40; ++v) doc->color_db->pb_get(v, 0, 60, bytes.data() + v * 60);
    for (uint32_t& b : bytes) b >>= 24;
    return bytes;
  };
  const auto was = loaded();
  const uint8_t first = MaskAt(Channel(0), 1, 1);
  set_channel_attributes(doc, Channel(0), nullptr, Channel(0)->color, Channel(0)->opacity, 1);
  EXPECT_EQ(MaskAt(Channel(0), 1, 1), 255 - first) << "the bytes are turned over";
  EXPECT_EQ(loaded(), was);
}

// Every step prints, reads back from its text as the same step, and plays as its command does.
TEST_F(MaskChannelCommands, StepsPrintReadBackAndPlay) {
  const char* const lines[] = {
      "new_mask mask_type 2 index 3\n",
      "delete_mask mask_type 2 index 1\n",
      "copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 2\n",
      "copy_mask src_mask_type 3 index 1 dest_mask_type 2 index 0\n",
      "copy_mask_to_floater\n",
      "new_layer_mask\n",
      "delete_layer_mask\n",
      "apply_layer_mask\n",
      "new_layer_mask_from_trans\n",
      "mask_attributes \"Alpha 1\" mask_type 2 index 1 red 255 green 0 blue 16 opacity 40000 visibility 1 "
      "viewMasked 0 enabled 1\n",
      "mask_attributes \"Odd\" mask_type 4 index 1 red 0 green 0 blue 0 opacity 0 visibility 0 viewMasked -1 "
      "enabled 1\n",
  };
  for (const char* printed : lines) {
    SCOPED_TRACE(printed);
    auto parsed = open_memory_writer(false);
    std::string line(printed);
    line.pop_back();
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), line));
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*parsed)), printed);
  }
  // Out of range the values are brought into it.
  auto clamped = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(clamped.get(), "delete_mask mask_type 9 index 40"));
  EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*clamped)), "delete_mask mask_type 3 index 32\n");

  // Played: a new channel where it was recorded, the attributes on the row they name.
  struct Play {
    const char* line;
    bool succeeds;
    std::function<void(MaskChannelCommands&)> check;
  } const plays[] = {
      {"new_mask mask_type 2 index 3", true, [](auto& t) { EXPECT_NE(t.Channel(2), nullptr); }},
      {"new_mask mask_type 2 index 9", false, [](auto&) {}},  // the channel lands at another place
      {"mask_attributes \"Blue\" mask_type 2 index 1 red 0 green 0 blue 255 opacity 1234 visibility 1 "
       "viewMasked 1 enabled 1",
       true,
       [](auto& t) {
         EXPECT_EQ(t.Channel(0)->color, 0x0000FFu);
         EXPECT_EQ(t.Channel(0)->opacity, 1234);
         EXPECT_EQ(t.Channel(0)->viewMasked, 1);
         EXPECT_EQ(std::string(reinterpret_cast<char*>(t.Channel(0)->name + 1), t.Channel(0)->name[0]),
                   "Blue");
         EXPECT_TRUE(mask_is_visible(t.Row(2)));
       }},
      {"copy_mask src_mask_type 2 index 2 dest_mask_type 2 index 0", true,
       [](auto& t) {
         EXPECT_EQ(Contents(t.Channel(t.Channels() - 1), 40, 60), Contents(t.Channel(1), 40, 60));
       }},
      {"delete_mask mask_type 2 index 1", true,
       [](auto& t) { EXPECT_EQ(t.Channels(), 4) << "five channels before"; }},
      {"delete_layer_mask", true, [](auto& t) { EXPECT_EQ(t.lay->layer_mask, nullptr); }},
  };
  for (const Play& p : plays) {
    SCOPED_TRACE(p.line);
    auto parsed = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(parsed.get(), p.line));
    const picturetest::Bytes step = picturetest::bytes_of(*parsed);
    bool played = false;
    const std::string recorded = Recorded([&] { played = picturetest::run_stream(step, kHandlerPlayBack); });
    EXPECT_EQ(played, p.succeeds);
    if (p.succeeds) {
      EXPECT_EQ(recorded, picturetest::print_stream(step)) << "recorded as played";
    }
    p.check(*this);
  }
}

// Malformed text fails with the reader's error and writes no step.
TEST_F(MaskChannelCommands, MalformedTextFails) {
  const char* const lines[] = {
      "new_mask index 1",
      "new_mask mask_type 2",
      "delete_mask mask_type 2 index 1 more",
      "copy_mask src_mask_type 2 index 1 index 2",
      "copy_mask_to_floater now",
      "apply_layer_mask 1",
      "mask_attributes mask_type 2 index 1",
      "mask_attributes \"Unclosed mask_type 2 index 1",
      "mask_attributes \"A\" mask_type 2 index 1 red 1 green 2 blue 3 opacity 4 visibility 1 viewMasked 0",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    err_code = 0;
    auto parsed = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(parsed.get(), line));
    EXPECT_NE(err_code, 0) << "the reader names its error";
    EXPECT_TRUE(picturetest::bytes_of(*parsed).empty());
  }
  // A damaged step: a name longer than the step carries fails to print and to play.
  auto parsed = open_memory_writer(false);
  ASSERT_TRUE(picturetest::parse_script_line(
      parsed.get(),
      "mask_attributes \"AB\" mask_type 2 index 1 red 0 green 0 blue 0 opacity 0 visibility 0 "
      "viewMasked 0 enabled 1"));
  picturetest::Bytes bytes = picturetest::bytes_of(*parsed);
  bytes[24] = 200;  // the name's length byte
  EXPECT_EQ(picturetest::print_stream(bytes).rfind("(failed)", 0), 0u);
  const State was = Now();
  EXPECT_FALSE(picturetest::run_stream(bytes, kHandlerPlayBack));
  EXPECT_TRUE(Now() == was);
}

std::vector<script_list_element>& ListedRows() {
  static std::vector<script_list_element> rows;
  return rows;
}
short CollectRow(script_list_element* element, short) {
  ListedRows().push_back(*element);
  return 0;
}

// Opened in the script list, each step shows its values by kind and place, reads past all of
// them, and a step cut short fails.
TEST_F(MaskChannelCommands, StepsDescribeTheirValuesToTheScriptList) {
  struct Row {
    std::uint16_t kind;
    std::int32_t offset;
  };
  struct Case {
    const char* line;
    std::vector<Row> rows;
  } const cases[] = {
      {"new_mask mask_type 2 index 3", {{kSlShort, 8}, {kSlShort, 10}}},
      {"delete_mask mask_type 2 index 1", {{kSlShort, 8}, {kSlShort, 10}}},
      {"copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 2",
       {{kSlShort, 8}, {kSlShort, 10}, {kSlShort, 12}, {kSlShort, 14}}},
      {"mask_attributes \"Alpha\" mask_type 2 index 1 red 1 green 2 blue 3 opacity 4 visibility 1 viewMasked "
       "0 "
       "enabled 1",
       {{kSlShort, 8},
        {kSlShort, 10},
        {kSlPixel, 12},
        {kSlShort, 16},
        {kSlShort, 18},
        {kSlShort, 20},
        {kSlPascalString, 24}}},
  };
  ScriptListModel& model = script_list_model();
  const ScriptListModel saved = model;
  model.script_group_level = 2;
  model.display_element[2] = true;
  model.sl_elt_proc = CollectRow;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line));
    const picturetest::Bytes token = picturetest::bytes_of(*writer);
    auto reader = open_memory_reader(token);
    token_header header;
    ASSERT_EQ(session_get_bytes(reader.get(), &header, 8, kValueHeader), kReadOk);
    ListedRows().clear();
    script_handler h = handler_for_token(header);
    ASSERT_TRUE(h && h(kHandlerEditorElement, reader.get(), &header, nullptr, false));
    EXPECT_EQ(get_session_offset(reader.get()), std::int32_t(header.length)) << "every value is read past";
    ASSERT_EQ(ListedRows().size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(ListedRows()[i].kind, c.rows[i].kind) << i;
      EXPECT_EQ(ListedRows()[i].offset, c.rows[i].offset) << i;
    }
    auto cut = open_memory_reader(picturetest::Bytes(token.begin(), token.end() - 2));
    ASSERT_EQ(session_get_bytes(cut.get(), &header, 8, kValueHeader), kReadOk);
    EXPECT_FALSE(h(kHandlerEditorElement, cut.get(), &header, nullptr, false)) << "cut short";
  }
  model = saved;
}

// Apply on a layer that is not a plain image layer asks to commit it first; a refusal leaves the
// layer and its mask as they were.
TEST_F(MaskChannelCommands, ApplyOnAGroupAsksAndARefusalChangesNothing) {
  ScopedRestore<PluginShellHooks> shell{plugin_shell_hooks()};
  static int asked = 0;
  asked = 0;
  plugin_shell_hooks().commit_without_asking = nullptr;
  plugin_shell_hooks().ask_commit = [](const std::string&, bool (*)()) -> short {
    ++asked;
    return 2;  // Cancel
  };
  std::unique_ptr<cruiser_group> made(make_empty_cruiser_group());
  ASSERT_NE(made, nullptr);
  cruiser_group& group = *made;
  group.bounds = {5, 6, 25, 36};
  ASSERT_TRUE(new_layer_mask(&group, group.bounds, 255));
  layer_mask* mask = group.layer_mask;
  doc->current_layer = &group;
  const std::string recorded = Recorded([] { layer_mask_apply(); });
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(group.layer_mask, mask) << "the mask stays";
  EXPECT_EQ(recorded, "");
  EXPECT_EQ(UndoSteps(), 0);
  doc->current_layer = lay;
  dispose_layer_mask(&group);
}

}  // namespace
