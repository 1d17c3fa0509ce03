// Clone points placed as a user places them, in the started program: with the cloner, Alt and a
// click make the document the clone source at that point, and the first stroke's start (or an
// Alt+Shift click) is where the source lands, so the stroke copies the source from that offset;
// the rubber stamp places its point with its own brush in force and the user's brush back after;
// a played stroke paints with the current tool's own brush, and the user's brush is back after it,
// also when the played stroke cannot start.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuChoices.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushDefinition.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "docwindow/brushtool/BrushSubstitution.h"
#include "docwindow/brushtool/SubstitutedBrushTools.h"
#include "docwindow/tools/ToolSelector.h"
#include "palettes/controls/Buttons.h"
#include "palettes/PaletteMgr.h"
#include "palettes/scorecards/PropertyBar.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/model/PictureState.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/windows/Frame.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CloneControlPoints.h"
#include "strokes/CloneFlags.h"

namespace {

using namespace inprocess;

constexpr short kBrushTool = 1, kClonerTool = 24, kRubberStampTool = 25, kEraserTool = 26;
constexpr std::uint32_t kDark = 0x00203060;
// The dark square of the source, in picture pixels.
constexpr int kSquareFrom = 50, kSquareTo = 110;

std::uint32_t PixelOf(picture* p, int h, int v) {
  std::uint32_t pixel = 0;
  p->plane(kColourPlane)->pb_get(v, h, 1, &pixel);
  return pixel & 0x00FFFFFF;
}

class ClonePointsProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    clone_source = nullptr;
    // A dark square on the paper: the source the strokes copy.
    for (int v = kSquareFrom; v < kSquareTo; ++v) {
      std::vector<std::uint32_t> row(std::size_t(kSquareTo - kSquareFrom));
      doc->plane(kColourPlane)->pb_get(v, kSquareFrom, int(row.size()), row.data());
      for (std::uint32_t& p : row) p = (p & 0xFF000000) | kDark;
      doc->plane(kColourPlane)->pb_put(v, kSquareFrom, int(row.size()), row.data());
    }
    paper = PixelOf(doc, 5, 5);
    program.Settle();
  }
  void TearDown() override {
    if (program.started) CToolSelector::Instance().SetNewTool(kBrushTool);
    clone_source = nullptr;
  }
  // A press and release at a picture point with these modifiers.
  void Click(double h, double v, std::uint16_t modifiers) {
    Event e;
    e.type = EventType::MouseDown;
    e.where = program.ScreenPoint(h, v);
    e.button = 1;
    e.buttons = platform::kLeftButton;
    e.modifiers = modifiers;
    std::vector<Event> events{e};
    e.type = EventType::MouseUp;
    e.buttons = 0;
    events.push_back(e);
    program.Stroke(events);
    program.Settle();
  }
  // A level stroke along row v from h0 to h1.
  void Paint(double v, double h0, double h1) {
    std::vector<Sample> path;
    for (double h = h0; h <= h1; h += 2) path.push_back({h, v, 1.0});
    program.Stroke(StrokeEvents(program, path, false));
    program.Settle();
  }
  CSubstitutedBrushTool* Tool() {
    return dynamic_cast<CSubstitutedBrushTool*>(CToolSelector::GetCurrentTool());
  }

  Program program;
  canvas* doc = nullptr;
  std::uint32_t paper = 0;
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  ScopedRestore<ColourState> colours{colour_state};
};

// Alt-click with the cloner sets the source; the destination is the next stroke's start or an
// Alt+Shift click. Either way the stroke copies the source from where the two points say.
TEST_F(ClonePointsProgram, TheClonerCopiesTheSourceFromTheOffsetTheClicksSet) {
  struct Case {
    const char* name;
    bool destinationClick;  // Alt+Shift at (destH, destV) before the stroke
    double destH, destV;
    double strokeV, strokeFrom, strokeTo;
  } const cases[] = {
      {"the stroke's start", false, 0, 0, 80, 230, 250},
      {"an Alt+Shift click", true, 230, 150, 150, 236, 246},  // above the property bar
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    program.Key('c', 0);
    ASSERT_EQ(CToolSelector::CurrentTool(), kClonerTool);
    goto_brush_by_key("Cloners", "Hard Cloner");
    ASSERT_EQ(installed_variant, "Hard Cloner");
    ASSERT_EQ(CToolSelector::CurrentTool(), kClonerTool);
    ASSERT_EQ(clone_cnt, 0) << "a new variant starts with no points placed";

    Click(80, 80, platform::kAlt);
    EXPECT_EQ(clone_source, doc) << "the clicked document is the clone source";
    EXPECT_EQ(clone_cnt, 1);
    // The screen point of a picture point may land on the pixel before it.
    EXPECT_NEAR(clone_org_h[0], 80, 1);
    EXPECT_NEAR(clone_org_v[0], 80, 1);
    EXPECT_EQ(clone_awaiting, 1) << "the destination is still to come";
    if (c.destinationClick) {
      Click(c.destH, c.destV, platform::kAlt | platform::kShift);
      EXPECT_EQ(clone_awaiting, 0);
      EXPECT_EQ(PixelOf(doc, int(c.destH), int(c.destV)), paper) << "a click places a point, no paint";
    }
    const int middle = int((c.strokeFrom + c.strokeTo) / 2), row = int(c.strokeV);
    ASSERT_EQ(PixelOf(doc, middle, row), paper);
    Paint(c.strokeV, c.strokeFrom, c.strokeTo);
    EXPECT_EQ(clone_awaiting, 0);
    const double destH = c.destinationClick ? c.destH : c.strokeFrom;
    const double destV = c.destinationClick ? c.destV : c.strokeV;
    EXPECT_NEAR(clone_dest_h[0], destH, 1);
    EXPECT_NEAR(clone_dest_v[0], destV, 1);
    // The stroke's middle shows the source at the offset: inside the dark square.
    const int sourceH = middle + int(80 - destH), sourceV = row + int(80 - destV);
    ASSERT_GT(sourceH, kSquareFrom + 8);
    ASSERT_LT(sourceH, kSquareTo - 8);
    EXPECT_EQ(PixelOf(doc, middle, row), kDark);
    EXPECT_EQ(PixelOf(doc, sourceH, sourceV), kDark) << "the source is read, not changed";
    // Beyond the dab nothing changed.
    EXPECT_EQ(PixelOf(doc, middle, row + 20), paper);

    // The next source click starts a new set: the offset of the first is gone.
    Click(90, 90, platform::kAlt);
    EXPECT_EQ(clone_cnt, 1);
    EXPECT_NEAR(clone_org_h[0], 90, 1);
    EXPECT_EQ(clone_awaiting, 1);
    program.Key('b', 0);
  }
}

// The cloner's property bar shows the Cloner button in force; its Stamp button picks the rubber
// stamp, whose own settings then show.
TEST_F(ClonePointsProgram, TheClonersBarPicksTheRubberStamp) {
  program.Key('c', 0);
  ASSERT_EQ(CToolSelector::CurrentTool(), kClonerTool);
  palettes::palette* bar = CPaletteMgr::GetAt(palettes::kPropertyBarPalette);
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->current_state, nullptr);
  ASSERT_EQ(bar->current_state->number, kClonerTool);
  std::vector<palettes::radio_btn_object*> buttons;
  for (TQueue* q = bar->current_state->objects.Begin(); q != &bar->current_state->objects; q = q->next)
    if (auto* b = dynamic_cast<palettes::radio_btn_object*>(static_cast<palettes::palette_obj*>(q)))
      buttons.push_back(b);
  ASSERT_EQ(buttons.size(), 2u) << "Stamp and Cloner";
  EXPECT_FALSE(buttons[0]->selected);
  EXPECT_TRUE(buttons[1]->selected) << "the Cloner button is in force";
  const platform::Rect c = platform::contentRect(*bar->window);
  const Rect& stamp = buttons[0]->rect;
  program.Click({c.x + (stamp.left + stamp.right) / 2, c.y + (stamp.top + stamp.bottom) / 2});
  EXPECT_EQ(CToolSelector::CurrentTool(), kRubberStampTool);
  ASSERT_NE(bar->current_state, nullptr);
  EXPECT_EQ(bar->current_state->number, kRubberStampTool);
}

// The rubber stamp places its point with its own brush in force: the point's clone type goes to
// the stamp's brush, the user's variant is current again after the click, and a stroke with the
// stamp copies from the offset. The stamp keeps the clone source the menu chose.
TEST_F(ClonePointsProgram, TheRubberStampPlacesItsPointWithItsOwnBrush) {
  set_clone_source(doc);
  EXPECT_EQ(clone_org_h[2], doc->width - 1) << "a new clone source's corners are the source points";
  EXPECT_EQ(clone_org_v[2], doc->height - 1);
  program.Key('s', 0);
  ASSERT_EQ(CToolSelector::CurrentTool(), kRubberStampTool);
  ASSERT_NE(Tool(), nullptr);
  const BrushDefinition variant = bdef;
  ASSERT_EQ(variant.clone_type, 0) << "the user's brush is no cloner";

  Click(80, 80, platform::kAlt);
  EXPECT_FALSE(BrushSubstitution::instance().isSubstituted());
  EXPECT_FALSE(bdef != variant) << "the user's brush is back, untouched";
  EXPECT_EQ(Tool()->ToolBrush().clone_type, 1) << "the stamp's brush took the point";
  EXPECT_EQ(clone_source, doc);
  EXPECT_EQ(clone_cnt, 1);
  EXPECT_NEAR(clone_org_h[0], 80, 1);

  Paint(80, 230, 250);
  EXPECT_EQ(PixelOf(doc, 240, 80), kDark);
  EXPECT_FALSE(bdef != variant);
}

// A stroke recorded with the eraser and played back with the eraser current erases as the
// eraser does; the user's brush is current after it. A played stroke that cannot start (the layer
// locked) leaves the user's brush current too.
TEST_F(ClonePointsProgram, APlayedStrokePaintsWithTheToolsOwnBrush) {
  execute_command("MenuLayers|New_Layer", CMDParams(0, 0, true));
  cruiser* l = doc->current_layer;
  ASSERT_NE(l, nullptr);
  set_fg_bg_colors(0x00202020, 0x00FFFFFF);
  for (double v = 140; v <= 160; v += 1) Paint(v, 150, 300);
  // The brightness on screen at a picture point (the green byte).
  auto Level = [&](double h, double v) {
    const platform::Surface screen = program.Screen();
    const platform::Point p = program.ScreenPoint(h, v);
    return int((screen.pixel(p.x, p.y) >> 8) & 0xFF);
  };
  const int painted = Level(220, 150);
  ASSERT_LT(painted, 0x80);
  const BrushDefinition variant = bdef;
  program.Key('e', 0);
  ASSERT_EQ(CToolSelector::CurrentTool(), kEraserTool);

  ScopedRestore<short> storage{scripting_state().session_storage_type};
  scripting_state().session_storage_type = kStorageMemory;
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  Paint(150, 180, 260);
  rec_end_time(channel);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  const int erased = Level(220, 150);
  ASSERT_GT(erased, painted + 0x10) << "the eraser erased while recording";
  execute_command("MenuEdit|Undo", CMDParams(0, 0, true));
  program.Settle();
  ASSERT_NEAR(Level(220, 150), painted, 2);

  auto Play = [&] {
    auto* state = new playback_state;
    state->channel = open_memory_reader(script).release();
    state->previous = playback_globals().global_pbs;
    playback_globals().global_pbs = state;
    while (playback_step(state, false)) {
    }
    playback_stop(true);
    program.Settle();
  };
  Play();
  EXPECT_NEAR(Level(220, 150), erased, 2) << "played with the eraser's brush";
  EXPECT_FALSE(BrushSubstitution::instance().isSubstituted());
  EXPECT_FALSE(bdef != variant);

  execute_command("MenuEdit|Undo", CMDParams(0, 0, true));
  program.Settle();
  l->flags |= kCruiserLocked;
  Play();
  l->flags &= ~kCruiserLocked;
  EXPECT_NEAR(Level(220, 150), painted, 2) << "nothing played on the locked layer";
  EXPECT_FALSE(BrushSubstitution::instance().isSubstituted()) << "a start that failed gave the brush back";
  EXPECT_FALSE(bdef != variant);
}

// With Alt held over the page the cloner shows the source points: a green marker on the point,
// the window's own pixels untouched, and gone again without Alt. A press within ten pixels of the
// marker drags the point instead of placing a new one, the move one recorded step.
TEST_F(ClonePointsProgram, AltShowsTheSourcePointAndAPressNearItDragsIt) {
  program.Key('c', 0);
  goto_brush_by_key("Cloners", "Hard Cloner");
  ASSERT_EQ(CToolSelector::CurrentTool(), kClonerTool);
  Click(80, 80, platform::kAlt);
  ASSERT_EQ(clone_cnt, 1);
  auto Hover = [&](double h, double v, std::uint16_t modifiers) {
    Event e = Program::Pointer(EventType::MouseMoved, program.ScreenPoint(h, v));
    e.modifiers = modifiers;
    program.Deliver(e);
  };
  auto Green = [&](double h, double v) {
    const platform::Point at = program.ScreenPoint(h, v);
    return program.Screen().pixel(at.x, at.y) & 0x00FFFFFF;
  };
  Hover(200, 140, 0);
  const platform::Surface plain = program.Screen();
  std::vector<std::uint32_t> before(std::size_t(doc->width));
  doc->plane(kColourPlane)->pb_get(80, 0, doc->width, before.data());

  Hover(200, 140, platform::kAlt);
  EXPECT_EQ(Green(clone_org_h[0], clone_org_v[0]), 0x0000FF00u) << "the source marker shows";
  std::vector<std::uint32_t> after(before.size());
  doc->plane(kColourPlane)->pb_get(80, 0, doc->width, after.data());
  EXPECT_EQ(after, before) << "the marker is no paint";
  Hover(200, 140, 0);
  EXPECT_EQ(platform::countDifferingPixels(plain, program.Screen(), 0), 0u) << "gone without Alt";

  const short fromH = clone_org_h[0], fromV = clone_org_v[0];
  std::vector<Event> drag;
  for (auto [h, v] : {std::pair{fromH + 6.0, fromV + 5.0}, std::pair{110.0, 95.0}, std::pair{120.0, 100.0}}) {
    Event e = Program::Pointer(drag.empty() ? EventType::MouseDown : EventType::MouseMoved,
                               program.ScreenPoint(h, v));
    e.buttons = platform::kLeftButton;
    e.modifiers = platform::kAlt;
    drag.push_back(e);
  }
  Event up = drag.back();
  up.type = EventType::MouseUp;
  up.buttons = 0;
  drag.push_back(up);
  ScopedRestore<short> storage{scripting_state().session_storage_type};
  scripting_state().session_storage_type = kStorageMemory;
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  program.Stroke(drag);
  program.Settle();
  rec_end_time(channel);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  EXPECT_EQ(clone_cnt, 1) << "no point is added";
  EXPECT_NEAR(clone_org_h[0], 120, 1);
  EXPECT_NEAR(clone_org_v[0], 100, 1);
  EXPECT_EQ(Green(clone_org_h[0], clone_org_v[0]), 0x0000FF00u) << "the marker follows the point";
  referencescreens::ExpectLikeReference(program.Screen(), "clone-point-marker.png", 8);
  int moves = 0, added = 0;
  SessionChannelPtr reader = open_memory_reader(script);
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    moves += h.token == kTokenCloneMove;
    added += h.token == kTokenCloneSrcAdd || h.token == kTokenCloneClick;
    if (skip_token(reader.get(), &h) != kReadOk) break;
  }
  EXPECT_EQ(moves, 1) << "the move is one recorded step";
  EXPECT_EQ(added, 0);
  Hover(200, 140, 0);
  program.Key('b', 0);
}

}  // namespace
