// The kept stroke in the started program: Record Stroke keeps the next stroke, Playback Stroke
// makes clicks replay it (centred on the click, or from its first point with Shift+Alt), each
// click one undo step; Auto Playback paints random copies over the selection as one undo step and
// records how many, which a replay of the script paints again; Stroke Selection paints the
// selection's outline as one stroke. Screens are compared with reviewed references.
// Run with JOT_WRITE_REFERENCES=1 to write the references anew (then look at them before keeping
// them).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <vector>

#include "EventBuilders.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "StrokePath.h"
#include "UnsavedMark.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/MenuChoices.h"
#include "app/strokes/SavedStrokeMenu.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "autopaint/AutoPainting.h"
#include "picture/model/Canvas.h"
#include "platform/surfaces/ImageCompare.h"
#include "raster/RandomStreams.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionCommands.h"
#include "picture/records/Frisket.h"
#include "app/strokes/StrokeSelectionCommand.h"
#include "strokes/StrokeBuffer.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokePoints.h"

namespace {

using namespace inprocess;
constexpr int kTolerance = 8;
constexpr std::uint16_t kTokenStrokeStart = 1, kTokenStrokeEnd = 3, kTokenAutoPlayback = 72;

int Differing(const platform::Surface& a, const platform::Surface& b) {
  return int(platform::countDifferingPixels(a, b, 0));
}

// A short wave, pressed harder towards its end.
std::vector<Sample> KeptPath() {
  std::vector<Sample> path;
  for (int i = 0; i <= 12; ++i) path.push_back({60.0 + 5 * i, 60.0 + (i % 4 < 2 ? 0 : 8), 0.4 + 0.05 * i});
  return path;
}

// The tokens of a recording, each with the points it holds and the first long of its payload.
struct Token {
  std::uint16_t token;
  std::vector<BrushSavePnt> points;
  std::int32_t value = 0;
};
std::vector<Token> TokensIn(std::span<const std::uint8_t> bytes) {
  SessionChannelPtr reader = open_memory_reader(bytes);
  std::vector<Token> all;
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    Token t{h.token, {}};
    const bool points = h.token == kTokenPoint32 || h.token == kTokenMultiPoint32;
    if (points) {
      if (!read_stroke_points(reader.get(), h, t.points)) break;
    } else if (h.token == kTokenAutoPlayback) {
      if (session_get_bytes(reader.get(), &t.value, 4, kValueLongs) != kReadOk) break;
    } else if (skip_token(reader.get(), &h) != kReadOk) {
      break;
    }
    all.push_back(t);
  }
  return all;
}

class StrokePlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    ASSERT_NE(program.Area(), nullptr);
    scripting_state().session_storage_type = kStorageMemory;
  }
  void TearDown() override {
    stroke_playback = false;
    stroke_record = false;
    // A selection left on the page would limit the next test's strokes.
    if (canvas::main_buffer) execute_command("MenuSelect|None", CMDParams(0, 0, true));
  }
  void Run(const char* key) {
    ASSERT_EQ(execute_command(key, CMDParams(0, 0, true)), CommandStatus::ran) << key;
  }
  // Keeps a stroke painted along KeptPath with Record Stroke.
  void KeepAStroke() {
    Run("MenuBrushPalette|Record_Stroke");
    EXPECT_TRUE(stroke_record);
    program.Stroke(StrokeEvents(program, KeptPath(), false));
    program.Settle();
    EXPECT_FALSE(stroke_record) << "one stroke is kept";
    EXPECT_GT(nstroke, 5);
  }
  void ClickAt(double h, double v, std::uint16_t modifiers) {
    const platform::Point at = program.ScreenPoint(h, v);
    for (EventType type : {EventType::MouseMoved, EventType::MouseDown, EventType::MouseUp}) {
      Event e = Program::Pointer(type, at);
      e.modifiers = modifiers;
      program.Deliver(e);
    }
    program.Settle();
  }
  // Runs `action` while a script records in memory; the recorded tokens.
  template <class Action>
  std::vector<Token> Recorded(Action action, std::vector<std::uint8_t>* script = nullptr) {
    session_channel* channel = start_recording_session(true);
    EXPECT_NE(channel, nullptr);
    if (!channel) return {};
    action();
    rec_end_time(channel);
    const auto bytes = memory_stream_bytes(*channel);
    if (script) script->assign(bytes.begin(), bytes.end());
    std::vector<Token> tokens = TokensIn(bytes);
    token_end(channel);
    delete channel;
    return tokens;
  }
  static bool Play(const std::vector<std::uint8_t>& script) {
    auto* state = new playback_state;
    state->channel = open_memory_reader(script).release();
    state->previous = playback_globals().global_pbs;
    playback_globals().global_pbs = state;
    while (playback_step(state, false)) {
    }
    return playback_stop(true);
  }

  Program program;
};

// The brush palette menu offers its stroke items once they can run: playing and saving need a kept
// stroke.
TEST_F(StrokePlayback, TheBrushPaletteMenuOffersTheStrokeItemsThatCanRun) {
  start_stroke();  // no stroke kept yet
  struct Case {
    const char* key;
    bool before, after;
  } const cases[] = {
      {"MenuBrushPalette|Record_Stroke", true, true},  {"MenuBrushPalette|Playback_Stroke", false, true},
      {"MenuBrushPalette|Auto_Playback", false, true}, {"MenuBrushPalette|Use_Stroke_Data", true, true},
      {"MenuBrushPalette|Save_Stroke", false, true},   {"MenuSelect|Stroke_Selection", false, false},
  };
  for (Case const& c : cases) EXPECT_EQ(is_command_enabled(c.key), c.before) << c.key;
  KeepAStroke();
  for (Case const& c : cases) EXPECT_EQ(is_command_enabled(c.key), c.after) << c.key << " with a kept stroke";
  const Rect area{100, 120, 220, 300};
  ASSERT_TRUE(make_new_rect_selection(canvas::main_buffer, &area, false));
  EXPECT_TRUE(is_command_enabled("MenuSelect|Stroke_Selection")) << "with a selection";
}

// Save Stroke names the kept stroke and lists it, checked, in the Strokes submenu of the brush
// selector bar's menu; choosing it keeps it again, and Delete Stroke asks, then takes it away.
TEST_F(StrokePlayback, ASavedStrokeIsListedChosenAndDeletedFromTheStrokesSubmenu) {
  KeepAStroke();
  const short kept = nstroke;
  platform::Menu* menu = GetMenuInfo(kStrokesMenuKey).menu;
  ASSERT_NE(menu, nullptr) << "the brush selector bar's menu has its Strokes submenu";
  const short before = menu->itemCount();
  platform::DialogHost& host = *program.context.dialogs;
  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kStrokeNameDialog).type(3, "Program wave"));
  Run("MenuBrushPalette|Save_Stroke");
  ASSERT_EQ(menu->itemCount(), before + 1);
  EXPECT_EQ(menu->item(menu->itemCount())->text, "Program wave");
  EXPECT_TRUE(menu->isItemChecked(menu->itemCount()));
  EXPECT_TRUE(is_command_enabled("MenuUnknown|DeleteStroke"));

  start_stroke();
  ASSERT_EQ(nstroke, 0);
  do_menu((long(GetMenuInfo(kStrokesMenuKey).id) << 16) | menu->itemCount(), 0, nullptr);
  EXPECT_EQ(nstroke, kept) << "the chosen stroke is kept again";

  host.recorder().clear();
  host.script().push(platform::DialogAnswer::hit(1, kStrokeDeleteAlert));
  Run("MenuUnknown|DeleteStroke");
  EXPECT_EQ(host.recorder().records().size(), 1u) << "asked once";
  EXPECT_EQ(menu->itemCount(), before);
}

TEST_F(StrokePlayback, ClicksReplayTheKeptStrokeCentredOrFromItsStartEachOneUndoStep) {
  KeepAStroke();
  Run("MenuBrushPalette|Playback_Stroke");
  EXPECT_TRUE(stroke_playback);
  platform::Surface before = program.Screen();
  ClickAt(150, 160, 0);
  ClickAt(300, 160, 0);
  EXPECT_GT(Differing(before, program.Screen()), 100) << "the clicks paint";
  const platform::Surface two = program.Screen();
  // Shift+Alt: the kept stroke's first point lands on the click, so it reaches right of it only.
  ClickAt(200, 240, platform::kShift | platform::kAlt);
  const platform::Surface three = program.Screen();
  referencescreens::ExpectLikeReference(three, "stroke-playback.png", kTolerance);
  const platform::Point click = program.ScreenPoint(200, 240);
  int left = 0, right = 0;
  for (int y = click.y - 20; y <= click.y + 20; ++y)
    for (int x = click.x - 70; x <= click.x + 70; ++x)
      if (three.pixel(x, y) != two.pixel(x, y)) (x < click.x - 3 ? left : right) += 1;
  EXPECT_EQ(left, 0) << "nothing before the first point";
  EXPECT_GT(right, 50);

  program.Key('z', platform::kControl);
  EXPECT_EQ(Differing(two, program.Screen()), 0) << "one undo takes back one click";
  Run("MenuBrushPalette|Playback_Stroke");
  EXPECT_FALSE(stroke_playback);
  ClickAt(300, 240, 0);
  EXPECT_FALSE(Differing(two, program.Screen()) == 0) << "without playback a click paints a dab of its own";
}

TEST_F(StrokePlayback, AutoPlaybackPaintsItsStrokesAsOneStepAndAScriptPaintsAsMany) {
  KeepAStroke();
  canvas* doc = canvas::main_buffer;
  const Rect area{120, 100, 260, 360};
  ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
  // The selection only places the strokes: painting is not limited by it, so they show whole.
  doc->selection_limits_drawing = 0;
  program.Settle();
  const platform::Surface before = program.Screen();
  const long strokes = AutoPainting::instance().NumberOfRandomStrokes();
  rnd_seed() = 12345;  // the random places, the same whichever test ran before
  std::vector<std::uint8_t> script;
  const auto tokens = Recorded([&] { Run("MenuBrushPalette|Auto_Playback"); }, &script);
  program.Settle();
  const auto run = std::find_if(tokens.begin(), tokens.end(),
                                [](Token const& t) { return t.token == kTokenAutoPlayback; });
  ASSERT_NE(run, tokens.end());
  EXPECT_EQ(run->value, strokes);
  const platform::Surface painted = program.Screen();
  EXPECT_GT(Differing(before, painted), 1000);
  referencescreens::ExpectLikeReference(painted, "auto-playback.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Differing(before, program.Screen()), 0) << "one undo takes back the whole run";

  // Played back, the step paints the count it recorded, whatever auto-painting says now.
  AutoPainting::instance().SetNumberOfRandomStrokes(3);
  const auto again = Recorded([&] { EXPECT_TRUE(Play(script)); });
  AutoPainting::instance().SetNumberOfRandomStrokes(strokes);
  program.Settle();
  const auto replayed =
      std::find_if(again.begin(), again.end(), [](Token const& t) { return t.token == kTokenAutoPlayback; });
  ASSERT_NE(replayed, again.end());
  EXPECT_EQ(replayed->value, strokes);
  EXPECT_GT(Differing(before, program.Screen()), 1000);
}

// The points of the recorded strokes, and their start and end tokens in order.
void StrokesIn(std::vector<Token> const& tokens, std::vector<std::uint16_t>& kinds,
               std::vector<BrushSavePnt>& points) {
  for (Token const& t : tokens) {
    if (t.token == kTokenStrokeStart || t.token == kTokenStrokeEnd) kinds.push_back(t.token);
    points.insert(points.end(), t.points.begin(), t.points.end());
  }
}

// An outline of four points and its closing one is one stroke of five points, time k at point k,
// full pressure, each half a pixel up and left of its outline point.
TEST_F(StrokePlayback, AnOutlineOfFourPointsIsOneStrokeOfFive) {
  frisket square;
  square.npoints = 4;
  square.points = static_cast<int32_t*>(std::malloc(10 * sizeof(int32_t)));
  ASSERT_NE(square.points, nullptr);
  const int32_t corners[10] = {100, 100, 200, 100, 200, 180, 100, 180, 100, 100};
  for (int i = 0; i < 10; ++i) square.points[i] = corners[i] * 0x10000;
  const auto tokens = Recorded([&] { EXPECT_TRUE(stroke_selection(&square)); });
  std::vector<std::uint16_t> kinds;
  std::vector<BrushSavePnt> points;
  StrokesIn(tokens, kinds, points);
  EXPECT_EQ(kinds, (std::vector<std::uint16_t>{kTokenStrokeStart, kTokenStrokeEnd}));
  ASSERT_EQ(points.size(), 5u);
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(points[k].ticks, int32_t(k));
    EXPECT_EQ(points[k].pressure, 0x10000);
    EXPECT_EQ(points[k].x, corners[2 * k] * 0x10000 - 0x8000);
    EXPECT_EQ(points[k].y, corners[2 * k + 1] * 0x10000 - 0x8000);
  }
}

// The command traces the rectangle into an outline and paints it as one closed stroke, one undo
// step.
TEST_F(StrokePlayback, StrokeSelectionPaintsTheRectanglesOutlineAsOneStroke) {
  canvas* doc = canvas::main_buffer;
  const Rect area{100, 120, 220, 300};
  ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
  doc->selection_limits_drawing = 0;  // the outline shows on both sides of the edge
  program.Settle();
  const platform::Surface before = program.Screen();
  const auto tokens = Recorded([&] { Run("MenuSelect|Stroke_Selection"); });
  program.Settle();
  std::vector<std::uint16_t> kinds;
  std::vector<BrushSavePnt> points;
  StrokesIn(tokens, kinds, points);
  EXPECT_EQ(kinds, (std::vector<std::uint16_t>{kTokenStrokeStart, kTokenStrokeEnd}));
  ASSERT_GE(points.size(), 5u);
  for (std::size_t k = 0; k < points.size(); ++k) {
    EXPECT_EQ(points[k].ticks, int32_t(k));
    EXPECT_EQ(points[k].pressure, 0x10000);
  }
  EXPECT_EQ(points.front().x, points.back().x) << "closed";
  EXPECT_EQ(points.front().y, points.back().y);
  referencescreens::ExpectLikeReference(program.Screen(), "stroke-selection.png", kTolerance);
  program.Key('z', platform::kControl);
  EXPECT_TRUE(unsavedmark::UndoneExactly(before, program.Screen(), program.PageCloseBox()))
      << "one undo takes back the outline";
}

}  // namespace
