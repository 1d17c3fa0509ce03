// Two switches of the brush controls. Use Clone Colour as a script setting ("use_clone_color",
// parameter 18): parsed, printed and played back, and the colour controls greyed only while a
// painting tool paints with the clone's colour. Align Brush to Path: possible only with a shape in
// the document and freehand drawing, its control lit only when it comes on under a painting tool,
// and a stroke never waits for a shape that is not there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "palettes/RecordingControl.h"
#include "ScopedRestore.h"
#include "app/brushes/AlignToPathToggle.h"
#include "app/brushes/clone/CloneColourCommand.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/AlignToPath.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/tree/LayerQueries.h"
#include "picture/tree_fixture.h"
#include "scripting/script_stream_support.h"
#include "scripting/tokens/ScriptRegistry.h"

namespace {

using picturetest::Bytes;

// Ids for CreateTool. The second stands in these tests for a tool that does not paint.
constexpr short kBrushTool = 1, kRectangleShapeTool = 11;

// Palette controls that record what they are told, one per update category watched.
class Controls {
 public:
  // The state and hooks are saved by the member initialisers before this body changes them. The
  // table is set up before the controls register in it, and the hooks lead to the real palette
  // functions, so updates sent through them reach the recording controls.
  explicit Controls(std::vector<short> categories) {
    palettes::init_update_table();
    palette_hooks().enable_disable_category = palettes::enable_disable_objects_in_updt_cat;
    palette_hooks().update_bool_dispatcher = palettes::update_bool_dispatcher;
    palette_hooks().update_short_dispatcher = palettes::update_short_dispatcher;
    for (short c : categories) {
      // Held by pointer because the table keeps the control's address: growing the vector moves
      // the pairs but not the controls.
      controls_.push_back({c, std::make_unique<RecordingControl>(c)});
      palettes::update_table_manager(true, c, controls_.back().second.get());
    }
  }
  // Unregisters the controls while they still exist; the members are destroyed only after this
  // body, the controls first, then the saved hooks and state are put back.
  ~Controls() {
    for (auto& [c, control] : controls_) palettes::update_table_manager(false, c, control.get());
  }
  // Returns a copy, which a later clear() leaves alone. A category that is not watched gives an
  // empty list, the same as a control that was told nothing.
  std::vector<Told> told(short category) const {
    for (auto const& [c, control] : controls_)
      if (c == category) return control->told;
    return {};
  }
  void clear() {
    for (auto& [c, control] : controls_) control->told.clear();
  }

 private:
  ScopedRestore<palettes::PalettesState> state_{palettes::palettes_state};
  ScopedRestore<PaletteHooks> hooks_{palette_hooks()};
  std::vector<std::pair<short, std::unique_ptr<RecordingControl>>> controls_;
};

// Makes `id` the current tool for as long as it lives.
class CurrentTool {
 public:
  // The swap hands back the previous tool, which is owned here until the destructor returns it.
  explicit CurrentTool(short id)
      : kept_(CToolSelector::Instance().SwapCurrentTool(CToolSelector::CreateTool(id))) {}
  ~CurrentTool() { CToolSelector::Instance().SwapCurrentTool(std::move(kept_)); }

 private:
  std::unique_ptr<CTool> kept_;
};

class CloneColourSetting : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registers just the one handler, so the tests parse and play back this setting alone.
    ASSERT_TRUE(initialize_scripts(std::vector<script_handler>{proc_use_clone_color}));
  }
  void TearDown() override { terminate_scripts(); }
  ScopedRestore<BrushDefinition> brush_{bdef};
};

TEST_F(CloneColourSetting, TheCheckBoxParsesPrintsAndRefusesOtherWords) {
  for (const char* line : {"use_clone_color checked", "use_clone_color unchecked"}) {
    SCOPED_TRACE(line);
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(stream.get(), line));
    const Bytes bytes = picturetest::bytes_of(*stream);
    ASSERT_EQ(bytes.size(), 10u) << "a short parameter change";
    // The parameter number is stored high byte first: bytes 0 and 18 give (0 << 8) | 18 = 18.
    EXPECT_EQ((bytes[2] << 8) | bytes[3], 18);
    EXPECT_EQ(picturetest::print_stream(bytes), std::string(line) + "\n");
  }
  // The word missing, a number in its place, and a word too many: each must make the whole line
  // fail.
  for (const char* bad : {"use_clone_color", "use_clone_color 1", "use_clone_color checked twice"}) {
    auto nothing = open_memory_writer(false);
    EXPECT_FALSE(picturetest::parse_script_line(nothing.get(), bad)) << bad;
  }
}

TEST_F(CloneColourSetting, PlayedBackItSetsTheSwitchAndIsRecordedAgain) {
  ASSERT_TRUE(CToolSelector::HasTool(kRectangleShapeTool));
  struct Case {
    const char* line;
    short tool;
    bool on;
    bool greyed;  // the colour controls
  } const cases[] = {
      {"use_clone_color checked", kBrushTool, true, true},
      {"use_clone_color checked", kRectangleShapeTool, true, false},  // not a painting tool
      {"use_clone_color unchecked", kBrushTool, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " tool " + std::to_string(c.tool));
    CurrentTool tool(c.tool);
    // Built after the tool is swapped in and destroyed before it is swapped out, so neither swap
    // adds to what the controls are told.
    Controls controls({336, 136, 4, 401});
    // Starts from the opposite value, so the check after playback passes only if the command
    // really changed the switch.
    bdef.clone_sample = !c.on;
    auto stream = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(stream.get(), c.line));
    const Bytes played = picturetest::bytes_of(*stream);
    // Opened after the line is parsed and just before playback, so it holds only what playing the
    // command records.
    SessionChannelPtr recording = open_memory_writer(true);
    ASSERT_TRUE(picturetest::run_stream(played, kHandlerPlayBack));
    EXPECT_EQ(bdef.clone_sample, c.on);
    EXPECT_EQ(picturetest::bytes_of(*recording), played) << "recorded again";
    EXPECT_EQ(controls.told(336), (std::vector<Told>{{"SetShort", c.on, false}}));
    // Greying depends on the tool as well as the switch. In the second row the switch is on under
    // the shape tool, so both categories are told Enable true and 401 is told false; in the first
    // row the brush tool turns these round.
    for (short category : {136, 4})
      EXPECT_EQ(controls.told(category), (std::vector<Told>{{"Enable", !c.greyed, true}})) << category;
    EXPECT_EQ(controls.told(401), (std::vector<Told>{{"SetBool", c.greyed, false}}));
  }
}

class AlignToPath : public ::testing::Test {
 protected:
  // The switch and the draw style are global and outlive a test, so both are put into a known
  // state. The toggle only flips, hence the loop, which does nothing when the switch is already
  // off. The hooks were saved by the hooks_ member before this runs.
  void SetUp() override {
    doc_ = picturetest::make_document(60, 80, 0xFF000000);
    canvas::main_buffer = doc_;
    align_to_path_hooks().align_to_path_test = align_to_path_allowed;
    external_set_draw_style_brush(false);
    while (get_toggle_to_path()) toggle_align_to_path();
  }
  void TearDown() override {
    while (get_toggle_to_path()) toggle_align_to_path();
    external_set_draw_style_brush(false);
    // Cleared before the delete, so the global never points to a freed document.
    canvas::main_buffer = nullptr;
    delete doc_;
  }
  void AddShape() {
    auto* s = new shape;
    s->kind = kCruiserShape;
    s->name = TKVStringUTF8("S");
    picturetest::fill(doc_, {s});
  }
  canvas* doc_ = nullptr;
  ScopedRestore<AlignToPathHooks> hooks_{align_to_path_hooks()};
};

TEST_F(AlignToPath, ItNeedsAShapeAndFreehandDrawing) {
  struct Case {
    const char* name;
    bool shape, straight, allowed;
  } const cases[] = {
      {"no shape", false, false, false},
      {"a shape", true, false, true},
      {"a shape, straight lines", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document is shared by the rows: the shape added in the second row is still there for the
    // third, so the row without a shape has to come first.
    if (c.shape && !find_layer(doc_, kCruiserShape, nullptr)) AddShape();
    external_set_draw_style_brush(c.straight);
    Controls controls({406});
    EXPECT_FALSE(brush_aligns_to_path()) << "off, nothing aligns";
    // Turning the switch on succeeds even where aligning is impossible; the refusal comes only
    // when the brush asks.
    toggle_align_to_path();
    ASSERT_TRUE(get_toggle_to_path());
    // Forgets the message sent by switching on, so what is read below comes from the brush's
    // question.
    controls.clear();
    // This call does more than answer: when aligning is not possible it also turns the switch off
    // and tells the control. It must therefore come before the checks that follow. In the third
    // row there is a shape but straight lines are on, so it returns false and 406 is last told
    // false.
    EXPECT_EQ(brush_aligns_to_path(), c.allowed) << "the brush tool's question";
    EXPECT_EQ(get_toggle_to_path(), c.allowed) << "refused, the switch goes off";
    if (!c.allowed) {
      ASSERT_FALSE(controls.told(406).empty());
      EXPECT_EQ(controls.told(406).back(), (Told{"SetBool", false, false}));
    }
    EXPECT_EQ(can_align_to_path(), c.allowed);
    while (get_toggle_to_path()) toggle_align_to_path();
  }
}

TEST_F(AlignToPath, ItsControlIsLitWhenItComesOnUnderAPaintingTool) {
  struct Case {
    short tool;
    bool lit_on, lit_off;
  } const cases[] = {{kBrushTool, true, false}, {kRectangleShapeTool, false, false}};
  // Each row switches on and then off and expects exactly two messages in that order. Under the
  // shape tool the switch does come on, yet the control is told false both times; under the brush
  // tool it is told true, then false.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    CurrentTool tool(c.tool);
    Controls controls({406});
    toggle_align_to_path();
    EXPECT_TRUE(get_toggle_to_path());
    toggle_align_to_path();
    EXPECT_FALSE(get_toggle_to_path());
    EXPECT_EQ(controls.told(406),
              (std::vector<Told>{{"SetBool", c.lit_on, false}, {"SetBool", c.lit_off, false}}));
  }
}

}  // namespace
