// Playback: one token a step, the requirement checks, nested scripts, stopping, and the mapping
// of recorded coordinates.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "ScratchFolder.h"
#include "base/Clock.h"
#include "base/ResourceStore.h"
#include "scripting/Playback.h"
#include "scripting/Recording.h"
#include "scripting/ScriptControls.h"
#include "scripting/SessionLibrary.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptErrors.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

std::vector<int>& played() {
  static std::vector<int> list;
  return list;
}
std::vector<int>& flag_words() {
  static std::vector<int> list;
  return list;
}

// Tokens 2 (needs a document), 33 (needs a floating layer), 19 and 57 note that they played.
bool proc_note(short mode, session_channel* channel, token_header* header, char**, bool) {
  // Registration aside, the mode is not looked at: any other call counts as played. skip_token
  // then moves the channel past the payload to the next header.
  if (mode == kHandlerRegister) {
    register_token(2, proc_note, 0x0102);
    register_token(33, proc_note, 0x0006);
    register_token(19, proc_note, 0x0001);  // "new": makes a document
    register_token_flags(19, 0x0009);
    register_token(57, proc_note, 0x0002);  // "close"
    return true;
  }
  played().push_back(header->token);
  flag_words().push_back(header->second);
  return skip_token(channel, header) == kReadOk;
}

// A bare 8-byte header: the number high byte first, a zero flag word and the length 8, which
// counts the header itself. token(33) is 0 33 0 0 0 0 0 8.
std::vector<std::uint8_t> token(std::uint16_t number) {
  return {static_cast<std::uint8_t>(number >> 8), static_cast<std::uint8_t>(number), 0, 0, 0, 0, 0, 8};
}

// Token 47 with a script's name as its payload: a length byte, the characters, and a zero where
// that makes an odd size. "inner" gives 8 + (7 & ~1) = 14 with no pad, "second" 8 + 8 = 16 with
// one. The length is written into one byte, which holds for names of up to 245 characters.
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
    flag_words().clear();
    document = true;
    floating = false;
    // Starts from fresh hooks, so none set by an earlier test stays in force. The two lambdas
    // capture nothing and read static members, which is why document and floating are static and
    // are set again for each test.
    ScriptSessionHooks h;
    h.has_document = [] { return document; };
    h.document_offers = [](std::uint16_t need) { return need == kNeedsFloatingLayer ? floating : false; };
    script_session_hooks() = h;
    std::vector<script_handler> handlers(session_script_handlers().begin(), session_script_handlers().end());
    handlers.push_back(proc_note);
    ASSERT_TRUE(initialize_scripts(handlers));
    const std::string path = folder.file("Scripts.jsd");
    ASSERT_TRUE(create_script_file(path));
    ASSERT_TRUE(open_session_file(path, true));
  }
  // The playback is stopped first, while the handler tables, sessions and files it uses still
  // exist; the files go last.
  void TearDown() override {
    playback_stop(true);
    terminate_scripts();
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
  }

  // Records the tokens as a new script in the open session file and returns its index. The index
  // is taken from the channel's file session before the channel is deleted, and the name is set
  // afterwards as a length byte followed by the characters.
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
    // The limit of 100 steps turns a playback that never ends into a failed check instead of a
    // hang.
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
  // These members are built before SetUp and destroyed after TearDown, so the saved globals also
  // cover what both of them change.
  ScopedRestore<ScriptSessionHooks> host{script_session_hooks()};
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<PlaybackGlobals> globals{playback_globals()};
  // A pause shows the playing script in the list editor.
  ScopedRestore<ScriptListModel> list{script_list_model()};
  ScopedRestore<ScriptListEditor> editor{script_list_editor()};
  ScratchFolder folder;
};

TEST_F(Playback, WithoutADocumentTheFirstTokenStopsItWithAlert173) {
  document = false;
  const short index = add_script("paint", {token(2), token(2)});
  // Starting succeeds without a document; the need is checked when the first token is stepped.
  // With frame output on, starting itself fails, see StartingNeedsADocumentAndTheFrameStack.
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
  // played() is not cleared in between: the first 2 is from the run that skipped 33, then come 33
  // and 2.
  EXPECT_EQ(played(), (std::vector<int>{2, 33, 2}));
}

TEST_F(Playback, ANestedScriptPlaysWholeThenTheOuterGoesOn) {
  add_script("inner", {token(33), token(33)});
  floating = true;
  const short outer = add_script("outer", {token(2), playback_session_token("inner"), token(2),
                                           playback_session_token("missing"), token(2)});
  ASSERT_TRUE(playback_init(outer, 1));
  run();
  // 2, then 33 33 from the inner script, 2, nothing for the name that is not found, and the last
  // 2: an unknown script is passed over and does not stop the outer one.
  EXPECT_EQ(played(), (std::vector<int>{2, 33, 33, 2, 2}));
  EXPECT_EQ(current_playback(), nullptr);
}

TEST_F(Playback, StopWithoutAllPopsOnlyTheInnerPlayback) {
  const short a = add_script("a", {token(2)});
  const short b = add_script("b", {token(2)});
  ASSERT_TRUE(playback_init(a, 1));
  ASSERT_TRUE(playback_init(b, 1));
  EXPECT_EQ(playback_depth(), 2);
  // Only b is popped, so full_playback stays on for a, which still runs.
  EXPECT_TRUE(playback_stop(false));
  EXPECT_EQ(playback_depth(), 1);
  EXPECT_TRUE(scripting_state().full_playback);
  // Aborted, the stop goes through the whole stack.
  ASSERT_TRUE(playback_init(b, 1));
  // With aborted set the argument no longer counts: both playbacks go, and the result is false.
  playback_globals().aborted = true;
  EXPECT_FALSE(playback_stop(false));
  EXPECT_EQ(playback_depth(), 0);
}

TEST_F(Playback, PlayingInOneCallLeavesARunningPlaybackAlone) {
  const short a = add_script("a", {token(2), token(2)});
  const short b = add_script("b", {token(33)});
  floating = true;
  ASSERT_TRUE(playback_init(a, 1));
  // Kept to compare the pointer: playback_session runs b to its end within the call and must leave
  // the same playback on top, with none of a's tokens played.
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
  script_session_hooks().update_bool_dispatcher = [](short category, bool value, bool) {
    updates->push_back({category, value});
  };
  const unsigned char name[] = "\x07nothing";
  set_script(name);
  session_play_changeproc(true);
  EXPECT_FALSE(scripting_state().full_playback);
  EXPECT_EQ(list, (std::vector<std::pair<short, bool>>{{299, false}, {299, false}}));
}

TEST_F(Playback, OnlyTheDocumentNeedAsksForADocumentAndSingleStepsFollowTheToken) {
  document = false;
  // Token 11 (start_time) needs no document and runs on in single steps; token 2 needs one.
  const short index = add_script("paint", {token(11), token(2)});
  ASSERT_TRUE(playback_init(index, 1));
  // Passes although there is no document, since token 11 does not ask for one; the step after it
  // is the one that raises the alert.
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_TRUE(recordingHost.alerts().empty());
  EXPECT_TRUE(playback_globals().single_stepping_continue);
  EXPECT_FALSE(playback_step(current_playback(), false));
  EXPECT_EQ(recordingHost.alerts(), std::vector<short>{kAlertPlaybackNeedsDocument});
  playback_stop(true);
  document = floating = true;
  ASSERT_TRUE(playback_init(add_script("float", {token(33)}), 1));
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_FALSE(playback_globals().single_stepping_continue) << "token 33 stops a single step";
}

TEST_F(Playback, AStrokeBeingPlayedIsEndedWhenItsPlaybackStops) {
  static std::vector<playback_state*> ended;
  ended.clear();
  script_session_hooks().end_stroke_playback = [](playback_state* state) { ended.push_back(state); };
  const short a = add_script("a", {token(2)});
  ASSERT_TRUE(playback_init(a, 1));
  playback_state* painting = current_playback();
  // Marks the outer playback as inside a stroke, then puts another on top. Stopping all must end
  // the stroke of the lower one and must not call the hook for the upper one, which has none.
  painting->stroke_playing = true;
  ASSERT_TRUE(playback_init(a, 1));
  EXPECT_TRUE(playback_stop(true));
  EXPECT_EQ(ended, std::vector<playback_state*>{painting}) << "only the playback inside a stroke";
}

TEST_F(Playback, AbortingWithoutAPlaybackChangesNoControl) {
  static int updates = 0;
  updates = 0;
  script_session_hooks().update_bool_dispatcher = [](short, bool, bool) { ++updates; };
  abort_playback();
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(playback_globals().aborted);
  ASSERT_TRUE(playback_init(add_script("a", {token(2)}), 1));
  abort_playback();
  EXPECT_EQ(playback_depth(), 0);
  EXPECT_GT(updates, 0) << "the controls are reset";
}

// The Play, Pause, Step and Stop procedures: what they switch, what the buttons then show and
// whether the menus are modal.
class Controls : public Playback {
 protected:
  using Shown = std::vector<std::pair<short, bool>>;
  // The base SetUp comes first because it replaces the whole hook structure; hooks set before it
  // would be lost. The script of three tokens is chosen by its name, a length byte and the
  // characters.
  void SetUp() override {
    Playback::SetUp();
    shown().clear();
    modal = false;
    script_session_hooks().update_bool_dispatcher = [](short category, bool value, bool) {
      shown().push_back({category, value});
    };
    script_session_hooks().modal_menu_state = [](bool m) { modal = m; };
    add_script("paint", {token(2), token(2), token(2)});
    const unsigned char name[] = "\x05paint";
    set_script(name);
  }
  static Shown& shown() {
    static Shown list;
    return list;
  }
  // What the procedure showed, and the playback state after it.
  struct After {
    Shown shown;
    bool playing, paused, stepping, modal;
    bool operator==(const After&) const = default;
  };
  After run_proc(void (*proc)(bool), bool on) {
    shown().clear();
    proc(on);
    const ScriptingState& st = scripting_state();
    return {shown(), st.full_playback, st.play_paused, st.single_stepping, modal};
  }
  static inline bool modal = false;
};

TEST_F(Controls, EachButtonSwitchesThePlaybackStateItsWay) {
  // The calls build on one another: each starts in the state the one before it left, so a row
  // cannot be moved or dropped alone. Button updates are compared in the order they were made.
  constexpr short pause = kCategoryPauseButton, play = kCategoryPlayButton, step = kCategoryStepButton;
  // Stopped: Pause turns itself back off; Play starts.
  EXPECT_EQ(run_proc(session_pause_changeproc, true), (After{{{pause, false}}, false, false, false, false}));
  EXPECT_EQ(run_proc(session_play_changeproc, true), (After{{}, true, false, false, true}));
  // Playing: Pause pauses, Pause off resumes, Play on a paused playback resumes.
  EXPECT_EQ(run_proc(session_pause_changeproc, true), (After{{{play, false}}, false, true, false, false}));
  // While paused, full_playback is off although the playback still exists; that is what makes a
  // resume possible. In these rows the menus are modal exactly while full_playback is on.
  EXPECT_EQ(run_proc(session_pause_changeproc, false),
            (After{{{pause, false}, {play, true}}, true, false, false, true}));
  EXPECT_EQ(run_proc(session_pause_changeproc, true), (After{{{play, false}}, false, true, false, false}));
  EXPECT_EQ(run_proc(session_play_changeproc, true), (After{{{pause, false}}, true, false, false, true}));
  // Step while playing runs one token at a time.
  EXPECT_EQ(run_proc(session_single_step_changeproc, true),
            (After{{{pause, false}, {play, false}}, true, false, true, true}));
  // Stop ends the playback and turns every button off.
  EXPECT_EQ(run_proc(session_stop_changeproc, true),
            (After{{{play, false}, {pause, false}, {step, false}}, false, false, false, false}));
  EXPECT_EQ(current_playback(), nullptr);
  // Step while stopped starts playing in single steps.
  EXPECT_EQ(run_proc(session_single_step_changeproc, true), (After{{}, true, false, true, true}));
  EXPECT_NE(current_playback(), nullptr);
}

TEST_F(Controls, SingleSteppingPausesAfterATokenThatDoesNotRunOn) {
  floating = true;
  add_script("float", {token(33), token(33)});  // token 33 does not run on in single steps
  // Split because f is a hex digit and would be taken into the escape; "\x05paint" needs no split.
  const unsigned char name[] =
      "\x05"
      "float";
  set_script(name);
  session_single_step_changeproc(true);
  shown().clear();
  // One idle step plays one token and, as 33 ends the run of a single step, pauses: Play and Step
  // are shown off, then Pause on, and the second 33 stays unplayed.
  EXPECT_TRUE(idle_playback_step());
  EXPECT_TRUE(scripting_state().play_paused);
  EXPECT_FALSE(scripting_state().full_playback);
  EXPECT_FALSE(scripting_state().single_stepping) << "paused: single stepping is left";
  EXPECT_FALSE(modal);
  EXPECT_EQ(
      shown(),
      (Shown{{kCategoryPlayButton, false}, {kCategoryStepButton, false}, {kCategoryPauseButton, true}}));
  EXPECT_EQ(played(), std::vector<int>{33});
}

TEST_F(Controls, StopWhileRecordingEndsTheRecordingAndLeavesAPausedPlaybackAlone) {
  script_session_hooks().ask_script_name = [](unsigned char* name) {
    std::memcpy(name, "\x04take", 5);
    return true;
  };
  session_play_changeproc(true);
  session_pause_changeproc(true);
  playback_state* paused = current_playback();
  toggle_full_recording();
  ASSERT_TRUE(scripting_state().full_recording);
  shown().clear();
  // Recording takes precedence: this Stop ends only the recording, so one button is updated and
  // the paused playback keeps its place.
  session_stop_changeproc(true);
  EXPECT_FALSE(scripting_state().full_recording);
  EXPECT_EQ(shown(), (Shown{{kCategoryRecordButton, false}}));
  EXPECT_EQ(current_playback(), paused);
  EXPECT_TRUE(scripting_state().play_paused);
  const unsigned char take[] = "\x04take";
  EXPECT_GE(lookup_named_script(GetSessionScriptFile(), take), 0) << "the recording was kept by its name";
}

TEST_F(Controls, OnlyAnEmptyFileBecomesANewLibraryAndOthersAreLeftAsTheyWere) {
  const std::string library = folder.file("Library.jsd");
  ASSERT_TRUE(create_script_file(library));
  struct Case {
    const char* what;
    std::string name;
    std::string content;  // none written for a library or a missing file
    bool opens;
    std::vector<short> errors;
  } cases[] = {
      {"an empty file", "Empty.jsd", "", true, {}},
      {"a short file with content", "Short.jsd", std::string(500, 'x'), false, {kScriptErrorNotAScriptFile}},
      {"a script library", "Library.jsd", "", true, {}},
      {"a missing file", "Missing.jsd", "", false, {}},
      {"an older scripts file of resources", "Scripts.rsrc", "", true, {}},
  };
  ASSERT_EQ(platform::ResourceStore::Instance().CreateFile(folder.file("Scripts.rsrc")), 0);
  for (const Case& c : cases) {
    const std::string path = folder.file(c.name);
    // Only the empty file and the one with content are written here. Opening the library or the
    // resource file for writing would empty it, and the missing one must stay missing.
    if (c.name == "Empty.jsd" || !c.content.empty()) std::ofstream(path, std::ios::binary) << c.content;
    // A failed open must leave this same file as the session's script file; a successful one puts
    // another in its place, or none for a file of resources, whose scripts are stored as chunks.
    scr_file* before = GetSessionScriptFile();
    recordingHost.scriptingErrors().clear();
    EXPECT_EQ(open_script_library(path), c.opens) << c.what;
    EXPECT_EQ(recordingHost.scriptingErrors(), c.errors) << c.what;
    if (c.opens && c.name == "Scripts.rsrc") {
      EXPECT_EQ(scripting_state().session_storage_type, kStorageChunks) << c.what;
      EXPECT_GE(scripting_state().session_rsrc_file, 0) << c.what;
      EXPECT_EQ(GetSessionScriptFile(), nullptr) << c.what;
    } else if (c.opens) {
      EXPECT_NE(GetSessionScriptFile(), before) << c.what;
      EXPECT_TRUE(is_script_data_file(path)) << c.what;
      EXPECT_EQ(scripting_state().session_storage_type, kStorageScriptFile) << c.what;
    } else {
      EXPECT_EQ(GetSessionScriptFile(), before) << c.what;
    }
    if (!c.content.empty()) {
      std::ifstream in(path, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content)
          << c.what << ": left as it was";
    }
  }
  // The case with the resource file stands last and leaves that file open; TearDown closes script
  // files only.
  platform::ResourceStore::Instance().CloseFile(scripting_state().session_rsrc_file);
}

TEST_F(Controls, TheLibraryButtonStopsThePlaybackBeforeItAsks) {
  static std::string chosen;
  static int askedWhilePlaying = 0;
  askedWhilePlaying = 0;
  script_session_hooks().library_browser = [](short kind, std::string& path) {
    // Counts calls that come while a playback exists, so the final 0 proves that the stop comes
    // before the question. An empty chosen stands for a cancelled dialog.
    if (current_playback()) ++askedWhilePlaying;
    if (kind != kScriptLibraryKind || chosen.empty()) return false;
    path = chosen;
    return true;
  };
  session_play_changeproc(true);
  ASSERT_NE(current_playback(), nullptr);
  scr_file* before = GetSessionScriptFile();
  chosen.clear();  // cancelled
  EXPECT_FALSE(sessions_library_btn_proc());
  EXPECT_EQ(current_playback(), nullptr);
  EXPECT_FALSE(scripting_state().full_playback);
  EXPECT_EQ(GetSessionScriptFile(), before);
  chosen = folder.file("New.jsd");
  // An empty file is enough: opening it makes it a new library.
  std::ofstream(chosen).close();
  EXPECT_TRUE(sessions_library_btn_proc());
  EXPECT_NE(GetSessionScriptFile(), before);
  EXPECT_EQ(askedWhilePlaying, 0);
}

// Frame output: the frame stack's side is recorded by the hooks; the clock moves by hand.
class FrameOutput : public Playback {
 protected:
  void SetUp() override {
    Playback::SetUp();
    calls().clear();
    changed = true;
    rectangle = false;
    pageUpWorks = true;
    // A reference to the hooks in force, so these are added to the ones the base SetUp installed.
    ScriptSessionHooks& h = script_session_hooks();
    h.document_changed = [] { return changed; };
    h.rectangular_selection = [](std::int16_t r[4]) {
      r[0] = r[1] = 0;
      r[2] = r[3] = 100;
      return rectangle;
    };
    h.start_frame_output = [](short frames) {
      calls().push_back("start " + std::to_string(frames));
      return true;
    };
    h.frame_page_up = [](bool fill) {
      calls().push_back(fill ? "page up filled" : "page up");
      return pageUpWorks;
    };
    h.new_frame_select_all = [] { calls().push_back("select all"); };
    h.start_undo_for_painting = [](short kind) { calls().push_back("undo " + std::to_string(kind)); };
    playback_globals().save_frames_on_playback = true;
  }
  static std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
  }
  // Moves the clock on by whole ticks.
  void after(int ticks) { clock.advance(platform::millisecondsFromTicks(ticks)); }

  static inline bool changed = true;
  static inline bool rectangle = false;
  static inline bool pageUpWorks = true;
  // The clock must be declared before its override: members are destroyed in reverse order, so the
  // override goes while the clock it was given still exists.
  platform::FakeClock clock{1000};
  platform::ClockOverride useClock{clock};
};

TEST_F(FrameOutput, StartingNeedsADocumentAndTheFrameStack) {
  document = false;
  const short index = add_script("paint", {token(2)});
  // Here starting itself fails, and the document is checked before the frame stack is started, as
  // the empty call list shows.
  EXPECT_FALSE(playback_init(index, 1));
  EXPECT_EQ(recordingHost.alerts(), std::vector<short>{kAlertPlaybackNeedsDocument});
  EXPECT_EQ(current_playback(), nullptr);
  EXPECT_TRUE(calls().empty());

  document = true;
  script_session_hooks().start_frame_output = [](short) { return false; };  // cancelled
  EXPECT_FALSE(playback_init(index, 1));
  EXPECT_EQ(current_playback(), nullptr);
  EXPECT_FALSE(scripting_state().full_playback);
}

TEST_F(FrameOutput, ARectangularSelectionSwitchesMappingOn) {
  const short index = add_script("paint", {token(2)});
  for (bool rect : {false, true}) {
    rectangle = rect;
    calls().clear();
    ASSERT_TRUE(playback_init(index, 1));
    EXPECT_EQ(current_playback()->map_coordinates, rect);
    EXPECT_EQ(calls(), std::vector<std::string>{"start 1"});
    // Stopped before the next round, or the second playback would be stacked on the first. The
    // page up this causes is dropped by the clear at the loop's start.
    playback_stop(true);
  }
}

// A frame lasts 60 ticks here. At 59 nothing happens, and at 60 a new frame also needs a changed
// document. Token 2 gets an undo step after the page up, token 33 does not. Stopping pages up once
// more in each case, even with the document unchanged.
TEST_F(FrameOutput, AFrameBeginsOnceTheDocumentChangedAndItsTimeIsUp) {
  struct Case {
    const char* what;
    int ticks;
    bool changed;
    std::uint16_t token;
    std::vector<std::string> calls;
  } cases[] = {
      {"one tick short", 59, true, 2, {}},
      {"time up, document unchanged", 60, false, 2, {}},
      {"time up, a stroke's point: painted under an undo step", 60, true, 2, {"page up", "undo 1"}},
      {"time up, another token", 75, true, 33, {"page up"}},
  };
  floating = true;
  for (const Case& c : cases) {
    ASSERT_TRUE(playback_init(add_script(c.what, {token(c.token)}), 1));
    calls().clear();
    changed = c.changed;
    after(c.ticks);
    EXPECT_TRUE(playback_step(current_playback(), false)) << c.what;
    EXPECT_EQ(calls(), c.calls) << c.what;
    calls().clear();
    playback_stop(true);
    EXPECT_EQ(calls(), std::vector<std::string>{"page up"}) << "the last frame is kept";
  }
}

// The first frame ends 60 ticks after the start. The next 59 ticks are not enough although 119
// have gone by in all; one more makes 60, and the page up that then fails ends the playback before
// the third token plays.
TEST_F(FrameOutput, ANewFrameRestartsTheTimeAndSelectsAllWhenMapped) {
  rectangle = true;
  ASSERT_TRUE(playback_init(add_script("paint", {token(2), token(2), token(2)}), 1));
  calls().clear();
  after(60);
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_EQ(calls(), (std::vector<std::string>{"page up", "select all", "undo 1"}));
  calls().clear();
  after(59);
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_TRUE(calls().empty()) << "the new frame's time runs from its start";
  pageUpWorks = false;
  after(1);
  EXPECT_FALSE(playback_step(current_playback(), false)) << "no next frame ends the playback";
  EXPECT_EQ(played(), (std::vector<int>{2, 2}));
}

TEST_F(FrameOutput, ATokenThatMakesADocumentAbortsWithAlert404) {
  ASSERT_TRUE(playback_init(add_script("paint", {token(19), token(2)}), 1));
  EXPECT_FALSE(playback_step(current_playback(), false));
  EXPECT_EQ(recordingHost.alerts(), std::vector<short>{kAlertFrameOutputOpensDocument});
  EXPECT_TRUE(playback_globals().aborted);
  EXPECT_TRUE(played().empty());
  // Without frame output the same token plays.
  playback_stop(true);
  playback_globals().save_frames_on_playback = false;
  ASSERT_TRUE(playback_init(add_script("new", {token(19)}), 1));
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_EQ(played(), std::vector<int>{19});
}

TEST(PlaybackMapping, DistancesPointsOfDoublesAndRectanglesScaleWithIt) {
  playback_state s;
  const std::int16_t recorded[4] = {0, 0, 100, 100};
  // Rectangles are top, left, bottom, right, while a point has its horizontal part first. The
  // factor is 200 / 100 = 2 both ways. A distance is only scaled, 7 to 14 and -3 to -6; a point
  // also moves to the new origin, 12.5 to 20 + 25 = 45. The rectangle's top 5 gives 10 + 10 = 20
  // and its right edge 60 gives 20 + 120 = 140.
  const std::int16_t current[4] = {10, 20, 210, 220};  // twice as wide and as high
  ASSERT_TRUE(set_playback_mapping(&s, recorded, current));
  std::int16_t dx = 7, dy = -3;
  xform_delta_x(&s, &dx);
  xform_delta_y(&s, &dy);
  EXPECT_EQ(dx, 14);
  EXPECT_EQ(dy, -6);
  double p[2] = {12.5, 7.25};
  xform_double_pnt(&s, p);
  EXPECT_DOUBLE_EQ(p[0], 20 + 25.0);
  EXPECT_DOUBLE_EQ(p[1], 10 + 14.5);
  std::int16_t r[4] = {5, 10, 50, 60};
  xform_Rect(&s, r);
  EXPECT_EQ((std::vector<std::int16_t>{r[0], r[1], r[2], r[3]}),
            (std::vector<std::int16_t>{20, 40, 110, 140}));
}

TEST(PlaybackMapping, RecordedPointsLandInTheCurrentRectangle) {
  playback_state s;
  const std::int16_t recorded[4] = {0, 0, 100, 200};
  const std::int16_t current[4] = {50, 30, 100, 130};  // half as wide and as high
  ASSERT_TRUE(set_playback_mapping(&s, recorded, current));
  // 16.16 fixed point, horizontal first. The factor is 100 / 200 across and 50 / 100 down, so 100
  // lands at 30 + 50 = 80 and 40 at 50 + 20 = 70.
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
  // The recorded origin is 100, 100 and the current one 0, 0 at the same size. 150 lies 50 inside
  // and gives 50; 90 lies 10 before the edge and gives 0, not -10, as do 40 and 0.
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

TEST_F(Playback, TheListEditorsMarksDoNotReachTheHandler) {
  std::vector<std::uint8_t> open_selected_flagged = token(2);
  // The flag word becomes 0xC001. The handler is to see 1: the two top bits are the editor's marks
  // and are taken off before the call, the low bit belongs to the token.
  open_selected_flagged[2] = 0xC0;
  open_selected_flagged[3] = 0x01;
  const short index = add_script("paint", {open_selected_flagged, token(2)});
  ASSERT_TRUE(playback_init(index, 1));
  run();
  EXPECT_EQ(played(), (std::vector<int>{2, 2}));
  EXPECT_EQ(flag_words(), (std::vector<int>{1, 0})) << "the token's own flag stays";
}

namespace {

// A close right after a played session waits 600 ticks, stepping on meanwhile; the user may cancel
// during the wait. A close after anything else plays at once.
class CloseAfterSession : public Playback {
 protected:
  static inline bool cancel = false;
  void SetUp() override {
    Playback::SetUp();
    cancel = false;
    script_session_hooks().test_abort = [] { return cancel; };
    add_script("inner", {token(2)});
  }
  // Steps as the idle loop does until the close is reached.
  void stepUntilWaiting() {
    // The clock stands still here, so steps beyond the one that reaches the close leave it
    // waiting; the count only bounds the loop.
    for (int i = 0; i < 4 && current_playback(); ++i) idle_playback_step();
  }
  platform::FakeClock clock{1000};  // tick 60
  platform::ClockOverride useClock{clock};
};

TEST_F(CloseAfterSession, TheCloseWaitsSixHundredTicksWhileTheProgramGoesOn) {
  ASSERT_TRUE(playback_init(add_script("outer", {playback_session_token("inner"), token(57), token(2)}), 1));
  stepUntilWaiting();
  EXPECT_EQ(played(), std::vector<int>{2}) << "the inner script played, the close waits";
  // At 60 ticks a second the close comes due at tick 660, 600 after it was reached at tick 60.
  // 1000 + 9999 ms is still tick 659; the next millisecond makes 11000 ms and tick 660.
  clock.advance(9999);  // tick 659
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(idle_playback_step());
  EXPECT_EQ(played(), std::vector<int>{2});
  EXPECT_EQ(clock.sleptMs(), 0u) << "the program never sleeps for it";
  clock.advance(1);  // tick 660
  run();
  EXPECT_EQ(played(), (std::vector<int>{2, 57, 2}));
  EXPECT_EQ(current_playback(), nullptr);
}

TEST_F(CloseAfterSession, CancellingDuringTheWaitStopsBeforeTheClose) {
  ASSERT_TRUE(playback_init(add_script("outer", {playback_session_token("inner"), token(57), token(2)}), 1));
  stepUntilWaiting();
  cancel = true;
  // Enough for the wait to run out, so only the cancel can keep token 57 from playing; the token
  // behind it does not play either.
  clock.advance(10000);
  run();
  EXPECT_EQ(played(), std::vector<int>{2});
  EXPECT_EQ(current_playback(), nullptr);
}

TEST_F(CloseAfterSession, ACloseAfterAnyOtherTokenPlaysAtOnce) {
  ASSERT_TRUE(playback_init(add_script("plain", {token(2), token(57)}), 1));
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_TRUE(playback_step(current_playback(), false));
  EXPECT_EQ(played(), (std::vector<int>{2, 57}));
}

TEST_F(CloseAfterSession, PlayedInOneCallTheWaitSleeps) {
  const short outer = add_script("outer", {playback_session_token("inner"), token(57)});
  // With everything done in one call there is no idle loop to return to, so the wait is slept
  // through: 600 ticks are 10000 ms, which the fake clock counts.
  EXPECT_TRUE(playback_session(outer, 1));
  EXPECT_EQ(played(), (std::vector<int>{2, 57}));
  EXPECT_EQ(clock.sleptMs(), 10000u);
}

}  // namespace

// Left equals right in the first and third rows, top equals bottom in the others. A recorded size
// of zero would be a divisor in the scale. A mapping that cannot be made is also switched off,
// which is why map_coordinates is set beforehand.
TEST(PlaybackMapping, ARectangleWithoutWidthOrHeightOnEitherSideMapsNothing) {
  struct Case {
    const char* name;
    std::int16_t recorded[4];
    std::int16_t current[4];
  } const cases[] = {
      {"recorded without width", {0, 5, 100, 5}, {0, 0, 100, 100}},
      {"recorded without height", {7, 0, 7, 100}, {0, 0, 100, 100}},
      {"current without width", {0, 0, 100, 100}, {0, 5, 100, 5}},
      {"current without height", {0, 0, 100, 100}, {7, 0, 7, 100}},
  };
  for (const Case& c : cases) {
    playback_state s;
    s.map_coordinates = true;
    EXPECT_FALSE(set_playback_mapping(&s, c.recorded, c.current)) << c.name;
    EXPECT_FALSE(s.map_coordinates) << c.name;
  }
}

TEST(PlaybackMapping, AnIntegerPointRoundsToTheNearerPixel) {
  struct Case {
    std::int32_t origin;  // 16.16: just under and at half a pixel
    std::int16_t landed;
  } const cases[] = {{32767, 4}, {32768, 5}};
  for (const Case& c : cases) {
    playback_state s;
    s.map_coordinates = true;
    // 32767 / 65536 is just under half a pixel: 4 + 0.49998 rounds to 4, while 32768 makes 4.5 and
    // rounds up to 5. set_playback_mapping is not called, so a new playback_state must scale by 1
    // with its recorded origin at 0.
    s.current_origin_x = s.current_origin_y = c.origin;
    std::int16_t h = 4, v = 4;
    xform_pnt(&s, &h, &v);
    EXPECT_EQ(h, c.landed) << c.origin;
    EXPECT_EQ(v, c.landed) << c.origin;
  }
}

namespace {

// A stop asked for while a stop runs (from the stroke it ends) returns at once and leaves the
// stack to the stop that runs.
TEST_F(Playback, AStopAskedForWhileStoppingReturnsAtOnce) {
  static int depthInside = -1;
  static bool innerResult = false;
  // A depth that cannot occur, so a hook that never ran would show in the check for 2.
  depthInside = -1;
  script_session_hooks().end_stroke_playback = [](playback_state*) {
    innerResult = playback_stop(true);
    depthInside = playback_depth();
  };
  const short a = add_script("a", {token(2)});
  ASSERT_TRUE(playback_init(a, 1));
  ASSERT_TRUE(playback_init(a, 1));
  current_playback()->stroke_playing = true;
  EXPECT_TRUE(playback_stop(true));
  EXPECT_TRUE(innerResult);
  // The stroke is ended before either playback is popped, and the inner stop popped none.
  EXPECT_EQ(depthInside, 2);
  EXPECT_EQ(playback_depth(), 0);
}

// Scripts kept in the scripts resource file: a nested script is found by its name there too, the
// first one stored as well as a later one.
TEST_F(Playback, ANestedScriptIsFoundByNameInTheScriptsResourceFile) {
  const std::string path = folder.file("Scripts.rsrc");
  platform::ResourceStore& store = platform::ResourceStore::Instance();
  ASSERT_EQ(store.CreateFile(path), 0);
  const short file = store.OpenFile(path, platform::kResPermReadWrite);
  ASSERT_GE(file, 0);
  // Moves the session from the data file opened by SetUp to the resource file; both fields have to
  // change together.
  scripting_state().session_rsrc_file = file;
  scripting_state().session_storage_type = kStorageChunks;
  // The counterpart of add_script for chunk storage. The name is set and the id read after
  // token_end but before the channel is deleted, as both need the channel. The id of the first
  // chunk is what playback_init takes as the script's number.
  auto record = [](const std::string& name, const std::vector<std::vector<std::uint8_t>>& tokens) {
    session_channel* channel = token_start(kStorageChunks, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    if (!channel) return std::int16_t(-1);
    for (const auto& t : tokens)
      token_put_inner(channel, t.data(), static_cast<std::int32_t>(t.size()), kValueBytes);
    token_end(channel);
    unsigned char pname[256] = {static_cast<unsigned char>(name.size())};
    std::copy(name.begin(), name.end(), pname + 1);
    EXPECT_TRUE(set_session_resource_name(channel, pname));
    const std::int16_t id = channel->first_chunk_id;
    delete channel;
    return id;
  };
  floating = true;
  record("first", {token(33)});
  record("second", {token(33), token(33)});
  const std::int16_t outer = record(
      "outer", {playback_session_token("first"), token(2), playback_session_token("second"), token(2)});
  ASSERT_TRUE(playback_init(outer, 1));
  run();
  EXPECT_EQ(played(), (std::vector<int>{33, 2, 33, 33, 2}));
  // Sessions end before the file under them is closed; TearDown would come too late for that.
  kill_all_sessions();
  store.CloseFile(file);
}

}  // namespace
