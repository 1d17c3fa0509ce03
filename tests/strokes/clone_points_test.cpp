// Clone control points placed by hand and by scripts: the clone type's pairs and what a change of
// them does to the points, source points filling a set and starting the next one, destination
// points counted down, the clicks with the tool's own brush in force around them, and the point
// tokens read, printed and played back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CloneControlPoints.h"
#include "strokes/CloneType.h"
#include "strokes/StrokeHooks.h"

namespace {

constexpr short kRubberStamp = 25;
constexpr std::uint16_t kParameterToken = 6;

class ClonePoints : public ::testing::Test {
 protected:
  void SetUp() override {
    source.height = 60;
    source.width = 100;
    source.is_document = true;
    source.setFileName(TKVStringUTF8("source.jot"));
    clone_source = nullptr;
    clone_max = clone_cnt = clone_awaiting = 0;
    bdef.clone_type = 0;
    calls.clear();
    tool = 1;
    StrokeHooks& h = stroke_hooks();
    h.switch_to_substitution = [] {
      calls.push_back("substitute (type " + std::to_string(bdef.clone_type) + ")");
    };
    h.switch_to_main_brush = [] { calls.push_back("main"); };
    h.clone_source_placed = [] { calls.push_back("placed"); };
    h.current_tool = [] { return tool; };
    categories.clear();
    palette_hooks().update_void_dispatcher = [](short category, bool) { categories.push_back(category); };
  }
  void TearDown() override { clone_source = nullptr; }
  // The tokens recorded while `action` runs.
  template <class Action>
  std::vector<std::uint16_t> Recorded(Action action) {
    std::vector<std::uint16_t> tokens;
    Record(action, tokens);
    return tokens;
  }
  // The tokens, and the clone source's name of token 76.
  template <class Action>
  void Record(Action action, std::vector<std::uint16_t>& tokens) {
    SessionChannelPtr writer = open_memory_writer(true);
    action();
    const auto bytes = memory_stream_bytes(*writer);
    SessionChannelPtr reader = open_memory_reader(bytes);
    token_header h;
    while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
      tokens.push_back(h.token);
      if (h.token == 76) {
        unsigned char name[256];
        ASSERT_EQ(session_get_pstring(reader.get(), &h, name), kReadOk);
        sourceName.assign(reinterpret_cast<char const*>(name + 1), name[0]);
      } else if (skip_token(reader.get(), &h) != kReadOk) {
        break;
      }
    }
  }

  canvas source;
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  ScopedRestore<BrushDefinition> brush{bdef};
  ScopedRestore<picture*> cloneSource{clone_source};
  ScopedRestore<StrokeHooks> hooks{stroke_hooks()};
  ScopedRestore<std::uint32_t> changed{changed_mask()};
  ScopedRestore<PaletteHooks> palette{palette_hooks()};
  std::string sourceName;
  static inline std::vector<std::string> calls;
  static inline std::vector<short> categories;
  static inline short tool = 1;
};

// A type's pairs come from the table; a change of their number puts both sides on the source's
// corners and clears the offsets, the same number keeps the points placed.
TEST_F(ClonePoints, ATypeOfOtherPairsPutsThePointsOnTheCorners) {
  struct Case {
    std::uint8_t from, to;
    short pairs;
    bool corners;
  } const cases[] = {
      {2, 7, 4, true},   // two pairs to four
      {2, 3, 2, false},  // the same two pairs
      {0, 1, 1, true},   // none to an offset
      {1, 42, 0, true},  // an unknown type is type 0
      {8, 8, 4, false},  // unchanged
  };
  clone_source = &source;
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    set_clone_type(c.from, true, true);
    clone_org_h[1] = clone_dest_h[1] = clone_dest_v[0] = 33;
    clone_delta_h = master_clone_delta_h = 7;
    categories.clear();
    set_clone_type(c.to, false, false);
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories.back(), 281) << "the clone point display follows";
    EXPECT_EQ(clone_max, c.pairs);
    EXPECT_EQ(bdef.clone_type, c.to);
    EXPECT_EQ(clone_org_h[1], c.corners ? source.width - 1 : 33);
    EXPECT_EQ(clone_dest_h[1], c.corners ? source.width - 1 : 33);
    EXPECT_EQ(clone_dest_v[0], c.corners ? 0 : 33);
    const bool changed = c.from != c.to;
    EXPECT_EQ(clone_delta_h, changed ? 0 : 7);
    EXPECT_EQ(master_clone_delta_h, changed ? 0 : 7);
  }
}

// Source clicks fill a set and the one after a full set starts the next at index 0, recording the
// clone source's name first; with type 0 the first click makes the brush an offset cloner.
TEST_F(ClonePoints, SourcePointsFillASetAndStartTheNext) {
  clone_source = &source;
  set_clone_type(8, true, true);
  clone_cnt = 0;
  for (short i = 0; i < 4; ++i) {
    const auto tokens = Recorded([&] { add_clone_src_cp(Point{short(10 + i), short(20 + i)}); });
    EXPECT_EQ(tokens, i == 0 ? std::vector<std::uint16_t>{76} : std::vector<std::uint16_t>{});
    if (i == 0) {
      EXPECT_EQ(sourceName, "source.jot");
    }
    EXPECT_EQ(clone_cnt, i + 1);
    EXPECT_EQ(categories.back(), 281) << "the clone point display follows";
    EXPECT_EQ(clone_org_h[i], 20 + i);
    EXPECT_EQ(clone_org_v[i], 10 + i);
    EXPECT_DOUBLE_EQ(clone_src[i].x, 20 + i);
  }
  const auto tokens = Recorded([] { add_clone_src_cp(Point{5, 6}); });
  EXPECT_EQ(tokens, std::vector<std::uint16_t>{76}) << "the fifth click starts a new set";
  EXPECT_EQ(clone_cnt, 1);
  EXPECT_EQ(clone_org_h[0], 6);

  set_clone_type(0, true, true);
  add_clone_src_cp(Point{3, 4});
  EXPECT_EQ(bdef.clone_type, 1);
  EXPECT_EQ(clone_max, 1);
  EXPECT_EQ(clone_org_h[0], 4);
  EXPECT_EQ(clone_org_v[0], 3);
  // An offset's next source point awaits a destination again.
  add_clone_dest_cp(Point{30, 40});
  EXPECT_EQ(clone_awaiting, 0);
  add_clone_src_cp(Point{5, 6});
  EXPECT_EQ(clone_cnt, 1);
  EXPECT_EQ(clone_awaiting, 1);
}

// Destination points are taken in the order the set awaits them; with type 0 a destination only
// clears the offset and the counts.
TEST_F(ClonePoints, DestinationPointsAreCountedDown) {
  clone_source = &source;
  set_clone_type(2, true, true);
  clone_awaiting = 2;
  add_clone_dest_cp(Point{1, 2});
  add_clone_dest_cp(Point{3, 4});
  EXPECT_EQ(clone_awaiting, 0);
  EXPECT_EQ(clone_dest_h[0], 2);
  EXPECT_EQ(clone_dest_h[1], 4);
  add_clone_dest_cp(Point{5, 6});  // a set already complete awaits again from its first point
  EXPECT_EQ(clone_dest_h[0], 6);
  EXPECT_EQ(clone_awaiting, 1);

  set_clone_type(0, true, true);
  clone_delta_h = 9;
  clone_cnt = clone_awaiting = 1;
  add_clone_dest_cp(Point{7, 8});
  EXPECT_EQ(clone_delta_h, 0);
  EXPECT_EQ(clone_cnt, 0);
  EXPECT_EQ(clone_awaiting, 0);
}

// The clicks add their point between the switch to the tool's brush and the switch back (the
// type change of an offset cloner's first point lands on the tool's brush), tell that a point was
// placed and record it (after the type change to an offset, parameter token 6). The rubber stamp
// keeps the clone source; other tools take the document.
TEST_F(ClonePoints, ClicksPlaceTheirPointWithTheToolsBrushInForce) {
  struct Case {
    short tool;
    bool source;
    std::vector<std::string> calls;
    std::vector<std::uint16_t> tokens;
  } const cases[] = {
      {1, true, {"substitute (type 0)", "placed", "main"}, {kParameterToken, 76, kTokenCloneSrcAdd}},
      {kRubberStamp,
       true,
       {"substitute (type 0)", "placed", "main"},
       {kParameterToken, 76, kTokenCloneSrcAdd}},
      {1, false, {"substitute (type 1)", "placed", "main"}, {kTokenCloneDestAdd}},
  };
  canvas other;
  other.is_document = true;
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.tool) + (c.source ? " source" : " destination"));
    calls.clear();
    tool = c.tool;
    clone_source = &other;
    changed_mask() = 0;
    if (c.source) {
      set_clone_type(0, true, true);
      EXPECT_EQ(Recorded([&] { clone_src_down(&source, Point{11, 12}); }), c.tokens);
      EXPECT_EQ(clone_source, c.tool == kRubberStamp ? static_cast<picture*>(&other) : &source);
      EXPECT_EQ(clone_org_h[0], 12);
    } else {
      set_clone_type(1, true, true);
      clone_awaiting = 1;
      EXPECT_EQ(Recorded([&] { clone_dest_down(&source, Point{13, 14}); }), c.tokens);
      EXPECT_EQ(clone_dest_h[0], 14);
      EXPECT_EQ(clone_dest_v[0], 13);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(changed_mask() & 0x40, 0x40u);
  }
}

// The point tokens: text lines parse to the token and print back; a damaged one is refused; played
// back, a source point makes the current document the clone source and records the point again.
TEST_F(ClonePoints, PointTokensParsePrintAndPlayBack) {
  struct Case {
    script_handler handler;
    const char* line;
    bool parses;
  } const cases[] = {
      {proc_clone_src_add, "clone_src_add X 12 Y -3", true},
      {proc_clone_dest_add, "clone_dest_add X 0 Y 40", true},
      {proc_clone_click, "clone_click X 7 Y 8", true},
      {proc_clone_src_add, "clone_src_add X 12", false},
      {proc_clone_dest_add, "clone_dest_add X 1 Y 2 more", false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.line);
    SessionChannelPtr writer = open_memory_writer(false);
    std::string line = std::string(c.line).substr(std::string(c.line).find(' ') + 1) + char(kScriptLineEnd);
    char* cursor = line.data();
    reset_script_parse_error();
    EXPECT_EQ(c.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false), c.parses);
    const auto bytes = memory_stream_bytes(*writer);
    if (!c.parses) {
      EXPECT_TRUE(bytes.empty());
      continue;
    }
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ASSERT_NE(out, nullptr);
    {
      ScopedRestore<std::FILE*> output(script_output_file());
      script_output_file() = out;
      SessionChannelPtr reader = open_memory_reader(bytes);
      token_header h;
      ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
      EXPECT_TRUE(c.handler(kHandlerPrintText, reader.get(), &h, nullptr, false));
    }
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), std::string(c.line) + "\n");
    std::free(text);
  }

  // Playing a source point back on the current document.
  canvas* saved = canvas::main_buffer;
  canvas::main_buffer = &source;
  set_clone_type(1, true, true);
  SessionChannelPtr writer = open_memory_writer(false);
  std::string line = "X 21 Y 22" + std::string(1, char(kScriptLineEnd));
  char* cursor = line.data();
  ASSERT_TRUE(proc_clone_src_add(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  const auto bytes = memory_stream_bytes(*writer);
  const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
  calls.clear();
  const auto tokens = Recorded([&] {
    SessionChannelPtr reader = open_memory_reader(script);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    EXPECT_TRUE(proc_clone_src_add(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  });
  canvas::main_buffer = saved;
  EXPECT_EQ(clone_source, &source);
  EXPECT_EQ(clone_org_h[0], 21);
  EXPECT_EQ(clone_org_v[0], 22);
  // The source became the document after its point: no name went before the point.
  EXPECT_EQ(tokens, std::vector<std::uint16_t>{kTokenCloneSrcAdd});
  EXPECT_EQ(calls, std::vector<std::string>{"placed"}) << "a played point needs no brush switch";
}

}  // namespace
