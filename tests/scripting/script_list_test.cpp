// The script list's rows: a walk over a script of the script data file with its strokes as
// groups, opened tokens with their values, the marks kept in the token headers, the lookups, and
// bytes inserted into and removed from the middle of a script.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "RecordingHost.h"
#include "ScopedRestore.h"
#include "ScratchFolder.h"
#include "framework/IndexString.h"
#include "scripting/sessions/ScriptBytes.h"
#include "scripting/sessions/ScriptDataFile.h"
#include "scripting/ScriptErrors.h"
#include "scripting/sessions/ScriptFileSession.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/listeditor/ScriptListLookups.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/ScriptingState.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/tokens/TokenStream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The point sits between the two group tokens: the tests find stroke start, point and stroke end
// under labels 1, 2 and 3 of list 22, where the label index is the token number.
constexpr std::uint16_t kPoint = 2;
constexpr std::uint16_t kPair = 100;     // a check box and a 16.16 value
constexpr std::uint16_t kBare = 101;     // no values
constexpr std::uint16_t kBroken = 102;   // its values cannot be described
constexpr std::uint16_t kUnknown = 103;  // no handler
// Parameter numbers are not token numbers. They travel in the second header field of a token 5 or
// 6, and their rows take labels from list 23, as in "L23.12".
constexpr short kOpacity = 12;           // a long parameter
constexpr short kGrain = 13;             // a short parameter
constexpr short kNoHandler = 14;         // a short parameter without handler

// -- Tokens as they are stored --------------------------------------------------------------

void put16(Bytes& b, std::uint16_t v) {
  // The high byte goes first, whatever the machine's own order: 0x1234 is stored as 0x12, 0x34.
  // put32 keeps the same order by writing its upper half first.
  b.push_back(static_cast<std::uint8_t>(v >> 8));
  b.push_back(static_cast<std::uint8_t>(v));
}
void put32(Bytes& b, std::uint32_t v) {
  put16(b, static_cast<std::uint16_t>(v >> 16));
  put16(b, static_cast<std::uint16_t>(v));
}
// Builds the 8 bytes each token begins with: token number, a second field for marks or a parameter
// number, and the length. The length counts these 8 bytes too, so a token without values has
// length 8. It is written as given, which lets a test store a wrong one.
Bytes header(std::uint16_t token, std::uint16_t second, std::uint32_t length) {
  Bytes b;
  put16(b, token);
  put16(b, second);
  put32(b, length);
  return b;
}
Bytes bare(std::uint16_t second = 0) { return header(kBare, second, 8); }
// Two 16-bit values behind the header: 8 + 2 + 2 = 12.
Bytes point(std::int16_t x, std::int16_t y) {
  Bytes b = header(kPoint, 0, 12);
  put16(b, static_cast<std::uint16_t>(x));
  put16(b, static_cast<std::uint16_t>(y));
  return b;
}
// The flag takes 2 bytes and the fixed value 4, so the length is 8 + 2 + 4 = 14. In 16.16 form
// 0x10000 is 1.0 and 0x28000 is 2.5.
Bytes pair(std::uint16_t second, bool flag, std::int32_t fixed) {
  Bytes b = header(kPair, second, 14);
  put16(b, flag ? 1 : 0);
  put32(b, static_cast<std::uint32_t>(fixed));
  return b;
}
Bytes stroke_start(std::uint16_t second = 0) { return header(kTokenGroupStart, second, 8); }
Bytes stroke_end() { return header(kTokenGroupEnd, 0, 8); }
// Token 5 carries a 4-byte value (length 12); the other token used here, 6, carries a 2-byte one
// (length 10). Number and marks share the second header field, so a number must leave the mark
// bits free.
Bytes parameter(std::uint16_t token, short number, std::uint16_t marks, std::int32_t value) {
  Bytes b = header(token, static_cast<std::uint16_t>(number | marks), token == 5 ? 12 : 10);
  if (token == 5) put32(b, static_cast<std::uint32_t>(value));
  else put16(b, static_cast<std::uint16_t>(value));
  return b;
}
Bytes join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// -- Handlers ------------------------------------------------------------------------------

bool skip_to_end(short mode, session_channel* channel, token_header* header) {
  // Outside editor mode this succeeds without touching the channel. In editor mode the token has
  // no values to describe, so it counts as handled once skip_token reports kReadOk.
  return mode != kHandlerEditorElement || skip_token(channel, header) == kReadOk;
}

bool proc_stroke_start(short mode, session_channel* channel, token_header* header, char**, bool) {
  // In register mode a handler enters itself under its token number; the same function is later
  // called in editor mode to describe the values.
  if (mode == kHandlerRegister) register_token(kTokenGroupStart, proc_stroke_start, 0);
  return skip_to_end(mode, channel, header);
}
bool proc_stroke_end(short mode, session_channel* channel, token_header* header, char**, bool) {
  if (mode == kHandlerRegister) register_token(kTokenGroupEnd, proc_stroke_end, 0);
  return skip_to_end(mode, channel, header);
}
bool proc_point(short mode, session_channel* channel, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    register_token(kPoint, proc_point, 0);
    return true;
  }
  if (mode != kHandlerEditorElement) return true;
  // The offset must be taken before the read, because reading moves the channel on. With no
  // destination given, the read serves only to step over the 2 bytes, so that the second label
  // gets an offset 2 higher.
  for (short label : {30, 31}) {
    add_sl_short(label, get_session_offset(channel), 0, 1000);
    if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
  }
  return true;
}
bool proc_pair(short mode, session_channel* channel, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    register_token(kPair, proc_pair, 0);
    return true;
  }
  // Modes other than registering and listing are accepted without reading anything.
  if (mode != kHandlerEditorElement) return true;
  add_sl_check_box(20, get_session_offset(channel));
  if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
  // The limits are 16.16 values: 0 to 127.0, with a step of 6554 / 65536, about 0.1. The closing 2
  // comes back as the row's second_extra.
  add_sl_slider_fixed(21, get_session_offset(channel), 0, 127 << 16, 6554, 2);
  return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
}
bool proc_bare(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) register_token(kBare, proc_bare, 0);
  return true;
}
bool proc_broken(short mode, session_channel*, token_header*, char**, bool) {
  if (mode == kHandlerRegister) register_token(kBroken, proc_broken, 0);
  // Fails only when asked to describe its values, so registering still succeeds and the failure
  // shows up once an opened token is listed.
  return mode != kHandlerEditorElement;
}
bool proc_opacity(short mode, session_channel* channel, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    // The last argument tells a long parameter from a short one: true here, false for kGrain. A
    // token 6 that names this number does not match and ends the list.
    register_parameter_number(kOpacity, proc_opacity, true);
    return true;
  }
  if (mode != kHandlerEditorElement) return true;
  add_sl_long(40, get_session_offset(channel), 0, 100);
  return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
}
bool proc_grain(short mode, session_channel* channel, token_header*, char**, bool) {
  if (mode == kHandlerRegister) {
    register_parameter_number(kGrain, proc_grain, false);
    // Registers the number with a null handler. That is a different case from a number never
    // registered at all, such as the 40 used further down.
    register_parameter_number(kNoHandler, nullptr, false);
    return true;
  }
  if (mode != kHandlerEditorElement) return true;
  add_sl_check_box(41, get_session_offset(channel));
  return session_get_bytes(channel, nullptr, 2, kValueShorts) == kReadOk;
}

// -- Labels --------------------------------------------------------------------------------

const unsigned char* label_source(short list, short index) {
  // One buffer serves every call, so a label holds only until the next one is asked for.
  static unsigned char text[256];
  // Other labels spell out their list and index, so an expected "L22.101" proves which list and
  // which entry the code asked for. Entry 70 of list 24 is 70 characters long, to have something
  // that must be cut.
  std::string s = list == 24 && index == 70 ? std::string(70, 'x')
                                            : "L" + std::to_string(list) + "." + std::to_string(index);
  // The text is a Pascal string: a length byte, then the characters, with no closing zero. The
  // buffer therefore has room for 255 characters.
  text[0] = static_cast<unsigned char>(s.size());
  std::memcpy(text + 1, s.data(), s.size());
  return text;
}

std::string label_of(const script_list_element& e) {
  return std::string(reinterpret_cast<const char*>(e.label + 1), e.label[0]);
}

// -- Rows ----------------------------------------------------------------------------------

std::vector<script_list_element>& rows() {
  // The callback has no parameter for a context of its own, so the rows it gathers live in statics
  // that both it and the tests can reach. They outlast a single test and have to be emptied
  // explicitly.
  static std::vector<script_list_element> list;
  return list;
}
std::vector<short>& indexes() {
  static std::vector<short> list;
  return list;
}
// Stores a copy of the element, so the row stays readable after the walk has finished. Returning 0
// lets the walk go on to the next row.
short collect(script_list_element* element, short index) {
  rows().push_back(*element);
  indexes().push_back(index);
  return 0;
}

// The part of a row that the listing tests compare as a whole. Limits and extra fields are left
// out and checked one by one where they matter.
struct Row {
  std::string label;
  std::int32_t offset;
  std::int32_t size;
  std::uint16_t level;
  std::uint16_t kind;
  std::uint16_t flags;
};

class ScriptListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // None of these handlers registers kUnknown, which is what makes it a token without handler in
    // the damage test.
    const script_handler handlers[] = {proc_stroke_start, proc_stroke_end, proc_point,   proc_pair,
                                       proc_bare,         proc_broken,     proc_opacity, proc_grain};
    ASSERT_TRUE(initialize_scripts(handlers));
    // Must be in place before the first row is built, since the expected rows are told apart by
    // these labels.
    SetIndexStringSource(label_source);
    path = folder.file("Scripts.jsd");
    ASSERT_TRUE(create_script_file(path));
    // The file is opened for reading and writing because tests record scripts and also change them
    // in place. The helpers below all work on whatever file is set here.
    SetSessionScriptFile(open_script_file(path, kScriptFileReadWrite));
    ASSERT_NE(GetSessionScriptFile(), nullptr);
    rows().clear();
    indexes().clear();
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    // Sessions end before the files they work on are closed. The loop after this relies on each
    // close taking its file off the list; otherwise it would not finish.
    kill_all_sessions();
    while (!script_files().empty()) close_script_file(script_files().back());
    SetSessionScriptFile(nullptr);
    terminate_scripts();
  }

  // Writes the bytes as a new script and returns its index, or -1 when no channel could be opened.
  // They go in as plain bytes rather than token by token, so damaged tokens can be recorded as
  // well.
  short record(const Bytes& bytes) {
    session_channel* channel = token_start(kStorageScriptFile, kPurposeScript);
    EXPECT_NE(channel, nullptr);
    if (!channel) return -1;
    token_put_inner(channel, bytes.data(), static_cast<std::int32_t>(bytes.size()), kValueBytes);
    // The index has to be read while the channel is still alive; it is ended and freed right
    // after. The cast holds because the channel was started with kStorageScriptFile.
    const short index = static_cast<ScriptFileSession*>(channel->script_file)->header_index();
    token_end(channel);
    delete channel;
    return index;
  }

  // The script's bytes as they stand now.
  Bytes stored(short index) {
    // The size comes from the script file and decides how much is read, so the result covers the
    // whole script. A channel is opened afresh for each call and sees what earlier writers left.
    const std::uint32_t size = get_script_size(GetSessionScriptFile(), index);
    unsigned char name[256];
    session_channel* channel = session_init(kStorageScriptFile, index, 1, name);
    Bytes out(size);
    EXPECT_NE(channel, nullptr);
    if (!channel) return {};
    EXPECT_EQ(session_get_bytes(channel, out.data(), static_cast<std::int32_t>(size), kValueBytes), kReadOk);
    session_term(channel);
    delete channel;
    return out;
  }

  // A writer on the script, for inserting and deleting.
  session_channel* writer(short index) {
    unsigned char name[256];
    session_channel* channel = session_init(kStorageScriptFile, index, 1, name);
    // The session is opened just as in stored(); this flag is what makes it a writer. The caller
    // owns the channel, may get null, and hands it to close().
    if (channel) channel->flags |= kChannelWriter;
    return channel;
  }
  void close(session_channel* channel) {
    session_term(channel);
    delete channel;
  }

  // Fills rows() and indexes() anew and returns the result of the walk: the number of rows, or -1
  // when it meets a damaged token. Clearing here invalidates references into rows() taken earlier.
  short list(short index) {
    rows().clear();
    indexes().clear();
    return for_all_script_list_elements(index, collect, 1, false);
  }

  // Turns the gathered elements into comparable rows, with the label as ordinary text.
  std::vector<Row> listed() {
    std::vector<Row> out;
    for (const auto& e : rows()) out.push_back({label_of(e), e.offset, e.size, e.level, e.kind, e.flags});
    return out;
  }

  RecordingHost host;
  // Tests set fields of the model directly and do not put them back themselves. These members,
  // like the folder, are destroyed after TearDown has run, when the script files are already
  // closed.
  ScopedRestore<ScriptingState> state{scripting_state()};
  ScopedRestore<ScriptListModel> model{script_list_model()};
  ScratchFolder folder;
  std::string path;
};

// EXPECT_EQ on vectors of rows needs this and the printer below; both are found because they share
// the namespace of Row.
bool operator==(const Row& a, const Row& b) {
  return a.label == b.label && a.offset == b.offset && a.size == b.size && a.level == b.level &&
         a.kind == b.kind && a.flags == b.flags;
}
void PrintTo(const Row& r, std::ostream* os) {
  *os << "{" << r.label << " @" << r.offset << " +" << r.size << " level " << r.level << " kind " << r.kind
      << " flags " << r.flags << "}";
}

}  // namespace

TEST_F(ScriptListTest, ThreeClosedTokensAreThreeRowsNumberedFromZero) {
  // The lengths 8 and 14 put the tokens at 0, 8 and 22. The mark on the last one moves its label
  // from list 22 to list 26 but does not appear in the row's flags.
  const short script = record(join({bare(), pair(0, true, 0x10000), bare(kTokenAlternateSpelling)}));
  EXPECT_EQ(list(script), 3);
  EXPECT_EQ(indexes(), (std::vector<short>{0, 1, 2}));
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.100", 8, 14, 1, kSlCommand, 0},
                                        {"L26.101", 22, 8, 1, kSlCommand, 0}}));
}

TEST_F(ScriptListTest, AClosedStrokeIsOneRowAndOpeningItListsItsTokensOneLevelDeeper) {
  const Bytes script_bytes = join({bare(), stroke_start(), point(1, 2), point(3, 4), stroke_end(), bare()});
  const short script = record(script_bytes);
  // An element holds only an offset, so toggle_open needs the current script to know where that
  // offset applies.
  script_list_model().current_script = static_cast<std::uint16_t>(script);
  // The closed stroke stands for its whole group: 8 + 12 + 12 + 8 = 40 bytes from offset 8, so the
  // next row is at 48.
  EXPECT_EQ(list(script), 3);
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.1", 8, 40, 1, kSlCommand, 0},
                                        {"L22.101", 48, 8, 1, kSlCommand, 0}}));

  // A copy, because the next list() empties rows() and a reference would dangle. Its offset 8
  // stays right for the second toggle, since a mark changes the header without moving bytes.
  script_list_element group = rows()[1];
  toggle_open(&group);
  // Opened, the stroke's own row shrinks from 40 to the 8 bytes of its header. Its two points and
  // its end become rows of their own, which makes 3 + 3 = 6.
  EXPECT_EQ(list(script), 6);
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.1", 8, 8, 1, kSlCommand, kSlOpen},
                                        {"L22.2", 16, 12, 2, kSlCommand, 0},
                                        {"L22.2", 28, 12, 2, kSlCommand, 0},
                                        {"L22.3", 40, 8, 2, kSlCommand, 0},
                                        {"L22.101", 48, 8, 1, kSlCommand, 0}}));

  toggle_open(&group);
  EXPECT_EQ(stored(script), script_bytes) << "flipping the open mark twice gives the header as it was";
  EXPECT_TRUE(RecordingHost::scriptingErrors().empty());
}

TEST_F(ScriptListTest, AnOpenTokenListsItsValuesAtTheNextLevel) {
  const short script = record(join({bare(), pair(kTokenOpenMark, true, 0x28000)}));
  // Unlike an open stroke, an open token keeps its full size of 14. Its values start behind the
  // header, at 8 + 8 = 16, and the slider follows the 2-byte check box at 18.
  EXPECT_EQ(list(script), 4);
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.100", 8, 14, 1, kSlCommand, kSlOpen},
                                        {"L24.20", 16, 2, 2, kSlCheckBox, 0},
                                        {"L24.21", 18, 4, 2, kSlSliderFixed, 0}}));
  const script_list_element& slider = rows()[3];
  // The extra fields of a slider row hold its label number and the last argument its handler gave,
  // here 21 and 2.
  EXPECT_EQ(slider.first_extra, 21);
  EXPECT_EQ(slider.second_extra, 2);
  EXPECT_EQ(slider.low_limit, 0);
  EXPECT_EQ(slider.high_limit, 127 << 16);
}

TEST_F(ScriptListTest, GroupsAndOpenTokensNestInsideEachOther) {
  // Bytes: 0 bare, 8 stroke (open), 16 point, 28 pair (open), 42 stroke end, 50 closed stroke
  // (to 78), 78 long parameter (open), 90 bare.
  const short script = record(
      join({bare(), stroke_start(kTokenOpenMark), point(5, 6), pair(kTokenOpenMark, false, 0), stroke_end(),
            stroke_start(), point(7, 8), stroke_end(), parameter(5, kOpacity, kTokenOpenMark, 55), bare()}));
  // The pair lies inside an open stroke at level 2, so its values drop to level 3. The stroke end
  // still belongs to level 2, and the token after it is back at 1. The closed stroke is 8 + 12 + 8
  // = 28 bytes, its point unlisted.
  EXPECT_EQ(list(script), 11);
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.1", 8, 8, 1, kSlCommand, kSlOpen},
                                        {"L22.2", 16, 12, 2, kSlCommand, 0},
                                        {"L22.100", 28, 14, 2, kSlCommand, kSlOpen},
                                        {"L24.20", 36, 2, 3, kSlCheckBox, 0},
                                        {"L24.21", 38, 4, 3, kSlSliderFixed, 0},
                                        {"L22.3", 42, 8, 2, kSlCommand, 0},
                                        {"L22.1", 50, 28, 1, kSlCommand, 0},
                                        {"L23.12", 78, 12, 1, kSlParameter, kSlOpen},
                                        {"L24.40", 86, 4, 2, kSlLong, 0},
                                        {"L22.101", 90, 8, 1, kSlCommand, 0}}));
}

TEST_F(ScriptListTest, AStrokeWithoutItsEndReachesToTheEndOfTheScript) {
  const short script = record(join({bare(), stroke_start(), point(1, 1), point(2, 2)}));
  // With no end token the closed stroke takes in what is left: 8 + 12 + 12 = 32 bytes. This is not
  // treated as damage, so the result is still a count.
  EXPECT_EQ(list(script), 2);
  EXPECT_EQ(rows()[1].size, 32);
}

TEST_F(ScriptListTest, ALongLabelIsCutTo63Characters) {
  // Builders report a row only for a level marked as displayed, and through sl_elt_proc. Setting
  // these three fields lets one be called without any script or walk.
  script_list_model().script_group_level = 2;
  script_list_model().display_element[2] = true;
  script_list_model().sl_elt_proc = collect;
  add_sl_check_box(70, 0);
  ASSERT_EQ(rows().size(), 1u);
  EXPECT_EQ(label_of(rows()[0]), std::string(63, 'x'));
}

// Each builder's row: kind, stored size and the extra fields as the editor reads them.
TEST_F(ScriptListTest, BuildersDescribeTheirValues) {
  // One builder call with the fields expected of its row. The lambdas capture nothing, which is
  // why they fit a plain function pointer.
  struct Case {
    const char* what;
    short (*add)();
    std::uint16_t kind;
    std::int32_t size;
    std::uint16_t first, second;
    std::int32_t low, high;
    double low_real, high_real;
  };
  // A short keeps its limits in the extra fields, so -5 appears as 0xFFFB in first and low stays
  // 0. Float, double and short sliders hold their limits as 16.16: 100.0 becomes 100 * 65536 =
  // 6553600, and 3.14159265 becomes 205887 with the fraction cut off. The unsigned short slider
  // keeps 65535 unscaled.
  const Case cases[] = {
      {"char check box", [] { return add_sl_char_check_box(7, 100); }, kSlCharCheckBox, 1, 0, 0, 0, 0, 0, 0},
      {"check box", [] { return add_sl_check_box(7, 100); }, kSlCheckBox, 2, 0, 0, 0, 0, 0, 0},
      {"radio buttons", [] { return add_sl_radio_buttons(207, 100, 5); }, kSlRadioButtons, 2, 207, 5, 0, 0, 0,
       0},
      {"short", [] { return add_sl_short(7, 100, -5, 300); }, kSlShort, 2, 0xFFFB, 300, 0, 0, 0, 0},
      {"fixed slider", [] { return add_sl_slider_fixed(71, 100, -90832, 90832, 1311, 2); }, kSlSliderFixed, 4,
       71, 2, -90832, 90832, 0, 0},
      {"double slider", [] { return add_sl_slider_double(180, 100, 0.0, 4.0, 1.0 / 256, 0); },
       kSlSliderDouble, 12, 180, 0, 0, 4 << 16, 0.0, 4.0},
      {"float slider", [] { return add_sl_slider_float(183, 100, 1.0f, 100.0f, 0.5f, 3); }, kSlSliderFloat, 4,
       183, 3, 65536, 6553600, 1.0, 100.0},
      {"angle slider", [] { return add_sl_slider_float(186, 100, 0.0f, 3.14159265f, 0.017453292f, 5); },
       kSlSliderFloat, 4, 186, 5, 0, 205887, 0.0, double(3.14159265f)},
      {"short slider", [] { return add_sl_slider_short(4, 100, 1, 20, 0); }, kSlSliderShort, 2, 4, 0, 65536,
       20 * 65536, 0, 0},
      {"unsigned short slider", [] { return add_sl_slider_ushort(262, 100, 0, 65535, 16, 1); },
       kSlSliderUShort, 2, 262, 1, 0, 65535, 0, 0},
      {"fixed", [] { return add_sl_Fixed(7, 100, 1, 0); }, kSlFixed, 4, 0, 0, 1, 0, 0, 0},
      {"long", [] { return add_sl_long(96, 100, 1, 1000000000); }, kSlLong, 4, 0, 0, 1, 1000000000, 0, 0},
      {"fract", [] { return add_sl_Fract(7, 100, 0, 1 << 30); }, kSlFract, 4, 0, 0, 0, 1 << 30, 0, 0},
      {"float", [] { return add_sl_float(7, 100, -1.0f, 2.0f); }, kSlFloat, 4, 0, 0, 0, 0, -1.0, 2.0},
      {"double", [] { return add_sl_double(395, 100, 0.0, 2.0); }, kSlDouble, 12, 0, 0, 0, 0, 0.0, 2.0},
      {"pixel", [] { return add_sl_Pixel(414, 100); }, kSlPixel, 4, 414, 0, 0, 0, 0, 0},
      {"pascal string", [] { return add_sl_pascal_string(7, 100, 32); }, kSlPascalString, 32, 0, 0, 0, 0, 0,
       0},
      {"word string", [] { return add_sl_word_string(7, 100, 40); }, kSlWordString, 40, 0, 0, 0, 0, 0, 0},
      {"string block", [] { return add_sl_string_block(7, 100, 50); }, kSlStringBlock, 50, 0, 0, 0, 0, 0, 0},
  };
  ScriptListModel& m = script_list_model();
  // The level set here is the one each row must report, and its display entry has to be on for a
  // row to arrive at all.
  m.script_group_level = 3;
  m.display_element[3] = true;
  m.sl_elt_proc = collect;
  for (const Case& c : cases) {
    rows().clear();
    c.add();
    ASSERT_EQ(rows().size(), 1u) << c.what;
    const script_list_element& e = rows()[0];
    EXPECT_EQ(e.kind, c.kind) << c.what;
    EXPECT_EQ(e.offset, 100) << c.what;
    EXPECT_EQ(e.size, c.size) << c.what;
    EXPECT_EQ(e.level, 3) << c.what;
    EXPECT_EQ(e.first_extra, c.first) << c.what;
    EXPECT_EQ(e.second_extra, c.second) << c.what;
    EXPECT_EQ(e.low_limit, c.low) << c.what;
    EXPECT_EQ(e.high_limit, c.high) << c.what;
    // Exact comparison works because the real limits are only carried over, not computed; the
    // angle's expected value is widened from the same float.
    EXPECT_EQ(e.low_limit_real, c.low_real) << c.what;
    EXPECT_EQ(e.high_limit_real, c.high_real) << c.what;
  }
  rows().clear();
  // With only this entry turned off, the same call that added a row before must add none.
  m.display_element[3] = false;
  add_sl_check_box(7, 100);
  EXPECT_TRUE(rows().empty()) << "a level that is not listed adds no row";
}

TEST_F(ScriptListTest, LookupsFindRowsTheirTokensAndTheSelection) {
  // Rows: 0 bare @0, 1 pair @8 (open), 2 its check box @16, 3 its slider @18, 4 short parameter
  // @22 (open), 5 its check box @30, 6 bare @32.
  const short script =
      record(join({bare(), pair(kTokenOpenMark, true, 0), parameter(6, kGrain, kTokenOpenMark, 1), bare()}));
  ScriptListModel& m = script_list_model();
  // Counting depends on current_script, which is not set yet, although a script has already been
  // recorded.
  EXPECT_EQ(number_of_script_elements(), 0) << "no current script";
  m.current_script = static_cast<std::uint16_t>(script);
  EXPECT_EQ(number_of_script_elements(), 7);

  script_list_element row;
  ASSERT_TRUE(get_indexed_script_element(3, &row));
  EXPECT_EQ(row.kind, kSlSliderFixed);
  EXPECT_EQ(row.offset, 18);
  // Seven rows have the indexes 0 to 6, so 7 is the first one that must be refused.
  EXPECT_FALSE(get_indexed_script_element(7, &row));

  EXPECT_EQ(get_token_header_offset(0), 0);
  // Row 3 is a value at offset 18, and the lookup goes back to the header of the token that holds
  // it, at 8. For a token row the result is the row's own offset.
  EXPECT_EQ(get_token_header_offset(3), 8);
  EXPECT_EQ(get_token_header_offset(5), 22) << "a parameter change holds its own values";
  EXPECT_EQ(get_token_header_offset(6), 32);

  // Starting from -1 shows that the count of 0 was really written by the failing call.
  short count = -1, first = -1;
  long first_offset = -1;
  EXPECT_FALSE(script_element_selection(&count, &first, &first_offset));
  EXPECT_EQ(count, 0);

  // The range covers rows 1 to 5, but 2, 3 and 5 are values. That leaves row 1, the pair at offset
  // 8, and row 4, the parameter.
  set_select_indices(1, 5);
  EXPECT_TRUE(script_element_selection(&count, &first, &first_offset));
  EXPECT_EQ(count, 2) << "only token and parameter rows take the mark";
  EXPECT_EQ(first, 1);
  EXPECT_EQ(first_offset, 8);
  // A fresh walk reads the marks back from the stored headers. Selecting adds to the open mark
  // rather than replacing it, so row 4 shows both flags.
  EXPECT_EQ(list(script), 7);
  EXPECT_EQ(rows()[4].flags, kSlOpen | kSlSelected);

  deselect_all_script_elements(7);
  EXPECT_FALSE(script_element_selection(&count, &first, &first_offset));
  EXPECT_TRUE(RecordingHost::scriptingErrors().empty());
}

TEST_F(ScriptListTest, SelectingMarksTheTokenInTheScriptItself) {
  const Bytes original = join({bare(), bare()});
  const short script = record(original);
  script_list_model().current_script = static_cast<std::uint16_t>(script);
  ASSERT_EQ(list(script), 2);
  set_selected(&rows()[1]);
  const Bytes after = stored(script);
  // Only the second field of the second header changes; length, values and the first token stay as
  // recorded.
  EXPECT_EQ(after, join({bare(), bare(kTokenSelectedMark)}));

  // The copy still has offset 8, where a real token header lies, so its kind alone must keep
  // toggle_open from writing there.
  script_list_element value = rows()[1];
  value.kind = kSlCheckBox;
  toggle_open(&value);
  EXPECT_EQ(stored(script), after) << "a value row carries no marks";
  // Index 99 names no script in the file, while the rows themselves are valid. Both calls must
  // then leave the recorded script alone.
  script_list_model().current_script = 99;
  toggle_open(&rows()[0]);
  set_selected(&rows()[0]);
  script_list_model().current_script = static_cast<std::uint16_t>(script);
  EXPECT_EQ(stored(script), after) << "no script to mark";
}

TEST_F(ScriptListTest, DamagedOrUnknownTokensEndTheList) {
  struct Case {
    const char* what;
    Bytes script;
    short result;
    // Counted apart from the result, because a walk that ends with -1 may already have reported
    // rows. With the length that runs past the end, the faulty token itself is still the second
    // row.
    std::size_t rows;
    std::vector<short> errors;
  };
  // A malformed header gives -1; a well-formed token that cannot be handled just ends the list
  // with the count so far. The closed stroke gives no row at all, since its size is only known
  // after walking its tokens, and the damaged one stops that. Where a bare token follows, its
  // absence from the count shows that the walk did not resume.
  const Case cases[] = {
      {"a token number beyond the table", join({bare(), header(400, 0, 8), bare()}), -1, 1, {}},
      {"an odd length", join({bare(), header(kBare, 0, 9), bare()}), -1, 1, {}},
      {"a length that runs past the end",
       join({bare(), header(kBare, 0, 200)}),
       -1,
       2,
       {kScriptErrorReadPastEnd}},
      {"a closed stroke with a damaged token", join({stroke_start(), header(kPoint, 0, 7)}), -1, 0, {}},
      {"a token without handler",
       join({bare(), header(kUnknown, 0, 8), bare()}),
       1,
       1,
       {kScriptErrorTokenUnknown}},
      {"a long parameter without handler", join({bare(), parameter(5, 40, 0, 1)}), 1, 1, {}},
      {"a short parameter without handler",
       join({bare(), parameter(6, kNoHandler, 0, 1)}),
       1,
       1,
       {kScriptErrorShortParameterUnknown}},
      {"a long value in a short change", join({bare(), parameter(6, kOpacity, 0, 1)}), 1, 1, {}},
      {"values that cannot be described",
       join({header(kBroken, kTokenOpenMark, 8), bare()}),
       1,
       1,
       {kScriptErrorValuesUnreadable}},
  };
  for (const Case& c : cases) {
    // Errors pile up in the host, so they are cleared to leave only those of this case. Each case
    // also records a script of its own in the same file.
    RecordingHost::scriptingErrors().clear();
    const short script = record(c.script);
    EXPECT_EQ(list(script), c.result) << c.what;
    EXPECT_EQ(rows().size(), c.rows) << c.what;
    EXPECT_EQ(RecordingHost::scriptingErrors(), c.errors) << c.what;
    // The walk has to let go of its channel on the failing paths too.
    EXPECT_EQ(script_list_model().scr_chan, nullptr) << c.what;
  }
  EXPECT_EQ(list(99), 0) << "a script that is not there lists nothing";
}

TEST_F(ScriptListTest, InsertingAndDeletingMovesEveryByteBehindThePlace) {
  Bytes original(100000);
  // i * 7 alone would repeat every 256 bytes. The shifted part adds 1 every 512 bytes, so a block
  // that lands 512 bytes off differs from what is expected.
  for (std::size_t i = 0; i < original.size(); ++i) original[i] = static_cast<std::uint8_t>(i * 7 + (i >> 9));
  const short script = record(original);
  const char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

  session_channel* channel = writer(script);
  ASSERT_NE(channel, nullptr);
  // Inserting at 0 is the widest case: all 100000 bytes have to move up by 10.
  ASSERT_TRUE(insert_session_bytes(channel, 0, ten, 10));
  close(channel);
  Bytes grown = stored(script);
  ASSERT_EQ(grown.size(), 100010u);
  EXPECT_EQ(Bytes(grown.begin(), grown.begin() + 10), Bytes(ten, ten + 10));
  EXPECT_TRUE(std::equal(original.begin(), original.end(), grown.begin() + 10));

  channel = writer(script);
  ASSERT_TRUE(delete_session_bytes(channel, 0, 10));
  // After deleting, the channel stands at the place where the bytes were taken out.
  EXPECT_EQ(get_session_offset(channel), 0);
  close(channel);
  EXPECT_EQ(stored(script), original);

  channel = writer(script);
  // This and the three refused calls share one writer; the comparison after it is closed shows
  // that none of them altered a byte. The last position in the script is 100000, so 100001 lies
  // outside, and 99995 + 10 would end 5 bytes beyond it.
  EXPECT_TRUE(insert_session_bytes(channel, 5, ten, 0)) << "nothing to insert";
  EXPECT_FALSE(insert_session_bytes(channel, 100001, ten, 10)) << "beyond the end";
  EXPECT_FALSE(insert_session_bytes(channel, -1, ten, 10));
  EXPECT_FALSE(delete_session_bytes(channel, 99995, 10)) << "more than the script holds";
  close(channel);
  EXPECT_EQ(stored(script), original);

  // This channel is owned by the returned pointer, so it is not passed to close().
  auto memory = open_memory_writer(false);
  EXPECT_FALSE(insert_session_bytes(memory.get(), 0, ten, 10)) << "only scripts of the script data file";
}

TEST_F(ScriptListTest, AnInsertedTokenIsListedAndDeletingItGivesTheScriptBack) {
  const Bytes original = join({bare(), pair(0, true, 0x8000), bare()});
  const short script = record(original);
  const Bytes inserted = pair(kTokenOpenMark, false, 0x30000);

  session_channel* channel = writer(script);
  // 22 is where the third token starts (8 + 14). An insertion has to fall on such a boundary, or
  // the walk would read headers from the middle of a token.
  ASSERT_TRUE(insert_session_bytes(channel, 22, reinterpret_cast<const char*>(inserted.data()),
                                   static_cast<long>(inserted.size())));
  close(channel);
  // The new token is open and brings its two values along: 3 + 1 + 2 = 6 rows. The bare token that
  // was at 22 is now at 22 + 14 = 36.
  EXPECT_EQ(list(script), 6);
  EXPECT_EQ(listed(), (std::vector<Row>{{"L22.101", 0, 8, 1, kSlCommand, 0},
                                        {"L22.100", 8, 14, 1, kSlCommand, 0},
                                        {"L22.100", 22, 14, 1, kSlCommand, kSlOpen},
                                        {"L24.20", 30, 2, 2, kSlCheckBox, 0},
                                        {"L24.21", 32, 4, 2, kSlSliderFixed, 0},
                                        {"L22.101", 36, 8, 1, kSlCommand, 0}}));

  channel = writer(script);
  // Takes out exactly the 14 bytes of the inserted token; any other count would leave the
  // following header out of place.
  ASSERT_TRUE(delete_session_bytes(channel, 22, 14));
  close(channel);
  EXPECT_EQ(stored(script), original);
  EXPECT_EQ(list(script), 3);
}
