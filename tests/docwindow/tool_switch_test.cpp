// Picking tools: the token a change records (none for the current tool), token 42 played from
// scripts of older and newer versions and refused for ids that name no tool, "sub_tool" going to
// the current tool's group whatever tool it recorded, the text forms, the toolbox names, and the
// tool commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "app/menus/CommandsTable.h"
#include "docwindow/brushtool/BrushTool.h"
#include "docwindow/tools/ToolNameIdResolver.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolSubtools.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/tools/ToolTokens.h"
#include "scripting/Playback.h"
#include "scripting/text/ScriptText.h"
#include "scripting/ScriptingHooks.h"
#include "scripting/tokens/TokenStream.h"

namespace {

// A tool of any id, so that the selector can hold tools whose classes are not built.
class StandIn : public CTool {};

// One decoded token: its number and its payload as signed shorts.
struct Token {
  std::uint16_t number;
  std::vector<std::int16_t> values;
};

// The tokens a stream holds, read straight from its big-endian bytes (payloads as shorts).
std::vector<Token> TokensOf(std::span<const std::uint8_t> b) {
  std::vector<Token> out;
  std::size_t at = 0;
  // The length at bytes 4 to 7 counts the 8-byte header too. A token with one short has length 10,
  // so its value is read from bytes 8 and 9 and the next token starts 10 bytes on.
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

// Builds the same layout the reader above takes apart: number 42 with the value 23 becomes 0, 42,
// 0, 0, 0, 0, 0, 10, 0, 23. Only the lowest length byte is filled, so a token may hold at most 123
// values.
std::vector<std::uint8_t> TokenBytes(std::uint16_t number, std::vector<std::int16_t> values) {
  std::vector<std::uint8_t> out = {std::uint8_t(number >> 8),          std::uint8_t(number), 0, 0, 0, 0, 0,
                                   std::uint8_t(8 + 2 * values.size())};
  for (std::int16_t v : values) {
    out.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    out.push_back(std::uint8_t(v));
  }
  return out;
}

class ToolSwitch : public ::testing::Test {
 protected:
  void SetUp() override {
    errors.clear();
    scripting_hooks().error = [](const char* message) { errors.emplace_back(message); };
    recording = open_memory_writer(true);
  }
  void TearDown() override {
    recording.reset();
    CToolSelector::Instance().SwapCurrentTool(nullptr);  // the brush again
  }
  // Swaps the tool in directly instead of picking it with set_tool, so the starting tool of a test
  // is not itself a recorded change.
  void MakeCurrent(short id) {
    auto tool = std::make_unique<StandIn>();
    tool->SetToolId(id);
    CToolSelector::Instance().SwapCurrentTool(std::move(tool));
  }
  // Decodes the whole stream again on each call and returns copies, so a result stays valid after
  // the recording is replaced.
  std::vector<Token> Recorded() { return TokensOf(memory_stream_bytes(*recording)); }
  // Plays one token as a playback of a script of `version` would.
  bool Play(std::uint16_t number, std::vector<std::int16_t> values, std::uint16_t version) {
    const std::vector<std::uint8_t> bytes = TokenBytes(number, std::move(values));
    SessionChannelPtr reader = open_memory_reader(bytes);
    token_header h;
    // The header is taken off first: the handler receives it as an argument and finds the reader
    // standing at the values.
    EXPECT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    playback_state state;
    state.script_version = version;
    // Any number other than that of a new tool goes to the subtool handler, so only these two
    // tokens can be played here.
    script_handler handler = number == kTokenNewTool ? proc_new_mode : proc_subtool;
    return handler(kHandlerPlayBack, reader.get(), &h, as_handler_text(&state), false);
  }

  // These members are destroyed after TearDown, so the earlier hooks and subtool choices return
  // once the recording is closed and the brush is back.
  ScopedRestore<ScriptingHooks> hooks{scripting_hooks()};
  ScopedRestore<ToolState> subtools{tool_state()};
  SessionChannelPtr recording;
  // Static because the error hook is a lambda without captures. Tests share it, so SetUp empties
  // it.
  static inline std::vector<std::string> errors;
};

TEST_F(ToolSwitch, AChangeIsRecordedOnceAndTheCurrentToolWritesNothing) {
  MakeCurrent(1);
  // Set to the wrong value first, so the check below proves that picking the current tool again
  // still writes it.
  any_brush_tool_active() = false;
  set_tool(1);
  EXPECT_TRUE(Recorded().empty()) << "the current tool again writes no token";
  EXPECT_TRUE(any_brush_tool_active()) << "but the data sources are set";
  EXPECT_FALSE(dropper_tool_active());

  set_tool(27);
  ASSERT_EQ(Recorded().size(), 1u);
  EXPECT_EQ(Recorded()[0].number, kTokenNewTool);
  EXPECT_EQ(Recorded()[0].values, std::vector<std::int16_t>{27});
  EXPECT_FALSE(any_brush_tool_active());
  EXPECT_TRUE(dropper_tool_active());
}

TEST_F(ToolSwitch, Token42PlaysTheIdItsScriptsVersionMeant) {
  // In the rows for versions 5 and 6, ids from 23 up move by one: 23 plays as 24 and 31 as 32,
  // while 22 stays. A recorded 32 would become 33, which names no tool, so it is refused. Versions
  // 7 and 1 take the id as it stands.
  struct Case {
    short recorded;
    std::uint16_t version;
    short played;  // 0: the token fails and the tool stays
  } const cases[] = {
      {23, 6, 24},
      {22, 6, 22},
      {23, 7, 23},
      {31, 5, 32},
      // This program's own scripts (version 1) play their ids as recorded.
      {23, 1, 23},
      {0, 7, 0},
      {32, 6, 0},
      {33, 7, 0},
      {-4, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.recorded << " in version " << c.version);
    // Tool 3 is not the result of any row, so every accepted token is a real change and must be
    // recorded.
    MakeCurrent(3);
    recording = open_memory_writer(true);
    errors.clear();
    EXPECT_EQ(Play(kTokenNewTool, {c.recorded}, c.version), c.played != 0);
    if (c.played == 0) {
      EXPECT_TRUE(Recorded().empty());
      EXPECT_EQ(CToolSelector::CurrentTool(), 3) << "the tool stays";
      EXPECT_EQ(errors.size(), 1u);
      continue;
    }
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].values, std::vector<std::int16_t>{c.played});
  }
}

TEST_F(ToolSwitch, SubToolGoesToTheCurrentToolsGroupAndIgnoresTheRecordedTool) {
  // The index counts from the first tool of the current tool's group. With tool 3 current, index 2
  // selects 3 + 2 = 5; with tool 14 current, index 3 selects 17. When the sum is the current tool,
  // as for tool 4 with index 1, no change is recorded.
  struct Case {
    short current;
    short index;
    short selected;  // 0: nothing changes
    SubtoolGroup group;
  } const cases[] = {
      {3, 2, 5, kRectangleGroup}, {11, 1, 12, kOvalGroup}, {14, 3, 17, kScissorsGroup},
      {30, 1, 31, kPageGroup},    {9, 1, 10, kPenGroup},   {2, 0, 0, kPointerGroup},
      {4, 1, 0, kRectangleGroup},  // the group's tool for index 1 is current already
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tool " << c.current << " index " << c.index);
    MakeCurrent(c.current);
    // The remembered choices are cleared for each row, as the rectangle group appears twice and an
    // earlier index would otherwise carry over.
    tool_state() = ToolState{};
    recording = open_memory_writer(true);
    // The recorded tool, 14, is of another group than most cases' current tools.
    EXPECT_TRUE(Play(kTokenSubTool, {14, c.index}, 7));
    // The token is still accepted in this case; only the recording stays empty.
    if (c.selected == 0) {
      EXPECT_TRUE(Recorded().empty());
      continue;
    }
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].values, std::vector<std::int16_t>{c.selected});
    EXPECT_EQ(tool_state().subtool[std::size_t(c.group)], c.index);
  }
  // A tool outside the groups: nothing.
  MakeCurrent(1);
  recording = open_memory_writer(true);
  EXPECT_TRUE(Play(kTokenSubTool, {3, 1}, 7));
  EXPECT_TRUE(Recorded().empty());
  EXPECT_EQ(get_subtool(), 0);
}

TEST_F(ToolSwitch, TextFormsParseWithinTheirRangesAndPrintBack) {
  // Numbers too large are brought down to the limit, not refused: tool 40 becomes 32. The subindex
  // limit follows the tool named on the line, so 3 allows up to 2, 15 up to 4, 8 up to 1, and tool
  // 1, which has no group, only 0. Trailing words or a missing tool make the line fail without
  // writing a token.
  struct Case {
    script_handler handler;
    const char* line;
    bool parses;
    std::vector<std::int16_t> values;
    const char* printed;
  } const cases[] = {
      {proc_new_mode, "7", true, {7}, "new_tool 7\n"},
      {proc_new_mode, "40", true, {32}, "new_tool 32\n"},
      {proc_new_mode, "7 more", false, {}, ""},
      {proc_subtool, "tool 3 subindex 2", true, {3, 2}, "sub_tool tool 3 subindex 2\n"},
      {proc_subtool, "tool 3 subindex 7", true, {3, 2}, "sub_tool tool 3 subindex 2\n"},
      {proc_subtool, "tool 15 subindex 9", true, {15, 4}, "sub_tool tool 15 subindex 4\n"},
      {proc_subtool, "tool 8 subindex 5", true, {8, 1}, "sub_tool tool 8 subindex 1\n"},
      {proc_subtool, "tool 1 subindex 1", true, {1, 0}, "sub_tool tool 1 subindex 0\n"},
      {proc_subtool, "subindex 1", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Some rows fail on purpose, so the error state is cleared before each line.
    reset_script_parse_error();
    SessionChannelPtr writer = open_memory_writer(false);
    // The handler takes the address of a moving text pointer, so the line is kept in writable
    // storage and given the terminator that ends a script line.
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
    EXPECT_EQ(tokens[0].values, c.values);
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&text, &size);
    ScopedRestore<std::FILE*> output(script_output_file());
    script_output_file() = out;
    // The reader works on a buffer of its own, declared before it and so destroyed after it.
    const std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    SessionChannelPtr reader = open_memory_reader(copy);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    EXPECT_TRUE(c.handler(kHandlerPrintText, reader.get(), &h, nullptr, false));
    // A memory stream fills in the text pointer and size only when flushed or closed, so this must
    // come before they are read. The buffer then belongs to the caller, which is why it is freed
    // below.
    std::fclose(out);
    EXPECT_EQ(std::string(text, size), c.printed);
    std::free(text);
  }
}

// The value 5 is a valid tool id, so it is the number of values, not their content, that gets
// these tokens refused.
TEST_F(ToolSwitch, ADamagedToolTokenIsRefusedWithAnError) {
  // Token 42 carrying two shorts, token 237 one.
  EXPECT_FALSE(Play(kTokenNewTool, {5, 5}, 7));
  EXPECT_FALSE(Play(kTokenSubTool, {5}, 7));
  EXPECT_EQ(errors.size(), 2u);
  EXPECT_TRUE(Recorded().empty());
}

// These indexes are one below the tool ids used by the commands: the lasso is 4 here and 5 there,
// the eyedropper 26 and 27.
TEST(ToolNames, TheToolboxNamesMapToToolIndexesBothWays) {
  struct Case {
    const char* name;
    short index;
  } const cases[] = {{"Move Tool", 1},        {"Rectangular Select Tool", 2},
                     {"Oval Select Tool", 3}, {"Lasso Tool", 4},
                     {"Crop Tool", 6},        {"Selection Adjuster Tool", 7},
                     {"Eyedropper Tool", 26}, {"Fill Tool", 27},
                     {"Zoom Tool", 28},       {"Pan Tool", 29},
                     {"Rotate Tool", 30}};
  const ToolNameIdResolver& resolver = ToolNameIdResolver::instance();
  for (const Case& c : cases) {
    EXPECT_EQ(resolver.getId(TKVDynamicString(c.name)), c.index) << c.name;
    EXPECT_EQ(std::string(resolver.getName(c.index)), c.name);
  }
  // 0 is also the brush's own index, so the result alone does not tell an unknown name from the
  // brush.
  EXPECT_EQ(resolver.getId(TKVDynamicString("Brush Tool")), 0) << "an unknown name: the brush";
  // Indexes without a name give an empty text, including 5, which lies in a gap between the lasso
  // at 4 and the crop tool at 6.
  for (short index : {0, 5, 12, 31, 99}) EXPECT_EQ(std::string(resolver.getName(index)), "") << index;
}

TEST_F(ToolSwitch, ToolCommandsPickTheirTools) {
  struct Case {
    const char* command;
    short tool;
    bool needsFlag;  // acts only when the caller's flag is set
    bool segmented;  // the brush's draw style afterwards
  } const cases[] = {
      {"CMDSetBrushTool", 1, false, false},     {"CMDSetBrushLineTool", 1, false, true},
      {"CMDSetMagicWandTool", 6, true, false},  {"CMDSetRectShapeTool", 11, true, false},
      {"CMDSetOvalShapeTool", 12, true, false}, {"CMDSetDropperTool", 27, true, false},
      {"CMDSetEraserTool", 26, false, false},   {"CMDSetDodgeTool", 19, false, false},
      {"CMDSetBurnTool", 20, false, false},     {"CMDSetRubberStampTool", 25, false, false},
      {"CMDSetClonerTool", 24, false, false},   {"CMDSetFloatingSelectionTool", 2, true, false},
      {"CMDSetBucketTool", 28, true, false},    {"CMDSetPerspectiveGridTool", 23, true, false},
      {"CMDSetLassoTool", 5, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    CommandHandler handler = bound_command_handler(c.command);
    ASSERT_NE(handler, nullptr);
    // No command in the table picks tool 7, so each one that acts makes a change and records a
    // token.
    MakeCurrent(7);
    recording = open_memory_writer(true);
    // Starts as the opposite of what the row expects, so a brush command passes only if it sets
    // the draw style itself. Both brush commands pick tool 1 and differ in nothing else here.
    brush_stroke_state().straightLine = !c.segmented;
    handler(CMDParams(0, 0, false));
    // With the flag off, the commands that need it must record nothing, while the others act at
    // once.
    EXPECT_EQ(Recorded().empty(), c.needsFlag);
    // The first call may already have picked the tool, and picking it again would record nothing,
    // so tool 7 is put back before the call with the flag on.
    MakeCurrent(7);
    recording = open_memory_writer(true);
    handler(CMDParams(0, 0, true));
    ASSERT_EQ(Recorded().size(), 1u);
    EXPECT_EQ(Recorded()[0].values, std::vector<std::int16_t>{c.tool});
    EXPECT_EQ(CToolSelector::CurrentTool(), c.tool);
    if (c.tool == 1) {
      EXPECT_EQ(brush_stroke_state().straightLine, c.segmented);
    }
  }
  // The fixture's restorers do not cover the stroke state, so it is reset by hand.
  brush_stroke_state().straightLine = false;
  // Every tool of the table is part of the program: the last one built has its command too.
  EXPECT_NE(bound_command_handler("CMDSetPathAdjusterTool"), nullptr);
}

}  // namespace
