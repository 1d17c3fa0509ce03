// Playback: one token a step, the requirement checks, nested scripts, stopping, and the mapping
// of recorded coordinates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/ScriptDataFile.h"
#include "scripting/ScriptFileSession.h"
#include "scripting/ScriptRegistry.h"
#include "scripting/ScriptingHost.h"
#include "scripting/ScriptingState.h"
#include "scripting/Sessions.h"
#include "scripting/TokenStream.h"

namespace {

std::vector<int>& played() {
  static std::vector<int> list;
  return list;
}

// Tokens 2 (needs a document) and 33 (needs a floating layer) note that they played.
bool proc_note(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) {
    register_token(2, proc_note, 0x0102);
    register_token(33, proc_note, 0x0006);
    return true;
  }
  played().push_back(header->token);
  return skip_token(channel, header) == kReadOk;
}

std::vector<std::uint8_t> token(std::uint16_t number) {
  return {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number), 0, 0, 0, 0, 0, 8};
}

std::vector<std::uint8_t> playback_session_token(const std::string& name) {
  std::vector<std::uint8_t> t = {0, 47, 0, 0,
                                 0, 0,  0, static_cast<std::uint8_t>(8 + ((name.size() + 2) & ~1u))};
  t.push_back(static_cast<std::uint8_t>(name.size()));
  t.insert(t.end(), name.begin(), name.end());
  if (t.size() % 2) t.push_back(0);
  return t;
}

class Playback : public ::testing::Test {
 protected:
  void SetUp() override {
    played().clear();
    document = true;
    floating = false;
    ScriptingHost h;
    h.has_document = [] { return document; };
    h.document_offers = [](std::uint16_t need) { return need == kNeedsFloatingLayer ? floating : false; };
    scripting_host() = h;
    std::vector<script_handler> handlers(session_script_handlers().begin(), session_script_handlers().end());
    handlers.push_back(proc_note);
    ASSERT_TRUE(initialize_scripts(handlers));
    const std::string path = folder.file("Scripts.jsd");
    ASSERT_TRUE(create_script_file(path));
    ASSERT_TRUE(open_session_file(path));
  }
  void TearDown() override {
    playback_stop(true);
    terminate_scripts();
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
  }

  short add_script(const std::string& name, const std::vector<std::vector<std::uint8_t>>& tokens) {
    session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    for (const auto& t : tokens)
      token_put_inner(channel, t.data(), static_cast<std::int32_t>(t.size()), kValueBytes);
    const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
    token_end(channel);
    delete channel;
    std::vector<unsigned char> pname(256, 0);
    pname[0] = static_cast<unsigned char>(name.size());
    std::copy(name.begin(), name.end(), pname.begin() + 1);
    set_script_name(GetSessionScriptFile(), index, pname.data());
    return index;
  }
  // Plays the running playback as the idle loop does until it is over; the steps taken.
  int run() {
    int steps = 0;
    while (current_playback() && steps < 100) {
      idle_playback_step();
      ++steps;
    }
    return steps;
  }

  static inline bool document = true;
  static inline bool floating = false;
  RecordingHost recordingHost;
  ScopedRestore<ScriptingHost> host{scripting_host()};
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<PlaybackGlobals> globals{playback_globals()};
  ScratchFolder folder;
};

TEST_F(Playback, WithoutADocumentTheFirstTokenStopsItWithAlert173) {
  document = false;
  const short index = add_script("paint", {token(2), token(2)});
  ASSERT_TRUE(playback_init(index, 1));
  EXPECT_FALSE(playback_step(current_playback(), false));
  EXPECT_EQ(recordingHost.alerts(), std::vector<short>{kAlertPlaybackNeedsDocument});
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(playback_stop(true)) << "an aborted playback reports it";
  EXPECT_EQ(current_playback(), nullptr);
  EXPECT_FALSE(scripting_state().full_playback);
}

TEST_F(Playback, ATokenWhoseNeedIsMissingIsSkipped) {
  const short index = add_script("paint", {token(33), token(2)});
  ASSERT_TRUE(playback_init(index, 1));
  run();
  EXPECT_EQ(played(), std::vector<int>{2});
  floating = true;
  ASSERT_TRUE(playback_init(index, 1));
  run();
  EXPECT_EQ(played(), (std::vector<int>{2, 33, 2}));
}

TEST_F(Playback, ANestedScriptPlaysWholeThenTheOuterGoesOn) {
  add_script("inner", {token(33), token(33)});
  floating = true;
  const short outer = add_script("outer", {token(2), playback_session_token("inner"), token(2),
                                           playback_session_token("missing"), token(2)});
  ASSERT_TRUE(playback_init(outer, 1));
  run();
  EXPECT_EQ(played(), (std::vector<int>{2, 33, 33, 2, 2}));
  EXPECT_EQ(current_playback(), nullptr);
}

TEST_F(Playback, StopWithoutAllPopsOnlyTheInnerPlayback) {
  const short a = add_script("a", {token(2)});
  const short b = add_script("b", {token(2)});
  ASSERT_TRUE(playback_init(a, 1));
  ASSERT_TRUE(playback_init(b, 1));
  EXPECT_EQ(playback_depth(), 2);
  EXPECT_TRUE(playback_stop(false));
  EXPECT_EQ(playback_depth(), 1);
  EXPECT_TRUE(scripting_state().full_playback);
  // Aborted, the stop goes through the whole stack.
  ASSERT_TRUE(playback_init(b, 1));
  playback_globals().aborted = true;
  EXPECT_FALSE(playback_stop(false));
  EXPECT_EQ(playback_depth(), 0);
}

TEST_F(Playback, PlayingInOneCallLeavesARunningPlaybackAlone) {
  const short a = add_script("a", {token(2), token(2)});
  const short b = add_script("b", {token(33)});
  floating = true;
  ASSERT_TRUE(playback_init(a, 1));
  playback_state* running = current_playback();
  EXPECT_TRUE(playback_session(b, 2));
  EXPECT_EQ(current_playback(), running);
  EXPECT_EQ(played(), std::vector<int>{33});
}

TEST_F(Playback, AnUnknownScriptNameLeavesPlayOff) {
  std::vector<short> shown;
  static std::vector<std::pair<short, bool>>* updates = nullptr;
  std::vector<std::pair<short, bool>> list;
  updates = &list;
  scripting_host().update_bool_dispatcher = [](short category, bool value, bool) {
    updates->push_back({category, value});
  };
  const unsigned char name[] = "\x07nothing";
  set_script(name);
  session_play_changeproc(true);
  EXPECT_FALSE(scripting_state().full_playback);
  EXPECT_EQ(list, (std::vector<std::pair<short, bool>>{{299, false}, {299, false}}));
}

TEST(PlaybackMapping, RecordedPointsLandInTheCurrentRectangle) {
  playback_state s;
  const std::int16_t recorded[4] = {0, 0, 100, 200};
  const std::int16_t current[4] = {50, 30, 100, 130};  // half as wide and as high
  ASSERT_TRUE(set_playback_mapping(&s, recorded, current));
  std::int32_t p[2] = {100 * 65536, 40 * 65536};
  xform_fixed_pnt(&s, p);
  EXPECT_EQ(p[0], (30 + 50) * 65536);
  EXPECT_EQ(p[1], (50 + 20) * 65536);
  struct Case {
    std::int16_t h, v;
    std::int16_t h2, v2;
  };
  // A point left of and above the recorded origin maps left of and above the current one.
  const playback_state far = [] {
    playback_state f;
    const std::int16_t r[4] = {100, 100, 200, 200};
    const std::int16_t c[4] = {0, 0, 100, 100};
    set_playback_mapping(&f, r, c);
    return f;
  }();
  const Case cases[] = {{150, 150, 50, 50}, {90, 100, 0, 0}, {100, 40, 0, 0}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    std::int16_t h = c.h, v = c.v;
    xform_pnt(&far, &h, &v);
    EXPECT_EQ(h, c.h2) << c.h << "," << c.v;
    EXPECT_EQ(v, c.v2) << c.h << "," << c.v;
  }
  std::int16_t d = 10;
  xform_delta_x(&s, &d);
  EXPECT_EQ(d, 5);
}

}  // namespace
