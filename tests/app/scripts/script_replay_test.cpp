// Recording and playing back, end to end in the started program: strokes of the current variant
// and tool changes are recorded into a new script (in memory, in the scripts resource file and in
// the user's script data file), played into a new document of the same size, which must come out
// pixel for pixel as the one painted, and played into a document twice the size with the
// reference rectangles mapping the points, which must land at twice their distance. A look applied
// while recording plays back as the painting state it left.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "LooksFixture.h"
#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "app/scripts/ScriptCommands.h"
#include "materials_selectors/BrushLooks.h"
#include "materials_selectors/LookSelector.h"
#include "platform/menus/Menu.h"
#include "base/ResourceStore.h"
#include "brushengine/stores/PenTypes.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/settings/BrushSizeSettings.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/StrokeDriver.h"
#include "strokes/StrokeHooks.h"
#include "brushengine/core/HostRecords.h"
#include "picture/model/PictureState.h"
#include "picture/hooks/LayerOpsHooks.h"
#include "strokes/StrokePoints.h"

namespace {

using namespace inprocess;

constexpr std::int32_t kOne = 0x10000;
constexpr short kHeight = 120, kWidth = 160;
constexpr unsigned char kScriptName[] = "\x0BTwo strokes";

std::vector<std::uint32_t> Pixels(picture* p) {
  std::vector<std::uint32_t> all(std::size_t(p->height) * std::size_t(p->width));
  for (int v = 0; v < p->height; ++v)
    p->plane(kColourPlane)->pb_get(v, 0, p->width, all.data() + std::size_t(v) * std::size_t(p->width));
  return all;
}

// Two strokes as a pen gives them, on the grid the compressed point form keeps exactly (1/256
// pixel, pressure in 1/256): a long one that crosses the queue's runs of 20, and a short one.
std::vector<std::vector<BrushSavePnt>> Strokes() {
  std::vector<std::vector<BrushSavePnt>> strokes(2);
  for (int i = 0; i < 45; ++i)
    strokes[0].push_back({(20 + 2 * i) * kOne + kOne / 4, (30 + i) * kOne + kOne / 2, 1000 + i,
                          kOne / 4 + i * 1024, 0, 0, kOne, 0});
  for (int i = 0; i < 6; ++i)
    strokes[1].push_back({(40 + 3 * i) * kOne, 90 * kOne - i * kOne / 2, 2000 + 2 * i, kOne, 0, 0, kOne, 0});
  return strokes;
}

// The strokes' points recorded in a stream (the driver records them as it paints them).
std::vector<BrushSavePnt> PointsIn(std::span<const std::uint8_t> bytes) {
  SessionChannelPtr reader = open_memory_reader(bytes);
  std::vector<BrushSavePnt> all, some;
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    const bool points = h.token == kTokenPoint32 || h.token == kTokenMultiPoint32;
    if (points && read_stroke_points(reader.get(), h, some)) all.insert(all.end(), some.begin(), some.end());
    else if (!points && skip_token(reader.get(), &h) != kReadOk) break;
  }
  return all;
}

class ScriptReplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    // The reference rectangle is the whole current document, as a rectangular selection of it.
    script_session_hooks().rectangular_selection = [](std::int16_t rect[4]) {
      canvas* doc = canvas::main_buffer;
      if (!doc) return false;
      rect[0] = rect[1] = 0;
      rect[2] = doc->height;
      rect[3] = doc->width;
      return true;
    };
    script_session_hooks().ask_script_name = [](unsigned char* name) {
      std::memcpy(name, kScriptName, sizeof kScriptName);
      return true;
    };
  }
  void TearDown() override {
    while (!open_documents().empty()) open_documents().front()->edit_area->GetDocWindow()->CloseFile(false);
  }

  canvas* NewDocument(short height, short width) {
    canvas* doc = make_picture(height, width, "replay", 0x00FFFFFF, false);
    EXPECT_NE(doc, nullptr);
    if (!doc) return nullptr;
    EXPECT_TRUE(make_edit_window(doc));
    EXPECT_EQ(canvas::main_buffer, doc);
    return doc;
  }

  // What the user does while recording: a tool change there and back, and the two strokes.
  void Paint() {
    set_tool(27);
    set_tool(1);
    for (const std::vector<BrushSavePnt>& stroke : Strokes()) {
      set_pen_type();
      std::vector<BrushSavePnt> points = stroke;
      draw_first_point(&points[0]);
      for (std::size_t i = 1; i < points.size(); ++i) draw_next_point(&points[i]);
      draw_end();
    }
  }

  // Plays a script held in memory as the stack plays any session; playback_stop's answer.
  static bool PlayFromMemory(const std::vector<std::uint8_t>& script) {
    auto* state = new playback_state;
    state->channel = open_memory_reader(script).release();
    state->previous = playback_globals().global_pbs;
    playback_globals().global_pbs = state;
    while (playback_step(state, false)) {
    }
    return playback_stop(true);
  }

  // Plays the current script of the current storage through the main loop's idle steps.
  void PlayCurrentScript() {
    ASSERT_TRUE(start_playing());
    for (int turn = 0; turn < 1000 && playback_depth() > 0; ++turn) program.Settle();
    EXPECT_EQ(playback_depth(), 0);
  }

  Program program;
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
};

TEST_F(ScriptReplay, AScriptPlaysBackToTheSamePixelsInEveryStorage) {
  const std::string resources = program.home.root() + "/Scripts.rsrc";
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  ASSERT_EQ(store.CreateFile(resources), 0);
  const short resourceFile = store.OpenFile(resources, platform::kResPermReadWrite);
  ASSERT_GE(resourceFile, 0);

  for (const short storage : {kStorageMemory, kStorageChunks, kStorageScriptFile}) {
    SCOPED_TRACE(storage);
    ScriptingState& s = scripting_state();
    s.session_storage_type = storage;
    s.session_rsrc_file = storage == kStorageChunks ? resourceFile : -1;
    canvas* painted = NewDocument(kHeight, kWidth);
    ASSERT_NE(painted, nullptr);
    const std::vector<std::uint32_t> blank = Pixels(painted);

    std::vector<std::uint8_t> memoryScript;
    if (storage == kStorageMemory) {
      session_channel* channel = start_recording_session(true);
      ASSERT_NE(channel, nullptr);
      Paint();
      rec_end_time(channel);
      const auto bytes = memory_stream_bytes(*channel);
      memoryScript.assign(bytes.begin(), bytes.end());
      token_end(channel);
      delete channel;
    } else {
      // The Record Script command starts the recording and, again, ends it and names it.
      ASSERT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
      ASSERT_TRUE(s.full_recording);
      Paint();
      ASSERT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
      ASSERT_FALSE(s.full_recording);
      // The user picks the new script in the script selector.
      set_script(kScriptName);
      if (storage == kStorageScriptFile) {
        ASSERT_NE(GetSessionScriptFile(), nullptr);
        const short index = lookup_named_script(GetSessionScriptFile(), s.cur_session_name);
        ASSERT_GE(index, 0);
        // Its thumbnail shows the strokes: not the blank white one.
        std::vector<std::uint8_t> thumbnail;
        ASSERT_TRUE(load_script_thumbnail(GetSessionScriptFile(), index, thumbnail));
        EXPECT_NE(thumbnail, blank_thumbnail());
      }
    }
    const std::vector<std::uint32_t> expected = Pixels(painted);
    ASSERT_NE(expected, blank) << "the strokes paint";

    canvas* replayed = NewDocument(kHeight, kWidth);
    ASSERT_NE(replayed, nullptr);
    if (storage == kStorageMemory) {
      EXPECT_TRUE(PlayFromMemory(memoryScript));
    } else {
      PlayCurrentScript();
    }
    EXPECT_EQ(Pixels(replayed) == expected, true) << "the replay paints what was painted";
    EXPECT_EQ(CToolSelector::CurrentTool(), 1);
  }
  scripting_state().session_rsrc_file = -1;
  store.CloseFile(resourceFile);
}

// Switching variants and restoring one while recording: played from another variant, the script
// switches as the user did, and the restore (token 319) takes the widened brush back to its saved
// size before the last stroke, so the replay paints the same pixels.
TEST_F(ScriptReplay, VariantSwitchesAndARestorePlayBackToTheSamePixels) {
  scripting_state().session_storage_type = kStorageMemory;
  goto_brush_by_key("Scrivelle", "Marker");
  canvas* painted = NewDocument(kHeight, kWidth);
  ASSERT_NE(painted, nullptr);
  const std::vector<std::uint32_t> blank = Pixels(painted);
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  set_tool(1);
  const std::vector<std::vector<BrushSavePnt>> strokes = Strokes();
  auto stroke = [](std::vector<BrushSavePnt> points) {
    set_pen_type();
    draw_first_point(&points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) draw_next_point(&points[i]);
    draw_end();
  };
  goto_brush_by_key("Scrivelle", "Chalk");
  ASSERT_EQ(installed_variant, "Chalk");
  const float saved = bdef.radius;
  stroke(strokes[0]);
  set_max_radius_log(pdw_max_radius_log + 0x10000, false);  // about e times wider
  size_respond_proc();
  ASSERT_GT(bdef.radius, saved * 2);
  ASSERT_EQ(execute_command("MenuFile|Restore_Default_Variant", CMDParams(0, 0, true)), CommandStatus::ran);
  EXPECT_FLOAT_EQ(bdef.radius, saved);
  stroke(strokes[1]);
  goto_brush_by_key("Scrivelle", "Pencil");
  stroke(strokes[0]);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  const std::vector<std::uint32_t> expected = Pixels(painted);
  ASSERT_NE(expected, blank);

  goto_brush_by_key("Scrivelle", "Marker");
  canvas* replayed = NewDocument(kHeight, kWidth);
  ASSERT_NE(replayed, nullptr);
  EXPECT_TRUE(PlayFromMemory(script));
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_TRUE(Pixels(replayed) == expected) << "the replay paints what was painted";
}

// A look that switches to a widened Pencil, applied between two strokes of a recording that
// switched to Chalk: played from another variant with Pencil as saved, the script paints the
// same pixels, the look's size included.
TEST_F(ScriptReplay, VariantSwitchesAndAnAppliedLookPlayBackToTheSamePixels) {
  const std::string looks = program.home.root() + "/Looks.rsrc";
  looksfixture::Write(looks, {{"Plain Chalk", "Scrivelle", "Chalk", 0x00808080}});
  ASSERT_TRUE(open_brush_looks_file(looks));
  // The look's session: Pencil and every setting in which the widened Pencil differs from its file.
  goto_brush_by_key("Scrivelle", "Pencil");
  const float saved = bdef.radius;
  set_max_radius_log(pdw_max_radius_log + 0x10000, false);
  size_respond_proc();
  ASSERT_GT(bdef.radius, saved * 2);
  {
    session_channel* look = token_start(kStorageChunks, kPurposeBrushLook);
    ASSERT_NE(look, nullptr);
    rec_current_variant_complete_direct(look);
    token_end(look);
    const unsigned char name[] = "\x0BWide Pencil";
    EXPECT_TRUE(set_session_resource_name(look, name));
    delete look;
    platform::CurrentResourceFileScope scope(GetBrushLooksRsrcid());
    const std::vector<std::uint32_t> pixels = looksfixture::Band(0x00303030);
    platform::ResourceStore::Instance().Add(
        pikt_to_stored(make_pic_bytes(kLookPreviewHeight, kLookPreviewWidth, pixels.data())), kLookPiktType,
        300, "Wide Pencil");
  }
  ASSERT_EQ(execute_command("MenuFile|Restore_Default_Variant", CMDParams(0, 0, true)), CommandStatus::ran);
  ASSERT_FLOAT_EQ(bdef.radius, saved);
  update_looks_selector();

  scripting_state().session_storage_type = kStorageMemory;
  goto_brush_by_key("Scrivelle", "Marker");
  canvas* painted = NewDocument(kHeight, kWidth);
  ASSERT_NE(painted, nullptr);
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  set_tool(1);
  auto stroke = [](std::vector<BrushSavePnt> points) {
    set_pen_type();
    draw_first_point(&points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) draw_next_point(&points[i]);
    draw_end();
  };
  const std::vector<std::vector<BrushSavePnt>> strokes = Strokes();
  goto_brush_by_key("Scrivelle", "Chalk");
  stroke(strokes[0]);
  goto_brush_look_by_key("Wide Pencil");
  EXPECT_EQ(cur_brush_look_name(), "Wide Pencil");
  ASSERT_EQ(installed_variant, "Pencil") << "the look played";
  EXPECT_GT(bdef.radius, saved * 2) << "with its size";
  stroke(strokes[1]);
  stroke(strokes[0]);
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;
  const std::vector<std::uint32_t> expected = Pixels(painted);

  ASSERT_EQ(execute_command("MenuFile|Restore_Default_Variant", CMDParams(0, 0, true)), CommandStatus::ran);
  goto_brush_by_key("Scrivelle", "Marker");
  canvas* replayed = NewDocument(kHeight, kWidth);
  ASSERT_NE(replayed, nullptr);
  EXPECT_TRUE(PlayFromMemory(script));
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_GT(bdef.radius, saved * 2);
  EXPECT_TRUE(Pixels(replayed) == expected) << "the replay paints what was painted";
}

TEST_F(ScriptReplay, ACloningStrokeWithoutASourceIsSkippedOrStopsTheScript) {
  scripting_state().session_storage_type = kStorageMemory;
  ASSERT_NE(NewDocument(kHeight, kWidth), nullptr);
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  Paint();
  const auto bytes = memory_stream_bytes(*channel);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  token_end(channel);
  delete channel;

  // Played while the brush clones (its method category) and no clone source is set.
  ScopedRestore<TessaryGlobalFunctions> functions(glbFunc);
  ScopedRestore<StrokeHooks> strokeHooks(stroke_hooks());
  ScopedRestore<picture*> source(clone_source);
  glbFunc.get_methods_category = [] { return short(5); };
  clone_source = nullptr;
  static std::vector<short> alerts;
  static short answer;
  stroke_hooks().stop_alrt = [](short id) {
    alerts.push_back(id);
    return answer;
  };
  struct Case {
    short answer;
    std::vector<short> alerts;
    bool completes;
  } const cases[] = {
      {1, {110, 110}, true},  // each stroke is skipped, the script goes on
      {2, {110}, false},      // the first stroke stops the script
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    canvas* doc = NewDocument(kHeight, kWidth);
    ASSERT_NE(doc, nullptr);
    const std::vector<std::uint32_t> blank = Pixels(doc);
    alerts.clear();
    answer = c.answer;
    EXPECT_EQ(PlayFromMemory(script), c.completes);
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_TRUE(Pixels(doc) == blank) << "nothing painted";
    EXPECT_EQ(playback_depth(), 0);
  }
}

TEST_F(ScriptReplay, IntoADocumentTwiceTheSizePointsLandAtTwiceTheirDistance) {
  scripting_state().session_storage_type = kStorageScriptFile;
  ASSERT_NE(NewDocument(kHeight, kWidth), nullptr);
  ASSERT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
  Paint();
  ASSERT_EQ(execute_command("MenuScriptsPal|Record_Script", CMDParams(0, 0, true)), CommandStatus::ran);
  set_script(kScriptName);

  ASSERT_NE(NewDocument(2 * kHeight, 2 * kWidth), nullptr);
  // What the replay paints is recorded again, as its points reach the stroke driver.
  SessionChannelPtr replay = open_memory_writer(true);
  PlayCurrentScript();
  const std::vector<BrushSavePnt> landed = PointsIn(memory_stream_bytes(*replay));
  std::vector<BrushSavePnt> recorded;
  for (const auto& stroke : Strokes()) recorded.insert(recorded.end(), stroke.begin(), stroke.end());
  ASSERT_EQ(landed.size(), recorded.size());
  for (std::size_t i = 0; i < landed.size(); ++i) {
    EXPECT_EQ(landed[i].x, 2 * recorded[i].x) << "point " << i;
    EXPECT_EQ(landed[i].y, 2 * recorded[i].y) << "point " << i;
    EXPECT_EQ(landed[i].pressure, recorded[i].pressure) << "point " << i;
  }
}

// A recording with the painting state begins: version, artist, start time, the reference
// rectangle when there is a rectangular selection, the seeds, then the snapshot: the variant, the
// paper with its five settings, the gradient, the current tool, parameter 127 and, only when that
// preference is on, parameter 129; then the foreground and the background colour.
TEST_F(ScriptReplay, ARecordingBeginsWithTheSnapshotInItsOrder) {
  scripting_state().session_storage_type = kStorageMemory;
  ASSERT_NE(NewDocument(kHeight, kWidth), nullptr);
  set_tool(11);  // the rectangle shape tool
  ScopedRestore<std::uint8_t> preserve(*painting_preferences().preserve_transparency);
  ScopedRestore<std::uint8_t> pickUp(*painting_preferences().pick_up_underlying_color);
  struct Case {
    bool selection;
    std::uint8_t preserve, pickUp;
    std::vector<std::string> tokens;
  } cases[] = {
      {true, 1, 0, {"263", "13", "11",  "54",  "105", "4",   "8",       "6/4=0", "6/151=0", "5",
                    "5",   "5",  "107", "238", "42",  "121", "6/127=1", "320",   "7/1",     "7/0"}},
      {false, 0, 1, {"263", "13",  "11",  "105", "4",   "8",       "6/4=0",   "6/151=0", "5",   "5",
                     "5",   "107", "238", "42",  "121", "6/127=0", "6/129=1", "320",     "7/1", "7/0"}},
  };
  for (const Case& c : cases) {
    static bool selection = false;
    selection = c.selection;
    script_session_hooks().rectangular_selection = [](std::int16_t rect[4]) {
      rect[0] = rect[1] = 0;
      rect[2] = kHeight;
      rect[3] = kWidth;
      return selection;
    };
    *painting_preferences().preserve_transparency = c.preserve;
    *painting_preferences().pick_up_underlying_color = c.pickUp;
    session_channel* channel = start_recording_session(true);
    ASSERT_NE(channel, nullptr);
    SessionChannelPtr reader = open_memory_reader(memory_stream_bytes(*channel));
    std::vector<std::string> tokens;
    token_header h;
    while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
      std::string t = std::to_string(h.token);
      if (h.token == kTokenShortParameterChange) {
        std::int16_t value = 0;
        ASSERT_EQ(session_get_bytes(reader.get(), &value, sizeof value, kValueShorts), kReadOk);
        t += "/" + std::to_string(h.second & 0xFF) + "=" + std::to_string(value);
      } else if (h.token == 7) {
        ASSERT_EQ(skip_token(reader.get(), &h), kReadOk);
        t += "/" + std::to_string(h.second);
      } else if (h.token == 42) {
        std::int16_t tool = 0;
        ASSERT_EQ(session_get_bytes(reader.get(), &tool, sizeof tool, kValueShorts), kReadOk);
        EXPECT_EQ(tool, 11) << "the current tool";
      } else {
        ASSERT_EQ(skip_token(reader.get(), &h), kReadOk);
      }
      tokens.push_back(t);
    }
    EXPECT_EQ(tokens, c.tokens);
    token_end(channel);
    delete channel;
  }
  set_tool(1);
}

}  // namespace

namespace {

TEST(RecordScriptCommand, ItsItemSaysWhetherItStartsOrStopsARecording) {
  inprocess::Program program;
  ASSERT_TRUE(program.started) << program.failure;
  constexpr short kMenu = 3114;
  platform::Menu& menu =
      platform::MenuList::instance().insert(kMenu, "Scripts", platform::MenuList::Placement::Bar);
  menu.appendItem("Record Script");
  CMDUpdateParams params;
  params.flag = true;
  params.menuID = kMenu;
  params.item = 1;
  ScopedRestore<bool> recording(scripting_state().full_recording);
  for (const bool on : {true, false}) {
    scripting_state().full_recording = on;
    bound_command_update("CMDRecordScriptUpdate")(params);
    EXPECT_EQ(menu.item(1)->text, on ? "Stop Recording Script..." : "Record Script");
  }
  platform::MenuList::instance().remove(kMenu);
}

}  // namespace

// Brushes whose dabs draw random grains (the airbrush table) or vary with pressure replay a
// one-stroke recording pixel for pixel, however far the random streams ran before it began.
TEST_F(ScriptReplay, AOneStrokeRecordingReplaysExactlyWithEveryBrush) {
  scripting_state().session_storage_type = kStorageMemory;
  for (const char* variant : {"Pencil", "Chalk", "Eraser", "Airbrush", "Pen", "Oil"}) {
    SCOPED_TRACE(variant);
    goto_brush_by_key("Scrivelle", variant);
    canvas* painted = NewDocument(kHeight, kWidth);
    ASSERT_NE(painted, nullptr);
    const std::vector<std::uint32_t> blank = Pixels(painted);
    session_channel* channel = start_recording_session(true);
    ASSERT_NE(channel, nullptr);
    set_pen_type();
    std::vector<BrushSavePnt> points = Strokes()[0];
    draw_first_point(&points[0]);
    for (std::size_t i = 1; i < points.size(); ++i) draw_next_point(&points[i]);
    draw_end();
    rec_end_time(channel);
    const auto bytes = memory_stream_bytes(*channel);
    const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
    token_end(channel);
    delete channel;
    const std::vector<std::uint32_t> expected = Pixels(painted);
    ASSERT_NE(expected, blank) << "the stroke paints";

    canvas* replayed = NewDocument(kHeight, kWidth);
    ASSERT_NE(replayed, nullptr);
    EXPECT_TRUE(PlayFromMemory(script));
    const std::vector<std::uint32_t> got = Pixels(replayed);
    long differ = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != expected[i];
    EXPECT_EQ(differ, 0) << "pixels that differ";
  }
}
