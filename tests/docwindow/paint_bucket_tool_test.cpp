// The paint bucket tool on a document in a window: the limit of a drag, the frames that limit and
// those that do not, a press, drag and release filling within the limit and recording its tokens,
// each fill undone and redone, the tokens' text forms, and playback: recorded tokens giving the
// same pixels, the older options, limits and rectangles from a script kept inside the picture,
// the ignored seed-fill record and the cel threshold.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "colour/CurrentColors.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/BucketTokens.h"
#include "docwindow/tools/FillTool.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/Guides.h"
#include "docwindow/view/TsryEditArea.h"
#include "document_fixture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Cruiser.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "plugins/PluginShellHooks.h"
#include "scripting/Playback.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/fills/FloodFill.h"
#include "selection/fills/PaintBucket.h"

namespace {

constexpr uint32_t kWhite = 0x00FFFFFF, kRed = 0x00FF0000;

struct Token {
  std::uint16_t number;
  std::vector<std::int16_t> values;
};

std::vector<Token> TokensOf(std::span<const std::uint8_t> b) {
  std::vector<Token> out;
  std::size_t at = 0;
  while (at + 8 <= b.size()) {
    const std::uint32_t length = std::uint32_t(b[at + 4]) << 24 | std::uint32_t(b[at + 5]) << 16 |
                                 std::uint32_t(b[at + 6]) << 8 | b[at + 7];
    Token t{std::uint16_t(b[at] << 8 | b[at + 1]), {}};
    for (std::size_t i = at + 8; i + 1 < at + length; i += 2)
      t.values.push_back(std::int16_t(b[i] << 8 | b[i + 1]));
    out.push_back(t);
    at += length;
  }
  return out;
}

void PutShort(std::vector<std::uint8_t>& out, std::int16_t v) {
  out.push_back(std::uint8_t(std::uint16_t(v) >> 8));
  out.push_back(std::uint8_t(v));
}

std::vector<std::uint8_t> TokenBytes(std::uint16_t number, std::vector<std::int16_t> values,
                                     std::uint16_t second = 0) {
  std::vector<std::uint8_t> out = {std::uint8_t(number >> 8),
                                   std::uint8_t(number),
                                   std::uint8_t(second >> 8),
                                   std::uint8_t(second),
                                   0,
                                   0,
                                   0,
                                   std::uint8_t(8 + 2 * values.size())};
  for (std::int16_t v : values) PutShort(out, v);
  return out;
}

class PaintBucketTool : public OpenDocument {
 protected:
  void SetUp() override {
    OpenDocument::SetUp();
    bucket_settings() = BucketSettings{};
    bucket_settings().fill_tolerance = 0;
    bucket_settings().fill_antialias = false;
    fore_rgb_color = kRed;
    recording = open_memory_writer(true);
  }
  void TearDown() override {
    recording.reset();
    CToolSelector::Instance().SwapCurrentTool(nullptr);
    bucket_settings() = BucketSettings{};
    fore_rgb_color = 0;
    OpenDocument::TearDown();
  }
  uint32_t colour(int x, int y) {
    uint32_t px = 0;
    doc->color_db->pb_get(y, x, 1, &px);
    return px & 0x00FFFFFF;
  }
  // Which of the probe points (x, y) were filled red.
  std::string filled(std::vector<std::pair<int, int>> const& probes) {
    std::string out;
    for (auto [x, y] : probes) out += colour(x, y) == kRed ? 'r' : '.';
    return out;
  }
  DocEvent At(int x, int y) {
    const WinPoint w = area->picture_point_to_window_point(DocPoint(x, y));
    return DocEvent(nullptr, w, true, 0);
  }
  std::vector<Token> Recorded() { return TokensOf(memory_stream_bytes(*recording)); }
  bool Play(script_handler handler, std::vector<std::uint8_t> const& bytes) {
    SessionChannelPtr reader = open_memory_reader(bytes);
    token_header h;
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    playback_state state;
    return handler(kHandlerPlayBack, reader.get(), &h, as_handler_text(&state), false);
  }
  bool Play(script_handler handler, std::uint16_t number, std::vector<std::int16_t> values) {
    return Play(handler, TokenBytes(number, std::move(values)));
  }
  // Paints a red square so that a fill has a wall to stop at.
  void wall(Rect r) {
    std::vector<uint32_t> row(size_t(r.right - r.left), 0xFF000000u | 0x00000000u);
    for (short v = r.top; v < r.bottom; ++v) doc->color_db->pb_put(v, r.left, r.right - r.left, row.data());
  }

  SessionChannelPtr recording;
};

TEST_F(PaintBucketTool, TheLimitIsCentredOnThePressWithThePointerAtACorner) {
  struct Case {
    Point centre, pointer;
    Rect want;
  } const cases[] = {
      {{10, 10}, {13, 14}, {7, 6, 13, 14}},
      {{10, 10}, {7, 6}, {7, 6, 13, 14}},
      {{10, 10}, {10, 20}, {10, 0, 10, 20}},  // along a row: empty
  };
  for (Case const& c : cases) {
    const Rect r = bucket_limit_of(c.centre, c.pointer);
    EXPECT_EQ((std::vector<short>{r.top, r.left, r.bottom, r.right}),
              (std::vector<short>{c.want.top, c.want.left, c.want.bottom, c.want.right}));
  }
}

// A frame under 16 window pixels both ways fills without a limit; 16 either way limits the fill;
// the limit is clipped to the picture.
TEST_F(PaintBucketTool, SmallFramesDoNotLimitTheFillAndLargeOnesDo) {
  struct Case {
    Rect frame;
    const char* want;  // the centre, a point inside the limit, one outside
  } const cases[] = {
      {{0, 0, 15, 15}, "rrr"},
      {{0, 0, 16, 0}, "rr."},
      {{0, 0, 0, 16}, "rr."},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.want);
    BucketSettings& s = bucket_settings();
    s.what_to_fill = kFillRegion;
    s.bucketloc = Point{5, 5};
    s.rt_limit = Rect{-20, -20, 10, 10};
    prepare_region_click(doc, doc, 5, 5);
    bucket_release(doc, c.frame);
    EXPECT_EQ(filled({{5, 5}, {9, 9}, {100, 100}}), c.want);
    EXPECT_GE(s.rt_limit.top, 0) << "clipped to the picture";
    undo(false);
    EXPECT_EQ(filled({{5, 5}, {9, 9}, {100, 100}}), "...") << "undone";
  }
}

TEST_F(PaintBucketTool, APressDragAndReleaseFillsTheLimitAndRecordsItsTokens) {
  set_tool(28);
  ASSERT_EQ(CToolSelector::CurrentTool(), 28);
  recording = open_memory_writer(true);
  CTool* tool = CToolSelector::GetCurrentTool();
  tool->OnMouseDown(At(100, 100));
  ASSERT_TRUE(tool->IsActive()) << "a colour fill waits for the drag";
  tool->OnMouseMove(At(130, 120));
  tool->OnMouseMove(At(130, 100));  // along the row: the limit stays
  tool->OnMouseUp(At(130, 100));
  EXPECT_EQ(filled({{100, 100}, {129, 119}, {71, 81}, {131, 100}, {100, 121}}), "rrr..");
  const std::vector<Token> tokens = Recorded();
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_EQ(tokens[0].number, kTokenBucketOptions5);
  EXPECT_EQ(tokens[1].number, kTokenBucketLimit);
  EXPECT_EQ(tokens[1].values, (std::vector<std::int16_t>{80, 70, 120, 130}));
  EXPECT_EQ(tokens[2].number, kTokenBucketClick3);
  EXPECT_EQ(tokens[2].values, (std::vector<std::int16_t>{100, 100}));

  undo(false);
  EXPECT_EQ(filled({{100, 100}, {129, 119}}), "..") << "undone";
  redo();
  EXPECT_EQ(filled({{100, 100}, {129, 119}}), "rr") << "redone";
}

TEST_F(PaintBucketTool, TextFormsParseWithinTheirRangesAndPrintBack) {
  struct Case {
    script_handler handler;
    const char* line;
    bool parses;
    std::vector<std::int16_t> values;
    const char* printed;
  } const cases[] = {
      {proc_tessary3_paintbucket_options,
       "layer 1 with 300",
       true,
       {1, 255},
       "paint_bucket_options_3 layer 1 with 255\n"},
      {proc_tessary3_paintbucket_down,
       "x -40000 y 12",
       true,
       {-32767, 12},
       "paint_bucket_click_3 x -32767 y 12\n"},
      {proc_tessary5_paintbucket_options,
       "layer 0 with 1 tolerance 32 feather 4 antialias 3",
       true,
       {0, 1, 32, 4, 1},
       "paint_bucket_options_5 layer 0 with 1 tolerance 32 feather 4 antialias 1\n"},
      {proc_limit_rect,
       "top 1 left 2 bottom 3 right 4",
       true,
       {1, 2, 3, 4},
       "paint_bucket_limit_rect top 1 left 2 bottom 3 right 4\n"},
      {proc_paintbucket_option,
       "what 30 with 2 direction 9",
       true,
       {20, 2, 8},
       "paint_bucket_options what 20 with 2 direction 8\n"},
      {proc_paintbucket_down, "x -5 y 7", true, {-5, 7}, "paint_bucket_click x -5 y 7\n"},
      {proc_limit_rect, "top 1 left 2 bottom 3", false, {}, ""},
      {proc_paintbucket_down, "x 1 y 2 z 3", false, {}, ""},
      {proc_seed_fill_data,
       "hue min 10 max 20 saturation min 0 max 255 value min 1 max 2",
       true,
       {10, 20, 0, 255, 1, 2},
       "seed_fill_data hue min 10 max 20 saturation min 0 max 255 value min 1 max 2\n"},
      {proc_seed_fill_data,
       "hue min 10 max 20 wraps saturation min 0 max 255 value min 1 max 2",
       true,
       {10, 20, 0, 255, 1, 2},
       "seed_fill_data hue min 10 max 20 wraps saturation min 0 max 255 value min 1 max 2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reset_script_parse_error();
    SessionChannelPtr writer = open_memory_writer(false);
    std::string line = std::string(c.line) + char(kScriptLineEnd);
    char* cursor = line.data();
    EXPECT_EQ(c.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false), c.parses);
    const auto bytes = memory_stream_bytes(*writer);
    const std::vector<Token> tokens = TokensOf(bytes);
    if (!c.parses) {
      EXPECT_TRUE(tokens.empty());
      continue;
    }
    ASSERT_EQ(tokens.size(), 1u);
    const std::vector<std::int16_t> got(tokens[0].values.begin(),
                                        tokens[0].values.begin() + std::ptrdiff_t(c.values.size()));
    EXPECT_EQ(got, c.values);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ScopedRestore<std::FILE*> output(script_output_file());
    script_output_file() = out;
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    SessionChannelPtr reader = open_memory_reader(copy);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    EXPECT_TRUE(c.handler(kHandlerPrintText, reader.get(), &h, nullptr, false));
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed);
    std::free(text);
  }
}

// What a click recorded plays back to the same pixels on a fresh picture.
TEST_F(PaintBucketTool, RecordedTokensPlayBackToTheSamePixels) {
  wall(Rect{50, 0, 52, 600});
  set_tool(28);
  recording = open_memory_writer(true);
  CTool* tool = CToolSelector::GetCurrentTool();
  tool->OnMouseDown(At(10, 10));
  tool->OnMouseUp(At(10, 10));
  ASSERT_EQ(filled({{10, 10}, {300, 40}, {10, 60}}), "rr.");
  const std::vector<std::uint8_t> script(memory_stream_bytes(*recording).begin(),
                                         memory_stream_bytes(*recording).end());
  undo(false);
  ASSERT_EQ(filled({{10, 10}}), ".");

  CToolSelector::Instance().SwapCurrentTool(nullptr);  // the brush
  recording = open_memory_writer(true);
  const std::vector<Token> tokens = TokensOf(script);
  ASSERT_EQ(tokens.size(), 3u);
  EXPECT_TRUE(Play(proc_tessary5_paintbucket_options, kTokenBucketOptions5, tokens[0].values));
  EXPECT_TRUE(Play(proc_limit_rect, kTokenBucketLimit, tokens[1].values));
  EXPECT_TRUE(Play(proc_tessary3_paintbucket_down, kTokenBucketClick3, tokens[2].values));
  EXPECT_EQ(filled({{10, 10}, {300, 40}, {10, 60}}), "rr.");
  EXPECT_EQ(CToolSelector::CurrentTool(), 1) << "the bucket was chosen only for the click";
  const std::vector<Token> again = Recorded();
  ASSERT_EQ(again.size(), 3u) << "each played token records itself again";
  EXPECT_EQ(again[2].values, tokens[2].values);
}

TEST_F(PaintBucketTool, OlderOptionsAndClicksPlayBack) {
  // Source 1 meant the colour in the older options.
  EXPECT_TRUE(Play(proc_tessary3_paintbucket_options, kTokenBucketOptions3, {0, 1}));
  EXPECT_EQ(bucket_settings().fill_with, 0);
  EXPECT_TRUE(Play(proc_tessary5_paintbucket_options, kTokenBucketOptions5, {0, 1, 10, 2, 1}));
  EXPECT_EQ(bucket_settings().fill_with, 1) << "the newer options know the gradient";
  EXPECT_EQ(bucket_settings().fill_tolerance, 10);
  // A limit holds for the click after it; the options cancel it.
  EXPECT_TRUE(Play(proc_limit_rect, kTokenBucketLimit, {0, 0, 5, 5}));
  EXPECT_TRUE(bucket_settings().rt_limit_yet);
  EXPECT_TRUE(Play(proc_paintbucket_option, kTokenBucketOptions, {3, 1, 6}));
  EXPECT_FALSE(bucket_settings().rt_limit_yet);
  EXPECT_EQ(bucket_settings().what_to_fill, kFillWholeTarget);
  // The legacy click after what 3 fills the whole picture.
  EXPECT_TRUE(Play(proc_paintbucket_down, kTokenBucketClick, {3, 3}));
  EXPECT_EQ(filled({{0, 0}, {599, 399}}), "rr");
}

// Limits and rectangles from a script reach the fill only inside the picture; one wholly
// outside fills nothing.
TEST_F(PaintBucketTool, ScriptedRectanglesAreKeptInsideThePicture) {
  EXPECT_TRUE(Play(proc_tessary5_paintbucket_options, kTokenBucketOptions5, {0, 0, 0, 0, 0}));
  EXPECT_TRUE(Play(proc_limit_rect, kTokenBucketLimit, {-30000, -30000, -20000, -20000}));
  EXPECT_TRUE(Play(proc_tessary3_paintbucket_down, kTokenBucketClick3, {5, 5}));
  EXPECT_EQ(filled({{0, 0}, {5, 5}}), "..");

  EXPECT_TRUE(Play(proc_limit_rect, kTokenBucketLimit, {-30000, -30000, 30000, 30000}));
  const Rect& limit = bucket_settings().rt_limit;
  EXPECT_EQ((std::vector<short>{limit.top, limit.left, limit.bottom, limit.right}),
            (std::vector<short>{0, 0, 400, 600}));

  // Token 14: a colour, then a rectangle far beyond the picture.
  std::vector<std::uint8_t> bytes = TokenBytes(kTokenRectangleFill, {}, 0);
  bytes[7] = 20;
  for (std::uint8_t b : {0x00, 0x00, 0xFF, 0x00}) bytes.push_back(b);  // green
  for (std::int16_t v : {-100, 590, 30000, 30000}) PutShort(bytes, v);
  EXPECT_TRUE(Play(proc_rectangle_fill, bytes));
  EXPECT_EQ(colour(595, 399), 0x0000FF00u);
  EXPECT_EQ(colour(589, 0), kWhite);
}

TEST_F(PaintBucketTool, TheSeedFillRecordIsReadAndChangesNothing) {
  std::vector<std::uint8_t> bytes = TokenBytes(kTokenSeedFillData, {0, 255, 0, 255, 0, 255});
  bytes[6] = 0x01;
  bytes[7] = 0x16;  // 278 bytes: the wraps byte, the flags and a pad byte
  bytes.push_back(1);
  bytes.insert(bytes.end(), 256, 1);
  bytes.push_back(0);
  const BucketSettings before = bucket_settings();
  EXPECT_TRUE(Play(proc_seed_fill_data, bytes));
  EXPECT_EQ(bucket_settings().what_to_fill, before.what_to_fill);
  EXPECT_EQ(filled({{0, 0}}), ".");
}

TEST_F(PaintBucketTool, TheCelThresholdParameterSetsItsByteForm) {
  std::vector<std::uint8_t> bytes = {0, 5, 0, kParameterMaskThreshold, 0, 0, 0, 12, 0, 0, 0x80, 0x00};
  EXPECT_TRUE(Play(proc_threshold_slider, bytes));
  EXPECT_EQ(bucket_settings().mask_threshold, 0x8000);
  EXPECT_EQ(bucket_settings().match_luminance_min, 0x8000 / 257);
}

}  // namespace

namespace {

// What a plain press does depends on the layer: an image layer is filled, a locked one says why
// not, a group and a shape the user will not have converted are left alone; Option picks a colour
// instead.
TEST_F(PaintBucketTool, APressFillsOnlyALayerThatCanTakeTheFill) {
  static std::vector<short> alerts;
  static int questions = 0, picks = 0;
  ScopedRestore<PictureHooks> keepPicture{picture_hooks()};
  ScopedRestore<PluginShellHooks> keepShell{plugin_shell_hooks()};
  ScopedRestore<ToolHooks> keepTools{tool_hooks()};
  picture_hooks().stop_alert = [](short id) { alerts.push_back(id); };
  plugin_shell_hooks().ask_commit = [](const std::string&, bool (*)()) -> short {
    ++questions;
    return 2;  // Cancel
  };
  tool_hooks().dropper_down = [](DocEvent const&, bool) { ++picks; };
  layer* image = make_picture_scrap(400, 600, 0x00FFFFFF);
  layer* locked = make_picture_scrap(400, 600, 0x00FFFFFF);
  locked->flags |= kCruiserLocked;
  cruiser_group group;
  group.kind = kCruiserGroup;
  shape square;
  square.flags = kCruiserFilled;
  square.point_count = 4;
  struct Case {
    const char* what;
    cruiser* current;
    std::uint32_t modifiers;
    bool fills;
    std::vector<short> alerts;
    int questions, picks;
  } const cases[] = {
      {"an image layer", image, 0, true, {}, 0, 0},
      {"a locked layer", locked, 0, false, {kBucketLockedAlert}, 0, 0},
      {"a group", &group, 0, false, {}, 0, 0},
      {"a shape the user keeps", &square, 0, false, {}, 1, 0},
      {"Option over an image layer", image, kDocOptionKey, false, {}, 0, 1},
  };
  set_tool(28);
  CTool* tool = CToolSelector::GetCurrentTool();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    alerts.clear();
    questions = picks = 0;
    recording = open_memory_writer(true);
    doc->current_layer = c.current;
    DocEvent press = At(100, 100);
    press.modifiers = c.modifiers;
    tool->OnMouseDown(press);
    tool->OnMouseUp(press);
    uint32_t px = 0;
    image->color_db->pb_get(100, 100, 1, &px);
    EXPECT_EQ((px & 0x00FFFFFF) == kRed, c.fills && c.current == image);
    locked->color_db->pb_get(100, 100, 1, &px);
    EXPECT_EQ(px & 0x00FFFFFF, kWhite) << "a locked layer is never filled";
    EXPECT_EQ(filled({{100, 100}}), ".") << "the canvas under the layer";
    EXPECT_EQ(alerts, c.alerts);
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(picks, c.picks);
    EXPECT_EQ(Recorded().empty(), !c.fills) << "only a fill is recorded";
    if (c.fills) undo(false);
  }
  doc->current_layer = nullptr;
  dispose_picture_scrap(image);
  dispose_picture_scrap(locked);
}

// A press a few pixels from a vertical guide fills from the guide when the guides are shown and
// snap, and from the pointer otherwise.
TEST_F(PaintBucketTool, APressNearAGuideFillsFromTheGuideWhenTheGuidesSnap) {
  if (!doc->guides) doc->guides = new guide_record;
  one_guide_rec* guide = add_guide_direct(doc, 100 * 65536, true);
  ASSERT_NE(guide, nullptr);
  doc->guides->shown = 1;
  set_tool(28);
  CTool* tool = CToolSelector::GetCurrentTool();
  for (const auto& [snap, x] : {std::pair{0, 103}, std::pair{1, 100}}) {
    SCOPED_TRACE(snap);
    doc->guides->snap = std::uint8_t(snap);
    tool->OnMouseDown(At(103, 50));
    tool->OnMouseUp(At(103, 50));
    EXPECT_EQ(bucket_settings().bucketloc.h, x);
    EXPECT_EQ(bucket_settings().bucketloc.v, 50);
    undo(false);
  }
  remqueue(guide);
  delete guide;
  doc->guides->shown = doc->guides->snap = 0;
}

TEST_F(PaintBucketTool, TheHoverCursorSaysWhatAPressWouldDo) {
  static int cursor = 0;
  static bool colour = false;
  ScopedRestore<DocWindowHooks> keep{docwindow_hooks()};
  docwindow_hooks().set_cursor = [](int id) { cursor = id, colour = false; };
  docwindow_hooks().set_colour_cursor = [](int id) { cursor = id, colour = true; };
  layer* locked = make_picture_scrap(20, 20, 0x00FFFFFF);
  locked->flags |= kCruiserLocked;
  struct Case {
    std::uint32_t modifiers;
    bool lockedLayer;
    int expected;
    bool inColour;
  } const cases[] = {
      {0, false, kBucketCursor, true},
      {0, true, kBucketLockedCursor, false},
      {kDocShiftKey, true, kBucketLockedCursor, false},
      {kDocOptionKey, false, 204, false},  // the dropper
      {kDocOptionKey, true, 204, false},
  };
  set_tool(28);
  for (Case const& c : cases) {
    doc->current_layer = c.lockedLayer ? locked : nullptr;
    cursor = 0;
    CToolSelector::GetCurrentTool()->OnTrackCursor(
        DocEvent(area->GetWindow(), WinPoint(60, 60), true, c.modifiers));
    EXPECT_EQ(cursor, c.expected) << std::hex << c.modifiers << " locked " << c.lockedLayer;
    EXPECT_EQ(colour, c.inColour) << std::hex << c.modifiers << " locked " << c.lockedLayer;
  }
  doc->current_layer = nullptr;
  dispose_picture_scrap(locked);
}

}  // namespace
