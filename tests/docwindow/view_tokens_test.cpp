// The script tokens of the document window: "stroke_playback" (a click replaying the kept stroke)
// in both its forms, "delete" and "delete_btn", "view_mask", and "delay", which waits through the
// playback's idle steps instead of holding the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Clock.h"
#include "docwindow/input/EditWindowTokens.h"
#include "docwindow/brushtool/StrokePlaybackClick.h"
#include "docwindow/tools/ToolTokens.h"
#include "picture/hooks/LayerControlHooks.h"
#include "scripting/script_stream_support.h"
#include "scripting/Playback.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/marquee/DrawMode.h"
#include "selection/floaters/FloatMoveToken.h"
#include "strokes/ImpastoToggleToken.h"

namespace {

using picturetest::Bytes;

// Parsing uses its own short-lived writer, while playing a token writes into recording_, so a test
// can compare recorded() with the token it ran. The handlers registered in SetUp decide which
// tokens are known; a test that needs others has to swap the registry itself.
class ViewTokens : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(initialize_scripts(tool_script_handlers()));
    reset_script_parse_error();
    recording_ = open_memory_writer(true);
  }
  void TearDown() override {
    // Cleared so that the next test does not start with a pointer to this test's playback_state.
    playback_globals().global_pbs = nullptr;
    recording_.reset();
    terminate_scripts();
  }
  Bytes recorded() const { return picturetest::bytes_of(*recording_); }
  // One line of script text as the importer hands it over; the tokens it writes.
  static bool parse(std::string const& line, Bytes* out) {
    // A private writer per line keeps parsed bytes out of recording_. Its contents go to out even
    // when parsing fails, which lets a test check that a refused line wrote nothing.
    auto writer = open_memory_writer(false);
    const bool ok = picturetest::parse_script_line(writer.get(), line);
    *out = picturetest::bytes_of(*writer);
    return ok;
  }
  static std::string print(const Bytes& stream) {
    const std::string printed = picturetest::print_stream(stream);
    // Output that begins with (failed) is cut to that word, so tests need not know what else was
    // printed.
    return printed.starts_with("(failed)") ? "(failed)" : printed;
  }
  static bool run(const Bytes& stream, short mode, playback_state* state) {
    return picturetest::run_stream(stream, mode, state);
  }

  // Receives what playback records. A test that plays several tokens puts a fresh writer here in
  // between, so that recorded() shows just the latest one.
  SessionChannelPtr recording_;
};

// A token starts with eight header bytes, the last four a big-endian length that counts the header
// too: here 8 + 4 + 4 + 2 = 18. Coordinates are 16.16 fixed point, so 12.5 * 65536 = 819200 =
// 0x000C8000, and -1 becomes 0xFFFF0000. The closing two bytes hold 1 for centered and 0 without
// it.
TEST_F(ViewTokens, StrokePlaybackIsWrittenAndPrintedInBothForms) {
  struct Case {
    const char* line;
    Bytes token;
    const char* printed;
  } const cases[] = {
      {"stroke_playback x 12.5 y 3.25 centered",
       {0, 71, 0, 0, 0, 0, 0, 18, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x03, 0x40, 0x00, 0, 1},
       "stroke_playback x   12.50000 y    3.25000 centered\n"},
      {"stroke_playback x 12.5 y 3.25",
       {0, 71, 0, 0, 0, 0, 0, 18, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x03, 0x40, 0x00, 0, 0},
       "stroke_playback x   12.50000 y    3.25000\n"},
      {"stroke_playback x -1 y 0.5 centered",
       {0, 71, 0, 0, 0, 0, 0, 18, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x80, 0x00, 0, 1},
       "stroke_playback x   -1.00000 y    0.50000 centered\n"},
  };
  for (auto const& c : cases) {
    Bytes token;
    ASSERT_TRUE(parse(c.line, &token)) << c.line;
    EXPECT_EQ(token, c.token) << c.line;
    EXPECT_EQ(print(token), c.printed) << c.line;
  }
}

// The words are positional: x comes before y, both are required, and a misspelled trailing word
// refuses the line instead of being dropped.
TEST_F(ViewTokens, AStrokePlaybackLineWithoutItsPointOrWithMoreIsRefused) {
  for (const char* line :
       {"stroke_playback x 12.5", "stroke_playback y 3 x 2", "stroke_playback x 1 y 2 centred"}) {
    Bytes token;
    EXPECT_FALSE(parse(line, &token)) << line;
    EXPECT_TRUE(token.empty()) << line;
  }
}

TEST_F(ViewTokens, ADamagedStrokePlaybackTokenIsRefusedNotMisread) {
  // A token two bytes short of its values.
  const Bytes shortToken = {0, 71, 0, 0, 0, 0, 0, 16, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x03, 0x40, 0x00};
  // The header says 16 and 16 bytes are there, so the stream itself is whole; it is the length
  // that does not fit the 18 this token needs.
  EXPECT_EQ(print(shortToken), "(failed)");
}

TEST_F(ViewTokens, PlayingAStrokePlaybackRecordsItAgain) {
  const Bytes token = {0, 71, 0, 0, 0, 0, 0, 18, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x03, 0x40, 0x00, 0, 1};
  playback_state state;
  ASSERT_TRUE(run(token, kHandlerPlayBack, &state));
  EXPECT_EQ(recorded(), token);
}

TEST_F(ViewTokens, ADelayWaitsThroughTheIdleStepsAndIsRecordedAgain) {
  platform::FakeClock clock{100000};  // tick 6000
  // In place before the token plays, because resume_tick is counted from the clock's current tick.
  // At 60 ticks a second, 100000 ms is tick 6000, and a delay of 2 ends 120 ticks later.
  platform::ClockOverride useClock{clock};
  Bytes token;
  ASSERT_TRUE(parse("delay 2", &token));
  const Bytes delay2 = {0, 6, 0, 51, 0, 0, 0, 10, 0, 2};
  ASSERT_EQ(token, delay2);
  EXPECT_EQ(print(token), "delay 2\n");

  // Made as playback makes it: a step that ended the playback would free it.
  auto* state = new playback_state;
  // idle_playback_step() takes no argument and finds the playback through this global, so it must
  // be set before the step below.
  playback_globals().global_pbs = state;
  ASSERT_TRUE(run(token, kHandlerPlayBack, state));
  EXPECT_EQ(recorded(), delay2);
  EXPECT_EQ(state->resume_tick, 6000u + 120u);
  // Returning at once: the program's loop goes on; the playback does not step until then.
  clock.advance(1983);  // tick 6118
  // 101983 ms is 6118.98 ticks, cut to 6118 and still short of 6120, so the step must report true
  // and leave the playback in place.
  EXPECT_TRUE(idle_playback_step());
  EXPECT_EQ(playback_globals().global_pbs, state);
  EXPECT_EQ(clock.sleptMs(), 0u);
  // If a step had ended the playback, state would already be freed; the comparison prevents a
  // second delete.
  if (playback_globals().global_pbs == state) {
    playback_globals().global_pbs = nullptr;
    delete state;
  }
}

struct DeleteCall {
  bool floatersOnly, deleteFloaters;
};
// The hook's lambda captures nothing, so it reaches the running test's vector through this
// pointer.
std::vector<DeleteCall>* gDeletes = nullptr;

TEST_F(ViewTokens, DeleteAndDeleteButtonKeepTheirFlagAndPlayByTheScriptsVersion) {
  struct Case {
    const char* line;
    Bytes token;
    const char* printed;
  } const cases[] = {
      {"delete", {0, 49, 0, 0, 0, 0, 0, 8}, "delete\n"},
      {"delete_btn", {0, 49, 0, 1, 0, 0, 0, 8}, "delete_btn\n"},
  };
  for (auto const& c : cases) {
    Bytes token;
    ASSERT_TRUE(parse(c.line, &token)) << c.line;
    EXPECT_EQ(token, c.token) << c.line;
    EXPECT_EQ(print(token), c.printed) << c.line;
  }
  Bytes refused;
  EXPECT_FALSE(parse("delete now", &refused));
  EXPECT_TRUE(refused.empty());

  std::vector<DeleteCall> deletes;
  gDeletes = &deletes;
  // layer_control_hooks() returns a reference to a shared table, so the old hooks are copied
  // before one is replaced and put back after the plays.
  LayerControlHooks saved = layer_control_hooks();
  layer_control_hooks().do_pixel_delete = [](canvas*, bool layer, bool floaters) {
    gDeletes->push_back({layer, floaters});
  };
  // The version comes from the playback state, not the token, so the same bytes can act
  // differently. At version 6 the button flag becomes the first argument; at version 5 the flag is
  // ignored and both tokens give {false, true}.
  struct Play {
    std::uint16_t version;
    Bytes token;
    DeleteCall call;
  } const plays[] = {
      {6, cases[1].token, {true, false}},
      {6, cases[0].token, {false, false}},
      // Older scripts knew one delete: the selected layers, or the pixels.
      {5, cases[1].token, {false, true}},
      {5, cases[0].token, {false, true}},
  };
  for (auto const& p : plays) {
    deletes.clear();
    recording_ = open_memory_writer(true);
    playback_state state;
    state.script_version = p.version;
    ASSERT_TRUE(run(p.token, kHandlerPlayBack, &state));
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].floatersOnly, p.call.floatersOnly) << p.version;
    EXPECT_EQ(deletes[0].deleteFloaters, p.call.deleteFloaters) << p.version;
    // The flag is recorded again unchanged even where the older version ignored it while playing.
    EXPECT_EQ(recorded(), p.token) << p.version;
  }
  layer_control_hooks() = saved;
  gDeletes = nullptr;
}

TEST_F(ViewTokens, ViewMaskIsReadAndPrintedButPlaysAsNothing) {
  Bytes token;
  ASSERT_TRUE(parse("view_mask is_on 1", &token));
  const Bytes on = {0, 219, 0, 0, 0, 0, 0, 10, 0, 1};
  EXPECT_EQ(token, on);
  EXPECT_EQ(print(token), "view_mask is_on 1\n");
  ASSERT_TRUE(parse("view_mask is_on 7", &token));  // held to 0 .. 1
  EXPECT_EQ(token, on);
  playback_state state;
  EXPECT_TRUE(run(on, kHandlerPlayBack, &state));
  // Playing succeeds but records nothing, unlike the other tokens here that play successfully.
  EXPECT_TRUE(recorded().empty());
  const Bytes damaged = {0, 219, 0, 0, 0, 0, 0, 12, 0, 1, 0, 0};
  EXPECT_EQ(print(damaged), "(failed)");
}

// The tokens the arrow keys, the top-row keys and the impasto view record: each line is written,
// printed back and, played, recorded again; out-of-range values are held in range where the
// token clamps and refused where it does not.
TEST_F(ViewTokens, LayerMoveDrawModeAndImpastoTokensReadPrintAndRecordAgain) {
  // SetUp has registered the tool handlers, and this test needs three different ones, so the
  // registry is taken down first. TearDown later ends the new one.
  terminate_scripts();
  const std::vector<script_handler> handlers = {proc_frisket_draw_mode, proc_float_delta_move,
                                                proc_impasto_toggle};
  ASSERT_TRUE(initialize_scripts(handlers));
  // Values are 16-bit big-endian: -3 is stored as 0xFFFD, and 40000 is refused because it exceeds
  // 32767. Both float moves share number 32; the word after it is 1 for the delta form and 0 for
  // the rectangle. Plays below pick cases by index, so reordering the table changes what they run.
  struct Case {
    const char* line;
    Bytes token;  // empty: the line is refused
    const char* printed;
  } const cases[] = {
      {"frisket_draw_mode 1", {0, 28, 0, 0, 0, 0, 0, 10, 0, 1}, "frisket_draw_mode 1\n"},
      {"frisket_draw_mode 9", {0, 28, 0, 0, 0, 0, 0, 10, 0, 2}, "frisket_draw_mode 2\n"},
      {"frisket_draw_mode -4", {0, 28, 0, 0, 0, 0, 0, 10, 0, 0}, "frisket_draw_mode 0\n"},
      {"frisket_draw_mode", {}, nullptr},
      {"frisket_draw_mode 1 2", {}, nullptr},
      {"float_move_delta x -3 y 10",
       {0, 32, 0, 1, 0, 0, 0, 12, 0xFF, 0xFD, 0, 10},
       "float_move_delta x -3 y 10\n"},
      {"float_move top 5 left -6 bottom 20 right 30",
       {0, 32, 0, 0, 0, 0, 0, 16, 0, 5, 0xFF, 0xFA, 0, 20, 0, 30},
       "float_move top 5 left -6 bottom 20 right 30\n"},
      {"float_move_delta x 40000 y 0", {}, nullptr},
      {"float_move_delta x 1", {}, nullptr},
      {"float_move top 1 left 2 bottom 3", {}, nullptr},
      {"impasto_toggle visible 1", {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1}, "impasto_toggle visible 1\n"},
      {"impasto_toggle visible 5", {0x01, 0x2A, 0, 0, 0, 0, 0, 10, 0, 1}, "impasto_toggle visible 1\n"},
      {"impasto_toggle", {}, nullptr},
  };
  for (auto const& c : cases) {
    Bytes token;
    const bool read = parse(c.line, &token);
    if (c.token.empty()) {
      EXPECT_FALSE(read) << c.line;
      EXPECT_TRUE(token.empty()) << c.line;
      // Refused cases carry a null printed text, so they must not reach the comparisons below.
      continue;
    }
    ASSERT_TRUE(read) << c.line;
    EXPECT_EQ(token, c.token) << c.line;
    EXPECT_EQ(print(token), c.printed) << c.line;
  }
  // A token of the wrong length prints nothing.
  EXPECT_EQ(print({0, 32, 0, 1, 0, 0, 0, 14, 0, 1, 0, 2, 0, 3}), "(failed)");
  // Both lengths agree with the bytes present: the move has three values where its form takes two,
  // and this draw mode has none.
  EXPECT_EQ(print({0, 28, 0, 0, 0, 0, 0, 8}), "(failed)");

  // Without a document a draw mode still plays, and is recorded again; a move has nothing to move.
  recording_ = open_memory_writer(true);
  playback_state state;
  ASSERT_TRUE(run(cases[0].token, kHandlerPlayBack, &state));
  EXPECT_EQ(recorded(), cases[0].token);
  // Without a fresh writer the draw mode recorded above would still be there, and the check for an
  // empty recording would fail.
  recording_ = open_memory_writer(true);
  EXPECT_FALSE(run(cases[5].token, kHandlerPlayBack, &state));
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
