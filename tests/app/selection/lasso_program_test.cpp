// The lasso on the program started in process: picked from the toolbox, by its command or by its
// key, a drag around a shape selects inside the outline drawn, fitted into curves (marching ants
// after, a dotted trail during), as one undo step; Shift adds an outline, Alt takes one away, a
// click deselects; the drags recorded play back to the same mask. The trail and the ants are
// compared with reviewed references (JOT_WRITE_REFERENCES=1 writes them anew; look at them before
// keeping them).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/layertools/LayerPointer.h"
#include "docwindow/selectiontools/SelectionModes.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "picture/model/Canvas.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/sliders/SliderControl.h"
#include "picture/records/Frisket.h"
#include "platform/windows/Frame.h"
#include "selection/SelectionCommands.h"
#include "selection/marquee/MarqueeDrawing.h"
#include "selection/paths/FrisketSettings.h"

namespace {

using namespace inprocess;

constexpr int kTolerance = 8;
constexpr short kLasso = 5;
constexpr short kFeatherCategory = 268;
using Outline = std::vector<std::pair<int, int>>;
// A pentagon around (110, 80) in picture pixels, clear of the property bar.
Outline const kPentagon{{60, 40}, {160, 40}, {170, 90}, {110, 130}, {50, 90}};

class LassoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    ASSERT_EQ(canvas::main_buffer->zoom, 0x10000) << "the drags below count screen pixels as picture pixels";
    previousTool = CToolSelector::CurrentTool();
    SetSelectionMode(2);
    release_marquee_bitmaps();
    last_pointer_press().known = false;
  }
  void TearDown() override {
    CToolSelector::Instance().SetNewTool(previousTool);
    release_marquee_bitmaps();
  }
  void Pick() {
    set_tool_toolbox(short(kLasso - 1));
    ASSERT_EQ(CToolSelector::CurrentTool(), kLasso);
  }
  // A press at the outline's first point, the pointer along its sides in steps of at most 8 screen
  // pixels back to near the start, and a release there.
  void Lasso(Outline const& outline, std::uint16_t modifiers = 0) {
    std::vector<Event> events;
    auto add = [&](EventType type, double h, double v) {
      Event e;
      e.type = type;
      e.where = program.ScreenPoint(h + 0.5, v + 0.5);
      e.button = 1;
      e.buttons = type == EventType::MouseUp ? 0 : platform::kLeftButton;
      e.modifiers = modifiers;
      events.push_back(e);
    };
    add(EventType::MouseDown, outline[0].first, outline[0].second);
    for (std::size_t i = 0; i < outline.size(); ++i) {
      auto const [h0, v0] = outline[i];
      auto const [h1, v1] = outline[(i + 1) % outline.size()];
      int const steps = std::max(1, std::max(std::abs(h1 - h0), std::abs(v1 - v0)) / 8);
      bool const last = i + 1 == outline.size();
      for (int s = 1; s <= steps - (last ? 1 : 0); ++s)
        add(EventType::MouseMoved, h0 + (h1 - h0) * double(s) / steps, v0 + (v1 - v0) * double(s) / steps);
    }
    Event up = events.back();
    up.type = EventType::MouseUp;
    up.buttons = 0;
    events.push_back(up);
    program.Stroke(events);
  }
  void Click(int h, int v) { Lasso(Outline{{h, v}}); }
  static uint32_t Mask(int h, int v) { return canvas::main_buffer->color_db->GetPixel(v, h) >> 24; }
  static std::vector<uint8_t> Masks(canvas* doc) {
    std::vector<uint8_t> all;
    for (int v = 0; v < doc->height; ++v)
      for (int h = 0; h < doc->width; ++h) all.push_back(uint8_t(doc->color_db->GetPixel(v, h) >> 24));
    return all;
  }
  // Whether each point is selected (mask 0) or not (255) as listed.
  static void ExpectSelected(std::vector<std::tuple<int, int, bool>> const& points, char const* what) {
    for (auto [h, v, in] : points) EXPECT_EQ(Mask(h, v), in ? 0u : 255u) << what << " at " << h << "," << v;
  }
  void Look(std::string const& name) {
    release_marquee_bitmaps();
    program.clock.advance(200);
    program.Settle();
    referencescreens::ExpectLikeReference(program.Screen(), name, kTolerance);
  }
  // A press and release at a point of the property bar's content.
  void PressBar(short h, short v, std::vector<platform::Point> const& path = {}) {
    palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
    ASSERT_TRUE(bar && bar->window);
    platform::Rect const c = platform::contentRect(*bar->window);
    Event e;
    e.type = EventType::MouseDown;
    e.where = {c.x + h, c.y + v};
    e.button = 1;
    e.buttons = platform::kLeftButton;
    std::vector<Event> events{e};
    for (platform::Point p : path) {
      e.type = EventType::MouseMoved;
      e.where = {c.x + p.x, c.y + p.y};
      events.push_back(e);
    }
    e.type = EventType::MouseUp;
    e.buttons = 0;
    events.push_back(e);
    program.Stroke(events);
  }
  // Drags the bar's feather slider from its thumb to where `value` (16.16) sits.
  void Feather(long value) {
    auto* s = dynamic_cast<palettes::slider_object*>(palettes::get_slider_object(kFeatherCategory));
    ASSERT_NE(s, nullptr) << "the bar's feather slider";
    slider* legacy = s->sldr.get();
    auto centre = [&](long v) {
      Rect const r = palettes::slider_indicator_rect(legacy, palettes::slider_position_for(legacy, v));
      return platform::Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    };
    platform::Point const from = centre(s->GetFixed()), to = centre(value);
    PressBar(short(from.x), short(from.y), {{(from.x + to.x) / 2, from.y}, to});
  }
  static frisket* FirstPath() {
    queue* q = &canvas::main_buffer->friskets;
    return q->next == q ? nullptr : static_cast<frisket*>(q->next);
  }
  void None() {
    execute_command("MenuSelect|None", CMDParams(0, 0, true));  // disabled without a selection
    program.Settle();
  }

  Program program;
  short previousTool = 1;
};

TEST_F(LassoProgram, TheToolboxItsCommandAndItsKeyPickTheLasso) {
  Pick();
  CToolSelector::Instance().SetNewTool(1);
  EXPECT_EQ(execute_command("Toolbox|Lasso", CMDParams(0, 0, true)), CommandStatus::ran);
  program.Settle();
  EXPECT_EQ(CToolSelector::CurrentTool(), kLasso);
  CToolSelector::Instance().SetNewTool(1);
  program.Key('l', 0);
  EXPECT_EQ(CToolSelector::CurrentTool(), kLasso) << "the L key";
}

TEST_F(LassoProgram, ADragSelectsInsideItsOutlineAsOneUndoStep) {
  canvas* doc = canvas::main_buffer;
  None();
  Pick();
  int const members = countqueue(&doc->members);
  program.backend().captureAfter(12);
  Lasso(kPentagon);
  referencescreens::ExpectLikeReference(program.backend().captured(), "lasso-trail.png", kTolerance);
  ASSERT_TRUE(doc->selection_active);
  ExpectSelected({{110, 80, true},
                  {62, 42, true},
                  {165, 88, true},
                  {110, 125, true},
                  {55, 89, true},
                  {110, 35, false},
                  {175, 90, false},
                  {60, 120, false},
                  {160, 120, false}},
                 "the pentagon");
  EXPECT_FALSE(doc->rectangle_selection);
  // The outline is fitted: the sharp top right corner comes out rounded (2 pixels inside the drawn
  // corner stay out) while the top left one stays nearly square; the path carries curve records,
  // and the fitted shape does not stay in the picture.
  ExpectSelected({{158, 42, false}, {61, 41, true}}, "the fitted corners");
  ASSERT_NE(FirstPath(), nullptr);
  EXPECT_GT(FirstPath()->nbez, 0) << "curves, not the drawn polygon";
  EXPECT_EQ(countqueue(&doc->members), members) << "no shape left behind";
  Look("lasso-selection.png");

  program.Key('z', platform::kControl);
  EXPECT_FALSE(doc->selection_active) << "undone in one step";
  EXPECT_TRUE(emptyqueue(&doc->friskets)) << "its path went with it";
  program.Key('z', platform::kControl | platform::kShift);
  EXPECT_TRUE(doc->selection_active) << "and redone";
  EXPECT_EQ(Mask(110, 80), 0u);
  EXPECT_EQ(countqueue(&doc->members), members) << "undo and redo bring back no shape";
  None();
}

// The bar under the lasso: its buttons clear and smooth the selection (each one undo step), its
// slider feathers the selected path, and its swatch shows the mask colour.
TEST_F(LassoProgram, TheBarClearsSmoothsAndFeathersTheSelectionAndShowsTheMaskColour) {
  ScopedRestore<uint32_t> colour{frisket_color};
  None();
  Pick();
  Lasso(kPentagon);
  ASSERT_NE(FirstPath(), nullptr);
  int const drawn = FirstPath()->npoints;

  PressBar(396, 14);  // Smooth
  ASSERT_NE(FirstPath(), nullptr);
  EXPECT_NE(FirstPath()->npoints, drawn) << "the outline was smoothed";
  program.Key('z', platform::kControl);
  ASSERT_NE(FirstPath(), nullptr);
  EXPECT_EQ(FirstPath()->npoints, drawn) << "smoothing is one undo step";

  Feather(10 << 16);
  ASSERT_NE(FirstPath(), nullptr);
  EXPECT_NEAR(FirstPath()->feather_radius / 65536.0, 10, 2) << "the selected path is feathered";
  EXPECT_GT(Mask(110, 41), 0u) << "its edge softened";
  EXPECT_LT(Mask(110, 41), 255u);
  Feather(0);

  set_mask_color(0x000000FF);
  Look("lasso-bar-mask-colour.png");

  PressBar(348, 14);  // Clear
  EXPECT_EQ(FirstPath(), nullptr) << "cleared";
  EXPECT_EQ(Mask(110, 80), 255u);
  program.Key('z', platform::kControl);
  EXPECT_NE(FirstPath(), nullptr) << "clearing is one undo step";
  EXPECT_EQ(Mask(110, 80), 0u);
  None();
}

TEST_F(LassoProgram, ShiftAddsAltTakesAwayAndAClickDeselects) {
  canvas* doc = canvas::main_buffer;
  None();
  Pick();
  Lasso(kPentagon);
  Lasso(Outline{{200, 40}, {260, 40}, {260, 100}, {200, 100}}, platform::kShift);
  ExpectSelected({{110, 80, true}, {230, 70, true}, {185, 70, false}}, "Shift adds a square");
  Lasso(Outline{{90, 60}, {130, 60}, {130, 100}, {90, 100}}, platform::kAlt);
  ExpectSelected({{110, 80, false}, {70, 60, true}, {230, 70, true}}, "Alt takes its middle away");
  Lasso(Outline{{180, 5}, {280, 5}, {280, 30}, {180, 30}});
  ExpectSelected({{230, 15, true}, {70, 60, false}, {230, 70, false}}, "a plain drag outside starts afresh");

  Click(220, 120);
  EXPECT_FALSE(doc->selection_active) << "a click deselects";
  program.Key('z', platform::kControl);
  EXPECT_TRUE(doc->selection_active) << "undo brings it back";
  EXPECT_EQ(Mask(230, 15), 0u);

  None();
  Lasso(kPentagon, platform::kAlt);
  EXPECT_FALSE(doc->selection_active) << "nothing to take away from";
  EXPECT_EQ(Mask(110, 80), 255u);
  Lasso(kPentagon, platform::kAlt | platform::kShift);
  EXPECT_FALSE(doc->selection_active) << "Alt+Shift picks a colour and selects nothing";
  EXPECT_EQ(Mask(110, 80), 255u);
}

// A plain press inside the selection drags it, its path and the mask with it, rather than drawing;
// the move is one undo step.
TEST_F(LassoProgram, APlainPressInsideTheSelectionDragsIt) {
  canvas* doc = canvas::main_buffer;
  None();
  Pick();
  Lasso(kPentagon);
  ASSERT_EQ(Mask(110, 80), 0u);
  ASSERT_NE(FirstPath(), nullptr);
  int32_t const left = FirstPath()->bounds.min_a;
  program.Stroke(StraightDrag(program.ScreenPoint(110.5, 80.5), 40, 30, 0));
  EXPECT_EQ(doc->current_layer, nullptr) << "nothing floated";
  ASSERT_NE(FirstPath(), nullptr);
  EXPECT_EQ(FirstPath()->bounds.min_a, left + (40 << 16)) << "the path moved with the pointer";
  EXPECT_EQ(Mask(150, 110), 0u) << "the selection with it";
  EXPECT_EQ(Mask(62, 42), 255u);
  program.Key('z', platform::kControl);
  EXPECT_EQ(FirstPath()->bounds.min_a, left) << "one undo step";
  EXPECT_EQ(Mask(62, 42), 0u);
  None();
}

TEST_F(LassoProgram, TheDragsRecordedPlayBackToTheSameSelection) {
  // A session starts from the whole page as its rectangle.
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  script_session_hooks().rectangular_selection = [](std::int16_t rect[4]) {
    canvas* doc = canvas::main_buffer;
    if (!doc) return false;
    rect[0] = rect[1] = 0;
    rect[2] = doc->height;
    rect[3] = doc->width;
    return true;
  };
  ScopedRestore<ScriptingState> scripting{scripting_state()};
  scripting_state().session_storage_type = kStorageMemory;
  canvas* first = canvas::main_buffer;
  None();
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  Pick();
  Lasso(kPentagon);
  Lasso(Outline{{90, 60}, {130, 60}, {130, 100}, {90, 100}}, platform::kAlt);
  rec_end_time(channel);
  auto const bytes = memory_stream_bytes(*channel);
  std::vector<std::uint8_t> const script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  std::vector<uint8_t> const made = Masks(first);
  ASSERT_EQ(Mask(70, 60), 0u);
  ASSERT_EQ(Mask(110, 80), 255u);

  canvas* copy = make_picture(first->height, first->width, "copy", 0xFFFFFFFF, false);
  ASSERT_NE(copy, nullptr);
  ASSERT_TRUE(make_edit_window(copy));
  ASSERT_EQ(canvas::main_buffer, copy);
  auto* state = new playback_state;
  state->channel = open_memory_reader(script).release();
  state->previous = playback_globals().global_pbs;
  playback_globals().global_pbs = state;
  while (playback_step(state, false)) {
  }
  EXPECT_TRUE(playback_stop(true));
  program.Settle();
  std::vector<uint8_t> const played = Masks(copy);
  int differing = 0;
  for (std::size_t i = 0; i < made.size(); ++i)
    if (played[i] != made[i] && differing++ < 5)
      ADD_FAILURE() << "at " << i % first->width << "," << i / first->width << ": " << int(played[i])
                    << " played, " << int(made[i]) << " drawn";
  EXPECT_EQ(differing, 0) << "the played selection differs";
  EXPECT_TRUE(copy->selection_active);
  copy->edit_area->GetDocWindow()->CloseFile(false);
}

}  // namespace
