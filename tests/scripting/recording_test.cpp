// Recording: what a new recording writes first, naming it (and replacing a script of the same
// name), and the session tokens played back.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "scripting/script_stream_support.h"
#include "raster/RandomStreams.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// Runs recordings and playback against a fake host whose answers the cases queue up beforehand.
// Recordings made in memory are broken into token headers and compared by number; those made into
// a script file are checked through its name lookup and counts. One fixture installs the hooks and
// session handlers and cleans up afterwards. A second one builds on it to feed hand-written bytes
// to the handlers, token by token, with a single playback state.
struct Token {
  std::uint16_t number;
  std::uint32_t length;
  std::uint16_t second;
};

// Each header is listed before its value is passed over, which brings the next read to the next
// header. The walk ends when no full header can be read; a token whose value cannot be skipped
// still appears, as the last one.
std::vector<Token> tokens_of(std::span<const std::uint8_t> bytes) {
  auto reader = open_memory_reader(bytes);
  std::vector<Token> out;
  token_header h;
  while (session_get_bytes(reader.get(), &h, sizeof h, kValueHeader) == kReadOk) {
    out.push_back({h.token, h.length, h.second});
    if (skip_token(reader.get(), &h) != kReadOk) break;
  }
  return out;
}

std::vector<std::uint16_t> numbers_of(const std::vector<Token>& tokens) {
  std::vector<std::uint16_t> out;
  for (const Token& t : tokens) out.push_back(t.number);
  return out;
}

// A host whose document, selection and name dialog the case sets.
struct FakeHost {
  // The hooks capture nothing and reach these values as statics, which outlive a case, so SetUp
  // has to reset them.
  static inline bool selection = false;
  static inline std::vector<std::string> names;  // answers of the name dialog; empty: cancel
  static inline std::vector<short> choices;      // answers of the replace alert
  static inline std::vector<short> alertsAsked;
  static inline int snapshots = 0;
  static ScriptSessionHooks make() {
    ScriptSessionHooks host;
    host.has_document = [] { return true; };
    host.rectangular_selection = [](std::int16_t rect[4]) {
      if (!selection) return false;
      const std::int16_t r[4] = {10, 20, 110, 220};
      std::memcpy(rect, r, sizeof r);
      return true;
    };
    host.record_state_entries = [](session_channel*) { ++snapshots; };
    // Answers go out as Pascal strings: "walk" becomes 4, w, a, l, k. Each call uses up one queued
    // name, which may be at most 255 bytes long to fit the 256-byte buffer.
    host.ask_script_name = [](unsigned char* name) {
      if (names.empty()) return false;
      const std::string next = names.front();
      names.erase(names.begin());
      std::memset(name, 0, 256);
      name[0] = static_cast<unsigned char>(next.size());
      std::memcpy(name + 1, next.data(), next.size());
      return true;
    };
    host.alert_choice = [](short id, const unsigned char*) -> short {
      alertsAsked.push_back(id);
      // With no answer queued the alert gets 2, which declines, so nothing is replaced unless a
      // case queues a 1.
      if (choices.empty()) return 2;
      const short c = choices.front();
      choices.erase(choices.begin());
      return c;
    };
    return host;
  }
};

class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeHost::selection = false;
    FakeHost::names.clear();
    FakeHost::choices.clear();
    FakeHost::alertsAsked.clear();
    FakeHost::snapshots = 0;
    script_session_hooks() = FakeHost::make();
    ASSERT_TRUE(initialize_scripts(session_script_handlers()));
  }
  // Sessions are stopped before the script files are closed, since a session can refer to one. The
  // last loop relies on close_script_file taking the file out of script_files(); otherwise it
  // would not end.
  void TearDown() override {
    playback_stop(true);
    kill_all_sessions();
    terminate_scripts();
    while (!script_files().empty()) close_script_file(script_files().back());
  }

  RecordingHost recordingHost;
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<PlaybackGlobals> playback{playback_globals()};
  ScopedRestore<std::int32_t> seed{rnd_seed()};
  ScopedRestore<std::int32_t> engineSeed{eng_rnd_seed()};
  ScratchFolder folder;
};

TEST_F(Recording, BeginsWithVersionArtistAndTimeThenTheReferenceAndSnapshot) {
  struct Case {
    const char* name;
    bool selection;
    bool with_state;
    std::vector<std::uint16_t> tokens;
  };
  const Case cases[] = {
      {"selection and state", true, true, {263, 13, 11, 54, 105}},
      {"state, no selection", false, true, {263, 13, 11, 105}},
      {"selection only", true, false, {263, 13, 11, 54}},
  };
  scripting_state().session_storage_type = kStorageMemory;
  for (const Case& c : cases) {
    FakeHost::selection = c.selection;
    FakeHost::snapshots = 0;
    session_channel* channel = start_recording_session(c.with_state);
    ASSERT_NE(channel, nullptr) << c.name;
    const auto tokens = tokens_of(memory_stream_bytes(*channel));
    EXPECT_EQ(numbers_of(tokens), c.tokens) << c.name;
    for (const Token& t : tokens) EXPECT_EQ(t.second, 0) << c.name << ": the flag word of token " << t.number;
    EXPECT_EQ(FakeHost::snapshots, c.with_state ? 1 : 0) << c.name;
    // The version token carries version 1; the artist is an empty name in a 10-byte token.
    ASSERT_GE(tokens.size(), 3u);
    // Lengths count the 8-byte header, so 10 leaves two bytes of value and 22 leaves fourteen.
    EXPECT_EQ(tokens[0].length, 10u);
    EXPECT_EQ(tokens[1].length, 10u);
    EXPECT_EQ(tokens[2].length, 22u);
    const auto bytes = memory_stream_bytes(*channel);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 1) << "script version 1";
    // The case closes the channel itself, because end_recording_session would go on to ask for a
    // name.
    token_end(channel);
    delete channel;
  }
}

TEST_F(Recording, ANameClashAsksToReplaceAndKeepsOneScript) {
  const std::string path = folder.file("Scripts.jsd");
  ASSERT_TRUE(create_script_file(path));
  ASSERT_TRUE(open_session_file(path, true));
  scr_file* file = GetSessionScriptFile();

  FakeHost::names = {"walk"};
  session_channel* first = start_recording_session(false);
  ASSERT_NE(first, nullptr);
  end_recording_session(first);
  ASSERT_EQ(get_number_scripts(file), 1);
  // The hex escape stops at w, which is no hex digit. A name beginning with a digit or a to f
  // would be drawn into the escape unless the literal were split.
  const unsigned char walk[] = "\x04walk";
  const short old = lookup_named_script(file, walk);
  ASSERT_GE(old, 0);

  // The second recording: "walk" is taken; the user first declines, names it again, replaces.
  FakeHost::names = {"walk", "walk"};
  // The answers pair up with the names: first walk, alert, 2, so the dialog comes back; second
  // walk, alert, 1, and the old script gives way.
  FakeHost::choices = {2, 1};
  session_channel* second = start_recording_session(false);
  ASSERT_NE(second, nullptr);
  const short fresh = static_cast<ScriptFileSession*>(second->script_file)->header_index();
  end_recording_session(second);
  EXPECT_EQ(FakeHost::alertsAsked, (std::vector<short>{kAlertScriptNameTaken, kAlertScriptNameTaken}));
  EXPECT_EQ(get_number_scripts(file), 1);
  EXPECT_EQ(lookup_named_script(file, walk), fresh);
  // A different index shows that the new recording got a slot of its own and the old one was
  // removed, not overwritten in place.
  EXPECT_NE(fresh, old);
}

TEST_F(Recording, CancellingTheNameThrowsTheRecordingAway) {
  const std::string path = folder.file("Scripts.jsd");
  ASSERT_TRUE(create_script_file(path));
  ASSERT_TRUE(open_session_file(path, true));
  session_channel* channel = start_recording_session(true);
  ASSERT_NE(channel, nullptr);
  end_recording_session(channel);  // no name given
  EXPECT_EQ(get_number_scripts(GetSessionScriptFile()), 0);
  // A recording has its slot before it is named, so the slots are checked as well as the script
  // count.
  EXPECT_EQ(script_slots_in_use(GetSessionScriptFile()), 0);
}

// Builds a stream of tokens in memory and plays it back with the session handlers.
// The text form of the session tokens read back: the seeds a line gives are the ones recorded,
// the rectangle's sides keep their order, the date its day.
TEST_F(Recording, SessionLinesReadBackToTheirText) {
  struct Case {
    const char* line;
    const char* printed;
  } const cases[] = {
      {"start_random 77 5", "start_random 77 5\n"},
      {"playback_reference_rectangle top 1 left 2 bottom 3 right 4",
       "playback_reference_rectangle top 1 left 2 bottom 3 right 4\n"},
      {"start_time date 2026-12-15 time 09:30", "start_time date 2026-12-15 time 09:30\n"},
      {"end_time date 1999-01-31 time 23:59", "end_time date 1999-01-31 time 23:59\n"},
  };
  for (const Case& c : cases) {
    // These differ from the 77 and 5 in the line, so the text cannot match merely because the
    // globals already held those values.
    rnd_seed() = 1;
    eng_rnd_seed() = 2;
    SessionChannelPtr writer = open_memory_writer(false);
    ASSERT_TRUE(picturetest::parse_script_line(writer.get(), c.line)) << c.line;
    EXPECT_EQ(picturetest::print_stream(picturetest::bytes_of(*writer)), c.printed);
  }
}

class SessionTokens : public Recording {
 protected:
  session_channel* play(const std::vector<std::uint8_t>& bytes) {
    reader = open_memory_reader(bytes);
    // The state only borrows the channel from reader, so the pointer is renewed along with it. The
    // other fields of state carry over from one call to the next.
    state.channel = reader.get();
    return reader.get();
  }
  // False means that no full header was left, that the number has no handler, or that the handler
  // itself returned false. The handler starts at the value, as the header is already read, and
  // gets the playback state through its char** parameter.
  bool step() {
    token_header h;
    if (session_get_bytes(state.channel, &h, sizeof h, kValueHeader) != kReadOk) return false;
    script_handler handler = handler_for_token(h);
    return handler && handler(kHandlerPlayBack, state.channel, &h, as_handler_text(&state), false);
  }
  SessionChannelPtr reader;
  playback_state state;
};

TEST_F(SessionTokens, StartRandomSetsOneOrBothSeeds) {
  rnd_seed() = 1;
  eng_rnd_seed() = 2;
  // Two bytes of number, two of flag word, four of length, then the value, high byte first. Length
  // 12 is the 8-byte header and one 4-byte seed; 16 has room for two.
  play({0, 105, 0, 0, 0, 0, 0, 12, 0, 0, 0, 77});
  EXPECT_TRUE(step());
  EXPECT_EQ(rnd_seed(), 77);
  EXPECT_EQ(eng_rnd_seed(), 2) << "a 12-byte token sets only the global seed";
  play({0, 105, 0, 0, 0, 0, 0, 16, 0, 0, 0, 5, 0, 0, 1, 0});
  EXPECT_TRUE(step());
  EXPECT_EQ(rnd_seed(), 5);
  EXPECT_EQ(eng_rnd_seed(), 256);
}

TEST_F(SessionTokens, InstructionAndAngleTokensAreReadPast) {
  // The three tokens share one stream, so a handler that read too little or too much would leave
  // the next header misplaced. The string's 12 bytes are 8 of header, a length byte and 3 letters.
  play({0, 81, 0, 0, 0, 0, 0, 12, 3, 'a', 'b', 'c',  // instruction_string "abc"
        0, 80, 0, 0, 0, 0, 0, 12, 0, 1,   0,   0,    // view_rot_angle 1.0
        1, 7,  0, 0, 0, 0, 0, 10, 0, 1});            // script_version_number 1
  EXPECT_TRUE(step());
  EXPECT_TRUE(step());
  EXPECT_TRUE(step());
  EXPECT_TRUE(state.version_known);
  EXPECT_EQ(state.script_version, 1);
}

TEST_F(SessionTokens, AReferenceRectangleSetsTheMapping) {
  struct Case {
    const char* name;
    bool selection;
    std::vector<std::uint8_t> rect;  // top, left, bottom, right of the recording
    bool mapped;
  };
  // The current selection is (10, 20, 110, 220): 200 wide, 100 high.
  const Case cases[] = {
      {"twice the recorded size", true, {0, 0, 0, 0, 0, 50, 0, 100}, true},
      {"no selection now", false, {0, 0, 0, 0, 0, 50, 0, 100}, false},
      {"recorded without width", true, {0, 0, 0, 5, 0, 50, 0, 5}, false},
      {"recorded without height", true, {0, 7, 0, 0, 0, 7, 0, 100}, false},
  };
  for (const Case& c : cases) {
    FakeHost::selection = c.selection;
    // Set anew for each case, so that a false afterwards comes from this token and not from the
    // case before.
    state.map_coordinates = true;
    std::vector<std::uint8_t> bytes = {0, 54, 0, 0, 0, 0, 0, 16};
    bytes.insert(bytes.end(), c.rect.begin(), c.rect.end());
    play(bytes);
    EXPECT_TRUE(step()) << c.name;
    EXPECT_EQ(state.map_coordinates, c.mapped) << c.name;
    if (c.mapped) {
      // The recorded rectangle is 100 wide and 50 high, so 200 / 100 and 100 / 50 both give 2, in
      // 16.16 fixed point.
      EXPECT_EQ(state.scale_x, 2 * 65536) << c.name;
      EXPECT_EQ(state.scale_y, 2 * 65536) << c.name;
      std::int32_t point[2] = {10 * 65536, 5 * 65536};
      xform_fixed_pnt(&state, point);
      // The point holds x first, unlike the rectangle, which starts with top: 10 * 2 + left 20 =
      // 40, and 5 * 2 + top 10 = 20.
      EXPECT_EQ(point[0], (20 + 20) * 65536) << c.name;
      EXPECT_EQ(point[1], (10 + 10) * 65536) << c.name;
    }
  }
}

}  // namespace
