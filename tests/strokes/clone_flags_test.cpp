// The clone type's and the clone flags' script parameters and controls, tracing paper going with a
// type of several pairs, and a recorded clone point move: printed and parsed back, played back
// onto the point it names, and refused when a damaged stream names no point or moves it too far.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "ScopedRestore.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushlibrary/BrushVariables.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptHandler.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CloneFlags.h"
#include "strokes/CloneType.h"
#include "strokes/StrokeHooks.h"

namespace {

constexpr std::uint16_t kParameterToken = 6;

// A recorded token: its number, the parameter number of a parameter change, and its first short.
struct Recorded {
  std::uint16_t token, parameter;
  std::int16_t value;
  bool operator==(Recorded const&) const = default;
};

class CloneFlags : public ::testing::Test {
 protected:
  void SetUp() override {
    source.height = 60;
    source.width = 100;
    source.is_document = true;
    clone_source = &source;
    bdef.clone_type = 0;
    bdef.clone_flags = 0;
    bdef.clone_sample = true;
    clone_max = clone_cnt = clone_awaiting = 0;
    shown.clear();
    enabled.clear();
    tracingCleared = 0;
    palette_hooks().update_bool_dispatcher = [](short category, bool value, bool) {
      shown.push_back({category, value ? 1 : 0});
    };
    palette_hooks().update_short_dispatcher = [](short category, short value, bool) {
      shown.push_back({category, value});
    };
    palette_hooks().enable_disable_category = [](bool enable, short category, bool) {
      enabled.push_back({category, enable});
    };
    stroke_hooks().clear_tracing_paper = [] { ++tracingCleared; };
  }

  template <class Action>
  std::vector<Recorded> Record(Action action) {
    SessionChannelPtr writer = open_memory_writer(true);
    action();
    const auto bytes = memory_stream_bytes(*writer);
    SessionChannelPtr reader = open_memory_reader(bytes);
    std::vector<Recorded> tokens;
    token_header h;
    while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
      std::int16_t value = 0;
      if (h.length >= kTokenHeaderSize + 2) session_get_bytes(reader.get(), &value, 2, kValueShorts);
      tokens.push_back({h.token, h.token == kParameterToken ? h.second : std::uint16_t(0), value});
      h.length = std::uint32_t(h.length >= kTokenHeaderSize + 2 ? h.length - 2 : h.length);
      if (skip_token(reader.get(), &h) != kReadOk) break;
    }
    return tokens;
  }

  canvas source;
  ScopedRestore<BrushEngineState> engine{brush_engine_state};
  ScopedRestore<BrushDefinition> brush{bdef};
  ScopedRestore<picture*> cloneSource{clone_source};
  ScopedRestore<StrokeHooks> hooks{stroke_hooks()};
  ScopedRestore<PaletteHooks> palette{palette_hooks()};
  static inline std::vector<std::pair<short, short>> shown;
  static inline std::vector<std::pair<short, bool>> enabled;
  static inline int tracingCleared = 0;
};

// A type is recorded unless it is unchanged and the caller asked for quiet; its pop-up and the
// three check boxes show the brush's values; 4-point tiling is offered with four pairs only; a
// type of several pairs takes tracing paper away.
TEST_F(CloneFlags, ATypeIsRecordedShownAndEndsTracingPaperAboveOnePair) {
  struct Case {
    std::uint8_t from, to;
    bool quiet;
    bool recorded;
    bool tiling_offered;
    bool tracing_cleared;
  } const cases[] = {
      {0, 1, true, true, false, false},   // changed: recorded even when quiet
      {1, 1, true, false, false, false},  // unchanged and quiet
      {1, 1, false, true, false, false},  // unchanged, asked for
      {1, 2, false, true, false, true},   // two pairs: no tracing paper
      {2, 7, false, true, true, true},    // four pairs: tiling offered
      {7, 8, false, true, true, true},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    set_clone_type(c.from, true, true);
    bdef.clone_flags = kCloneCopySourceSelection;
    shown.clear();
    enabled.clear();
    tracingCleared = 0;
    const auto tokens = Record([&] { set_clone_type(c.to, c.quiet, false); });
    if (c.recorded) {
      EXPECT_EQ(tokens, (std::vector<Recorded>{{kParameterToken, 78, c.to}}));
    } else {
      EXPECT_TRUE(tokens.empty());
    }
    const std::vector<std::pair<short, short>> controls = {{102, c.to}, {253, 0}, {114, 1}, {0, 0}};
    EXPECT_EQ(shown, controls);
    EXPECT_EQ(enabled, (std::vector<std::pair<short, bool>>{{0, c.tiling_offered}}));
    EXPECT_EQ(tracingCleared, c.tracing_cleared ? 1 : 0);
  }
}

// Each flag's toggle sets or clears its own bit only, records its parameter and shows its box.
TEST_F(CloneFlags, EachToggleSetsItsBitRecordsItAndShowsIt) {
  struct Case {
    void (*toggle)(bool);
    std::uint8_t bit;
    std::uint16_t parameter;
    short category;
  } const cases[] = {
      {toggle_obey_source_selection, kCloneObeySourceSelection, 79, 253},
      {toggle_copy_source_selection, kCloneCopySourceSelection, 80, 114},
      {toggle_4_pt_tiling, kClone4PtTiling, 81, 0},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.parameter);
    for (const bool on : {true, false}) {
      bdef.clone_flags = on ? std::uint8_t(0xF8) : std::uint8_t(0xFF);
      shown.clear();
      const auto tokens = Record([&] { c.toggle(on); });
      EXPECT_EQ(bdef.clone_flags, on ? std::uint8_t(0xF8 | c.bit) : std::uint8_t(0xFF & ~c.bit));
      EXPECT_EQ(tokens, (std::vector<Recorded>{{kParameterToken, c.parameter, std::int16_t(on ? 1 : 0)}}));
      EXPECT_EQ(shown, (std::vector<std::pair<short, short>>{{c.category, on ? 1 : 0}}));
    }
  }
}

// A move adds the truncated offset to the whole-pixel point and the offset to its real form, of
// the side it names; a stream whose values a parser would never have let through moves nothing
// and fails the token.
TEST_F(CloneFlags, AMoveReachesOnlyThePointItNames) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    int is_source, index;
    double dx, dy;
    bool played;
  } const cases[] = {
      {1, 2, 3.5, -1.25, true},                          // whole pixels 3 and -1
      {0, 0, -2.75, 0.5, true},                          // a destination point
      {1, 3, 64000, -64000, true}, {1, 4, 1, 1, false},  // beyond the four points
      {1, -1, 1, 1, false},        {2, 0, 1, 1, false},  // neither side
      {0, 1, nan, 1, false},       {0, 1, 1, std::numeric_limits<double>::infinity(), false},
      {0, 1, 64000.5, 0, false},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(std::to_string(c.is_source) + " " + std::to_string(c.index) + " " + std::to_string(c.dx));
    for (int i = 0; i < 4; ++i) {
      clone_org_h[i] = clone_org_v[i] = clone_dest_h[i] = clone_dest_v[i] = short(10 * i);
      clone_src[i] = clone_dest[i] = ClonePoint{10.0 * i, 10.0 * i};
    }
    const BrushEngineState before = brush_engine_state;
    // The stream as a damaged or hand-made script may hold it.
    SessionChannelPtr writer = open_memory_writer(true);
    rec_clone_move(c.is_source, c.index, c.dx, c.dy);
    const auto bytes = memory_stream_bytes(*writer);
    const std::vector<std::uint8_t> script(bytes.begin(), bytes.end());
    writer.reset();
    std::vector<Recorded> again;
    bool played = false;
    {
      SessionChannelPtr echo = open_memory_writer(true);
      SessionChannelPtr reader = open_memory_reader(script);
      token_header h;
      ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
      played = proc_clone_move(kHandlerPlayBack, reader.get(), &h, nullptr, false);
      again.resize(memory_stream_bytes(*echo).empty() ? 0 : 1);
    }
    EXPECT_EQ(played, c.played);
    EXPECT_EQ(again.size(), c.played ? 1u : 0u) << "a played move is recorded again";
    for (int side = 0; side < 2; ++side)
      for (int i = 0; i < 4; ++i) {
        const bool moved = c.played && side == c.is_source && i == c.index;
        short const* hs = side ? clone_org_h : clone_dest_h;
        short const* vs = side ? clone_org_v : clone_dest_v;
        ClonePoint const* reals = side ? clone_src : clone_dest;
        EXPECT_EQ(hs[i], short(10 * i + (moved ? int(std::trunc(c.dx)) : 0))) << side << " " << i;
        EXPECT_EQ(vs[i], short(10 * i + (moved ? int(std::trunc(c.dy)) : 0))) << side << " " << i;
        EXPECT_DOUBLE_EQ(reals[i].x, 10.0 * i + (moved ? c.dx : 0)) << side << " " << i;
      }
    if (!c.played) {
      EXPECT_EQ(clone_max, before.clone_max);
    }
  }
}

// The move's line parses within its limits, prints back as it was written, and a line beyond
// them is clamped by the parser before it ever reaches a stream.
TEST_F(CloneFlags, AMoveLineParsesAndPrintsBack) {
  struct Case {
    const char* args;
    const char* printed;
  } const cases[] = {
      {"is_source 1 index 2 dx 3.5 dy -1.25", "clone_move is_source 1 index 2 dx 3.500000 dy -1.250000"},
      {"is_source 0 index 9 dx 70000 dy 0", "clone_move is_source 0 index 3 dx 64000.000000 dy 0.000000"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.args);
    SessionChannelPtr writer = open_memory_writer(false);
    std::string line = std::string(c.args) + char(kScriptLineEnd);
    char* cursor = line.data();
    reset_script_parse_error();
    ASSERT_TRUE(proc_clone_move(kHandlerParseText, writer.get(), nullptr, &cursor, false));
    const auto bytes = memory_stream_bytes(*writer);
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
      EXPECT_TRUE(proc_clone_move(kHandlerPrintText, reader.get(), &h, nullptr, false));
    }
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), std::string(c.printed) + "\n");
    std::free(text);
  }
}

}  // namespace
