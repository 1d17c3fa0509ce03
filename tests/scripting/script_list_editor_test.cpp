// The script list editor over a script of the script data file: clicks that open groups, select
// and extend selections; values changed in place (a string that grows moves its token's tail);
// copying, cutting, clearing and pasting whole tokens; the next token of a paused playback; the
// numbers the value dialogs take.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "framework/IndexString.h"
#include "scripting/Playback.h"
#include "scripting/SessionLibrary.h"
#include "scripting/ScriptSessionHooks.h"
#include "scripting/ScriptingState.h"
#include "scripting/listeditor/ScriptListEditor.h"
#include "scripting/listeditor/ScriptListLookups.h"
#include "scripting/listeditor/ScriptValueNumbers.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Drives the list editor as a user would, with clicks and button calls, and then compares both the
// rows listed and the bytes stored in the script file. Tokens are built by small byte helpers, and
// six handlers registered in SetUp tell the editor and the playback how to treat them. show()
// records a script and opens it in the list; stored() reads the same script back through a
// separate session, so an edit counts only once it has reached storage. The value dialog is
// replaced by a hook that returns a prepared answer and counts its calls.
constexpr std::uint16_t kPoint = 2;
constexpr std::uint16_t kCheck = 100;  // one check box
constexpr std::uint16_t kBare = 101;   // no values
constexpr std::uint16_t kNamed = 104;  // one length-prefixed string

void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
// A token starts with 8 bytes: its number, a second word that holds marks such as open or
// selected, and a 32-bit length stored high half first. The length covers these 8 bytes too, so a
// token without values has length 8.
Bytes header(std::uint16_t token, std::uint16_t second, std::uint32_t length) {
  Bytes b;
  put16(b, token);
  put16(b, second);
  put16(b, static_cast<std::uint16_t>(length >> 16));
  put16(b, static_cast<std::uint16_t>(length));
  return b;
}
Bytes bare(std::uint16_t second = 0) { return header(kBare, second, 8); }
Bytes point(std::int16_t x, std::int16_t y) {
  Bytes b = header(kPoint, 0, 12);
  put16(b, static_cast<std::uint16_t>(x));
  put16(b, static_cast<std::uint16_t>(y));
  return b;
}
Bytes check(std::uint16_t second, bool on) {
  Bytes b = header(kCheck, second, 10);
  put16(b, on ? 1 : 0);
  return b;
}
// The length byte and the text together are rounded up to an even size. "abc" takes 1 + 3 = 4
// bytes and needs no padding; "abcd" takes 5, is padded to 6, and the token becomes 14 bytes long.
// The text may have at most 255 bytes.
Bytes named(std::uint16_t second, const std::string& text) {
  const std::size_t padded = (text.size() + 2) & ~std::size_t{1};
  Bytes b = header(kNamed, second, static_cast<std::uint32_t>(8 + padded));
  b.push_back(static_cast<std::uint8_t>(text.size()));
  b.insert(b.end(), text.begin(), text.end());
  if (b.size() < 8 + padded) b.push_back(0);
  return b;
}
Bytes stroke_start(std::uint16_t second = 0) { return header(kTokenGroupStart, second, 8); }
Bytes stroke_end() { return header(kTokenGroupEnd, 0, 8); }
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// What a playback played: a bare token as "bare", a check box as its value.
std::vector<std::string>& played() {
  static std::vector<std::string> log;
  return log;
}

// In editor mode a handler must leave the channel at the end of its token, so that the next header
// is read from the right place. In the other modes this reports success without touching the
// channel.
bool skip_to_end(short mode, session_channel* channel, token_header* header) {
  return mode != kHandlerEditorElement || skip_token(channel, header) == kReadOk;
}
// One function serves several purposes, chosen by mode; in register mode it enters itself in the
// token table under its number. The other handlers follow the same pattern.
bool proc_stroke_start(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) register_token(kTokenGroupStart, proc_stroke_start, 0);
  return skip_to_end(mode, channel, header);
}
bool proc_stroke_end(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) register_token(kTokenGroupEnd, proc_stroke_end, 0);
  return skip_to_end(mode, channel, header);
}
bool proc_point(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) register_token(kPoint, proc_point, 0);
  return skip_to_end(mode, channel, header);
}
// Nothing has to be skipped in editor mode, because this token has no bytes behind its header.
bool proc_bare(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) register_token(kBare, proc_bare, 0);
  if (mode == kHandlerPlayBack) played().push_back("bare");
  return true;
}
bool proc_check(short mode, session_channel* channel, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    register_token(kCheck, proc_check, 0);
    return true;
  }
  // Playback has to read the value from the channel to log it, and a failed read is passed on as
  // false.
  if (mode == kHandlerPlayBack) {
    std::int16_t on = 0;
    if (session_get_bytes(channel, &on, 2, kValueShorts) != kReadOk) return false;
    played().push_back(on ? "on" : "off");
    return true;
  }
  if (mode != kHandlerEditorElement) return true;
  // The row takes the offset while the channel still stands in front of the value, since that is
  // where an edit has to write. The read without a buffer then only moves past the two bytes.
  add_sl_check_box(20, get_session_offset(channel));
  return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
}
bool proc_named(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) {
    register_token(kNamed, proc_named, 0);
    return true;
  }
  if (mode != kHandlerEditorElement) return true;
  // What follows the header is the length byte, the text and any padding: for "abc" that is 12 - 8
  // = 4 bytes.
  const std::int32_t size = static_cast<std::int32_t>(header->length - kTokenHeaderSize);
  add_sl_pascal_string(21, get_session_offset(channel), static_cast<short>(size));
  return session_get_bytes(channel, nullptr, size, kValueBytes) == kReadOk;
}

// Answers with a text made from the list and index numbers, so a test can tell which label was
// asked for: list 400, index 107 gives "L400.107". The buffer is static and is overwritten by the
// next call.
const unsigned char* label_source(short list, short index) {
  static unsigned char text[256];
  const std::string s = "L" + std::to_string(list) + "." + std::to_string(index);
  text[0] = static_cast<unsigned char>(s.size());
  std::memcpy(text + 1, s.data(), s.size());
  return text;
}

// What the value dialog answers.
ScriptRowValue& dialog_answer() {
  static ScriptRowValue value;
  return value;
}
int& dialogs_shown() {
  static int count = 0;
  return count;
}

// The list area is exactly scr_n_displayed rows high, so a row number below that always falls
// inside it, even when the script has fewer rows.
constexpr short kTop = 100, kLeft = 10, kBottom = kTop + scr_n_displayed * scr_v_pitch, kRight = 190;

class ScriptListEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const script_handler handlers[] = {proc_stroke_start, proc_stroke_end, proc_point,
                                       proc_bare,         proc_check,      proc_named};
    // The handlers have to be registered before a script is shown, since the list is built by
    // calling them.
    ASSERT_TRUE(initialize_scripts(handlers));
    SetIndexStringSource(label_source);
    const std::string path = folder.file("Scripts.jsd");
    ASSERT_TRUE(create_script_file(path));
    SetSessionScriptFile(open_script_file(path, kScriptFileReadWrite));
    ASSERT_NE(GetSessionScriptFile(), nullptr);
    scripting_state().session_storage_type = kStorageScriptFile;
    // The editor is not among the members restored after a test, so this reset is what keeps a
    // selection, scroll position or copied tokens from reaching the next one.
    script_list_editor() = ScriptListEditor{};
    script_session_hooks().edit_script_value = [](const script_list_element*, ScriptRowValue* value) {
      ++dialogs_shown();
      *value = dialog_answer();
      return true;
    };
    // Only the count is reset here. The prepared answer survives from test to test, so a test sets
    // it before it double clicks a value.
    dialogs_shown() = 0;
  }
  // Sessions end first, then the files are closed, and only then is the session file pointer
  // cleared and the token table taken down.
  void TearDown() override {
    SetIndexStringSource(nullptr);
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
    SetSessionScriptFile(nullptr);
    terminate_scripts();
  }

  // Writes the bytes as they are, without checking them, so a damaged script can be recorded too.
  // The index is read before the channel it is reached through is deleted.
  short record(const Bytes& bytes) {
    session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    if (!channel) return -1;
    token_put_inner(channel, bytes.data(), static_cast<std::int32_t>(bytes.size()), kValueBytes);
    const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
    token_end(channel);
    delete channel;
    return index;
  }
  // Remembers the index in script_, which stored() reads from later.
  void show(const Bytes& bytes) {
    script_ = record(bytes);
    open_script(script_);
  }
  // Takes the size from the script's header in the file, so a script that grew or shrank through
  // an edit is read in full.
  Bytes stored() {
    const std::uint32_t size = get_script_size(GetSessionScriptFile(), script_);
    unsigned char name[256];
    session_channel* channel = session_init(kStorageScriptFile, script_, 1, name);
    Bytes out(size);
    EXPECT_NE(channel, nullptr);
    if (!channel) return {};
    EXPECT_EQ(session_get_bytes(channel, out.data(), static_cast<std::int32_t>(size), kValueBytes), kReadOk);
    session_term(channel);
    delete channel;
    return out;
  }
  // A click in row `row` of those shown, `h` pixels into the list.
  void click(short row, short h = 120, bool shift = false) {
    // The clock moves 100 on before a click, far enough from the previous one that the two do not
    // pair up. double_click() adds only 10 for its second click at the same spot.
    when_ += 100;  // never a double click unless asked
    EXPECT_TRUE(scr_list_click(kTop, kLeft, kBottom, kRight, static_cast<short>(kLeft + h),
                               static_cast<short>(kTop + row * scr_v_pitch + 5), shift, false, when_));
  }
  void double_click(short row) {
    click(row);
    when_ += 10;
    EXPECT_TRUE(scr_list_click(kTop, kLeft, kBottom, kRight, kLeft + 120,
                               static_cast<short>(kTop + row * scr_v_pitch + 5), false, false, when_));
  }
  // Goes through all rows of the script and not just those in view. The numbers are list rows, so
  // an open token's value rows count as well.
  std::vector<short> selected_rows() {
    std::vector<short> out;
    const short count = number_of_script_elements();
    for (short i = 0; i < count; ++i) {
      script_list_element row;
      if (get_indexed_script_element(i, &row) && (row.flags & kSlSelected)) out.push_back(i);
    }
    return out;
  }

  RecordingHost host;
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<ScriptListModel> model{script_list_model()};
  ScopedRestore<ScriptSessionHooks> hooks{script_session_hooks()};
  ScopedRestore<PlaybackGlobals> playback{playback_globals()};
  ScratchFolder folder;
  short script_ = -1;
  std::uint32_t when_ = 1000;
};

TEST_F(ScriptListEditorTest, TheDisclosureBoxOfAClosedStrokeOpensItOneLevelDeeper) {
  // The stroke is recorded without the open mark, so its points and end token stay hidden and
  // three rows are listed instead of six.
  show(join({bare(), stroke_start(), point(1, 2), point(3, 4), stroke_end(), bare()}));
  ASSERT_EQ(number_of_script_elements(), 3);
  click(1, 16 - 8);  // inside the box left of the level-1 indent
  EXPECT_EQ(number_of_script_elements(), 6) << "the stroke's points and end token are listed";
  script_list_element row;
  ASSERT_TRUE(get_indexed_script_element(2, &row));
  EXPECT_EQ(row.level, 2);
  EXPECT_EQ(selected_rows(), (std::vector<short>{1})) << "the click selects the row as well";
  click(1, 16 - 8);
  EXPECT_EQ(number_of_script_elements(), 3) << "and closes it again";
  click(1, 40);
  EXPECT_EQ(number_of_script_elements(), 3) << "a click beside the box does not open it";
}

TEST_F(ScriptListEditorTest, ShiftClicksExtendTheSelection) {
  struct Case {
    const char* what;
    short selected, clicked;
    bool shift;
    std::vector<short> rows;
  } const cases[] = {
      {"the row below the selection is added", 2, 3, true, {2, 3}},
      {"the row above it too", 2, 1, true, {1, 2}},
      {"three rows below select the four", 1, 4, true, {1, 2, 3, 4}},
      {"a range upwards", 5, 2, true, {2, 3, 4, 5}},
      {"without shift the click replaces the selection", 1, 4, false, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new script is shown for each case, so no selection is left over from the one before.
    show(join({bare(), bare(), bare(), bare(), bare(), bare(), bare()}));
    click(c.selected);
    click(c.clicked, 120, c.shift);
    EXPECT_EQ(selected_rows(), c.rows);
  }
  show(join({bare(), bare()}));
  // A row is selected first so that the click into the empty area has something to clear.
  click(0);
  click(6);  // below the last row
  EXPECT_TRUE(selected_rows().empty());
  EXPECT_FALSE(script_list_editor().script_is_selected);
}

TEST_F(ScriptListEditorTest, ADoubleClickOnACheckBoxWritesTheNewValueInPlace) {
  // The open mark makes the check box token list its value. Row 0 is the bare token, row 1 the
  // check box token and row 2 the value.
  show(join({bare(), check(kTokenOpenMark, true)}));
  // A default answer means off, so the edit turns the stored 1 into 0.
  dialog_answer() = ScriptRowValue{};
  click(2);
  EXPECT_EQ(dialogs_shown(), 0) << "one click edits nothing";
  double_click(2);
  EXPECT_EQ(dialogs_shown(), 1);
  EXPECT_EQ(stored(), join({bare(), check(kTokenOpenMark, false)}));
  script_list_element row;
  ASSERT_TRUE(get_indexed_script_element(2, &row));
  EXPECT_EQ(script_row_value_text(row), "L400.107");
  double_click(0);
  EXPECT_EQ(dialogs_shown(), 1) << "a token row has no value to edit";
}

TEST_F(ScriptListEditorTest, AStringOfAnotherSizeResizesItsToken) {
  struct Case {
    std::string before, after;
    // The expected change follows from the padding: 4 value bytes become 6 for "abcd", while ""
    // and "a" both take 2, because the padding byte makes room for the letter.
    int growth;
  } const cases[] = {{"abc", "abcd", 2}, {"abcd", "abc", -2}, {"abc", "xyz", 0}, {"", "a", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + " -> " + c.after);
    show(join({named(kTokenOpenMark, c.before), bare()}));
    const std::size_t size = stored().size();
    dialog_answer() = ScriptRowValue{};
    // The answer goes to row 1, the string's value; the bare token behind it has to move whenever
    // the size changes.
    dialog_answer().text = c.after;
    double_click(1);
    EXPECT_EQ(stored(), join({named(kTokenOpenMark, c.after), bare()}));
    EXPECT_EQ(static_cast<int>(stored().size() - size), c.growth);
    EXPECT_EQ(number_of_script_elements(), 3) << "the token after it is still found";
  }
}

TEST_F(ScriptListEditorTest, CopyingRowsThatDoNotFollowEachOtherCopiesTheFirstOnly) {
  show(join({bare(), bare(), check(0, true), bare(), header(kBare, 0, 8)}));
  // The second call adds to the selection instead of replacing it, so rows 2 and 4 are selected
  // with row 3 left out between them.
  set_select_indices(2, 2);
  set_select_indices(4, 4);
  copy_script_btn_proc();
  EXPECT_EQ(RecordingHost::scriptingErrors(), (std::vector<short>{kScriptErrorCopyNotContiguous}));
  const Bytes copied(
      script_list_editor().script_list_scrap.begin(),
      script_list_editor().script_list_scrap.begin() + script_list_editor().script_list_scrap_length);
  // The copy holds the token as stored, including the selected mark in its second word. Only the
  // first script_list_scrap_length bytes of the scrap are compared.
  EXPECT_EQ(copied, check(kTokenSelectedMark, true));
}

TEST_F(ScriptListEditorTest, ACutStrokePastedInFrontOfARowComesBackSelected) {
  const Bytes stroke = join({stroke_start(), point(1, 2), stroke_end()});
  show(join({bare(), stroke, named(0, "x")}));
  // The closed stroke is a single row, yet selecting it stands for the start token, its point and
  // its end token together.
  click(1);
  cut_script_btn_proc();
  EXPECT_EQ(stored(), join({bare(), named(0, "x")})) << "every token of the stroke goes";
  click(0);
  paste_script_btn_proc();
  // Only the start token carries the selected mark, not the tokens inside the stroke. The bare
  // token clicked before the paste has lost its mark.
  EXPECT_EQ(stored(), join({join({stroke_start(kTokenSelectedMark), point(1, 2), stroke_end()}), bare(),
                            named(0, "x")}));
  EXPECT_EQ(selected_rows(), (std::vector<short>{0}));

  // Pasting needs one definite place, so a selection of two rows is left as it is. The same two
  // rows, stroke and bare token, are then removed by the clear.
  set_select_indices(0, 1);
  paste_script_btn_proc();
  EXPECT_EQ(number_of_script_elements(), 3) << "with two rows selected nothing is pasted";
  clear_script_btn_proc();
  EXPECT_EQ(stored(), named(0, "x"));
}

TEST_F(ScriptListEditorTest, APausedPlaybackSelectsTheNextTokenAndScrollsToIt) {
  Bytes tokens;
  for (int i = 0; i < 20; ++i) tokens = join({tokens, bare()});
  const short script = record(tokens);
  // With a different script open, the pause has to switch the list over before it can select
  // anything.
  open_script(record(bare()));  // another script shown
  unsigned char name[256];
  session_channel* channel = session_init(kStorageScriptFile, script, 1, name);
  ASSERT_NE(channel, nullptr);
  playback_state playing;
  playing.channel = channel;
  playback_globals().global_pbs = &playing;
  // A bare token is 8 bytes long, so offset 8 * 12 is where token 12 starts, the next one to be
  // played.
  ASSERT_TRUE(session_address(channel, 8 * 12));
  scr_playback_paused();
  EXPECT_EQ(script_list_model().current_script, script) << "the playing script is shown";
  EXPECT_EQ(selected_rows(), (std::vector<short>{12}));
  // Eight rows are shown, so row 12 is centred by starting at 12 - 4 = 8. Rows 8 to 15 are then in
  // view, which is why row 14 needs no scrolling below.
  EXPECT_EQ(script_list_editor().scr_start_index, 12 - scr_n_displayed / 2);
  ASSERT_TRUE(session_address(channel, 8 * 14));
  scr_playback_paused();
  EXPECT_EQ(selected_rows(), (std::vector<short>{14})) << "pausing again moves the selection";
  EXPECT_EQ(script_list_editor().scr_start_index, 8) << "a row shown already does not scroll";
  // The global points to a local variable, so it has to be cleared before the test returns and
  // before the channel is deleted.
  playback_globals().global_pbs = nullptr;
  session_term(channel);
  delete channel;
}

TEST_F(ScriptListEditorTest, AnEditedScriptPlaysWhatTheListShows) {
  show(join({check(kTokenOpenMark, true), bare()}));
  dialog_answer() = ScriptRowValue{};  // off
  double_click(1);
  // Row 0 is the check box token, row 1 its value and row 2 the bare token. Cutting row 2 and
  // pasting at row 0 reverses the playing order.
  click(2);  // the bare token moves in front of the check box
  cut_script_btn_proc();
  click(0);
  paste_script_btn_proc();
  // The log is static and outlives a test, so it is emptied before the playback that is checked.
  played().clear();
  EXPECT_TRUE(playback_session(script_, 1));
  EXPECT_EQ(played(), (std::vector<std::string>{"bare", "off"}));
}

TEST_F(ScriptListEditorTest, ADamagedScriptIsClosedAndLeftAsItWas) {
  struct Case {
    const char* what;
    Bytes script;
  } const cases[] = {
      {"a token number beyond the table", join({bare(), header(340, 0, 8), bare()})},
      {"an odd length", join({bare(), header(kBare, 0, 9), bare()})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost::errors().clear();
    show(c.script);
    EXPECT_EQ(script_list_model().current_script, kNoCurrentScript) << "nothing is shown";
    EXPECT_FALSE(RecordingHost::errors().empty()) << "the damage is reported";
    // With no script open, selecting all, clearing and clicking must all come to nothing, which
    // the stored bytes then confirm.
    select_all_script_proc();
    clear_script_btn_proc();
    click(0);
    EXPECT_EQ(stored(), c.script) << "and nothing changes it";
  }
}

TEST_F(ScriptListEditorTest, NewMakesAnEmptyScriptOfTheNameGivenAndShowsIt) {
  struct Case {
    const char* what;
    bool named;
  } const cases[] = {{"named", true}, {"cancelled", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool (*const named)(unsigned char*) = [](unsigned char* name) {
      // The literal is split because E is a hex digit: written as one piece, the escape would run
      // on into the name. The 6 bytes copied are the length byte and five letters.
      std::memcpy(name,
                  "\x05"
                  "Empty",
                  6);
      return true;
    };
    bool (*const cancelled)(unsigned char*) = [](unsigned char*) { return false; };
    script_session_hooks().ask_script_name = c.named ? named : cancelled;
    close_script_btn_proc();
    // Counted inside the loop, because the script made in the first case is still in the file
    // during the second.
    const std::size_t before = session_list().size();
    new_script_btn_proc();
    EXPECT_EQ(session_list().size(), before + (c.named ? 1 : 0));
    if (c.named) {
      const short made = session_id_named("Empty");
      EXPECT_GE(made, 0);
      EXPECT_EQ(script_list_model().current_script, made) << "the new script is shown";
      EXPECT_EQ(number_of_script_elements(), 0);
    } else {
      EXPECT_EQ(script_list_model().current_script, kNoCurrentScript);
    }
    // SetUp left the scrap empty, so the paste has nothing to insert, whether a new script is open
    // or none is.
    paste_script_btn_proc();
    EXPECT_EQ(number_of_script_elements(), 0) << "nothing copied, nothing pasted";
  }
}

TEST_F(ScriptListEditorTest, ARowOutOfViewIsScrolledToTheMiddle) {
  Bytes tokens;
  for (int i = 0; i < 20; ++i) tokens = join({tokens, bare()});
  show(tokens);
  struct Case {
    std::int32_t start;
    short row;
    bool scrolled;
    // From start 0 rows 0 to 7 are in view. Row 8 scrolls to 8 - 4 = 4, row 3 seen from 10 would
    // give -1 and is held at 0, and rows 17 and 19 would give 13 and 15 but are held at 20 - 8 =
    // 12, the last start that fills the list.
    std::int32_t after;
  } const cases[] = {
      {0, 7, false, 0},  {0, 8, true, 4},   {0, 2, false, 0},  {10, 3, true, 0},
      {0, 19, true, 12}, {0, 17, true, 12}, {0, 15, true, 11}, {12, 12, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    script_list_editor().scr_start_index = c.start;
    EXPECT_EQ(accomodate_script_element(c.row), c.scrolled);
    EXPECT_EQ(script_list_editor().scr_start_index, c.after);
  }
  // From 18 only two rows would be left to show, so init_scr_list() pulls the start back to 12.
  script_list_editor().scr_start_index = 18;
  init_scr_list();
  EXPECT_EQ(script_list_editor().scr_start_index, 12)
      << "no empty rows shown below a script that fills the list";
}

TEST_F(ScriptListEditorTest, TheNumberDialogsTakeOnlyNumbersInRange) {
  script_list_element shortRow;
  shortRow.kind = kSlShort;
  shortRow.first_extra = 1;
  shortRow.second_extra = 12;
  // A lower limit of 1 above an upper limit of 0 means no limits, so whatever fits a 16-bit short
  // is taken: -300 is, 32768 is not.
  script_list_element anyShort = shortRow;
  anyShort.first_extra = 1;
  anyShort.second_extra = 0;
  script_list_element fixed;
  fixed.kind = kSlFixed;
  fixed.low_limit = 0;
  // Fixed values have 16 fraction bits, so this limit is 2.0. The typed 1.5 is stored as 1.5 *
  // 65536 = 98304, the same as 3 << 15.
  fixed.high_limit = 2 << 16;
  struct Case {
    const script_list_element* row;
    const char* typed;
    bool taken;
    std::int32_t stored;
  } const cases[] = {
      {&shortRow, "12", true, 12},    {&shortRow, "13", false, 0},    {&shortRow, "0", false, 0},
      {&shortRow, "65537", false, 0}, {&shortRow, "5x", false, 0},    {&anyShort, "-300", true, -300},
      {&anyShort, "32768", false, 0}, {&fixed, "1.5", true, 3 << 15}, {&fixed, "2.5", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ScriptRowValue value;
    EXPECT_EQ(read_script_value_number(*c.row, c.typed, value), c.taken);
    // After a refusal the stored number is not compared, so the zeros in those rows are only
    // fillers.
    if (c.taken) {
      EXPECT_EQ(value.integer, c.stored);
    }
  }
}

}  // namespace
