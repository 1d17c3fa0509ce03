// The script steps of a text's editing: every token's bytes, its printed line and the same bytes
// read back from that line; lines that cannot be read write nothing; a paste whose length does
// not fit its token plays nothing; and a recorded session of typing, deleting and pasting, played
// again onto the text it started from, gives the same text.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "ScriptListRows.h"
#include "TextSettingsFixture.h"
#include "base/BigEndian.h"
#include "docwindow/tools/TextCreateToken.h"
#include "picture/model/Shape.h"
#include "picture/model/UndoRedo.h"
#include "scripting/script_stream_support.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "shapes/ShapeCreate.h"
#include "shapes/ShapePack.h"
#include "text/TextHostHooks.h"
#include "text/TextTokens.h"
#include "textui/TextEditTokens.h"
#include "textui/TextParameterToken.h"

namespace {

using picturetest::Bytes;
using picturetest::bytes_of;

// What the clipboard hooks below read and write. It is not cleared between tests, so a test that
// pastes sets it first.
std::string gClipboard;

// Runs one token writer against a fresh memory stream and copies the bytes out before the stream
// goes away.
Bytes Written(std::function<void(session_channel*)> const& write) {
  auto writer = open_memory_writer(false);
  write(writer.get());
  return bytes_of(*writer);
}

// The length is the big-endian word at bytes 4 to 7. Fewer than 8 bytes cannot hold it and count
// as length 0, so nothing is read past the end.
uint32_t LengthOf(Bytes const& b) { return b.size() < 8 ? 0 : platform::loadBE32(&b[4]); }

// A paste token as bytes, with whatever length and text length it is given.
Bytes PasteToken(uint32_t length, int16_t textLength, std::string const& text) {
  // Token code at 0, length at 4, the selection's start and end at 8 and 10, both left zero, the
  // text length at 12 and the text from 14 on.
  Bytes b(8 + 6, 0);
  platform::storeBE16(&b[0], kTextPasteToken);
  platform::storeBE32(&b[4], length);
  platform::storeBE16(&b[12], uint16_t(textLength));
  b.insert(b.end(), text.begin(), text.end());
  // The byte count is made to agree with the length word, cutting the text or filling with zeros,
  // but never below the 8 bytes of the head. With length 20 and "abcd", 14 + 4 = 18 bytes are
  // filled up to 20.
  b.resize(length < 8 ? 8 : length, 0);
  return b;
}

class TextEditTokens : public textuitest::TextSettings {
 protected:
  void SetUp() override {
    TextSettings::SetUp();
    // The text steps and text_create come from two tables. They are joined here because the
    // registry is set up with a single call.
    std::vector<script_handler> handlers(text_script_handlers().begin(), text_script_handlers().end());
    for (script_handler h : text_create_script_handlers()) handlers.push_back(h);
    ASSERT_TRUE(initialize_scripts(handlers));
    reset_script_parse_error();
    text_host_hooks().write_clipboard_text = [](char const* s) {
      gClipboard = s;
      return true;
    };
    text_host_hooks().read_clipboard_text = [] { return gClipboard; };
  }
  void TearDown() override {
    term_scriptin_stream();
    terminate_scripts();
    TextSettings::TearDown();
  }
  // Parses a printed text (its first line at the cursor, the rest as continuation lines).
  bool Parse(std::string const& printed, session_channel* to) {
    const std::size_t eol = printed.find('\n');
    // A text without a newline has no continuation lines. The stream then gets an empty string, so
    // lines left from an earlier parse cannot be read by mistake.
    lines_.str(eol == std::string::npos ? "" : printed.substr(eol + 1));
    lines_.clear();
    init_scriptin_stream(lines_);
    return picturetest::parse_script_line(to, printed.substr(0, eol));
  }
  // Every printed line read back into one stream.
  Bytes ParsedLines(std::string const& printed) {
    auto writer = open_memory_writer(false);
    std::istringstream in(printed);
    // Each line is parsed on its own with nothing after it, so this suits steps that print on one
    // line. A type_text_character step, with its hex lines, has to go through Parse as a whole.
    for (std::string line; std::getline(in, line);) EXPECT_TRUE(Parse(line, writer.get())) << line;
    return bytes_of(*writer);
  }

  std::istringstream lines_;
  // Built with the fixture, before SetUp replaces the clipboard hooks, so it holds the earlier
  // hooks and puts them back when the fixture is destroyed.
  ScopedRestore<TextHostHooks> restoreHooks_{text_host_hooks()};
};

TEST_F(TextEditTokens, EveryTokenPrintsAndReadsBackTheSameBytes) {
  // Coordinates are 16.16 fixed point: 30.5 * 65536 = 1998848, which prints as 30.5.
  const int32_t point[2] = {20 << 16, int32_t(30.5 * 65536)};
  struct Case {
    std::function<void(session_channel*)> write;
    // Both the number of bytes written and the length word have to equal this. A paste fills up to
    // a multiple of four: 14 + 4 = 18 and 14 + 5 = 19 both become 20, and an empty text gives 16.
    // The backspace token stays at 10.
    uint32_t length;
    std::string printed;
  } const cases[] = {
      {[](session_channel* c) { put_text_char_token(c, 5, 2, 'A'); }, 16, "text_char start 5 end 2 ch 65\n"},
      {[](session_channel* c) { put_text_char_token(c, 0, 0, 0x8140); }, 16,
       "text_char start 0 end 0 ch 33088\n"},
      {[](session_channel* c) { put_text_range_token(c, kTextDeleteToken, 3, 3); }, 12,
       "text_delete start 3 end 3\n"},
      {[](session_channel* c) { put_text_range_token(c, kTextCutToken, 1, 4); }, 12,
       "text_cut start 1 end 4\n"},
      {[](session_channel* c) { put_text_range_token(c, kTextClearToken, 0, 8); }, 12,
       "text_clear start 0 end 8\n"},
      {[](session_channel* c) { put_text_paste_token(c, 1, 2, "abcd"); }, 20,
       "text_paste start 1 end 2 text \"abcd\"\n"},
      {[](session_channel* c) { put_text_paste_token(c, 0, 0, "abcde"); }, 20,
       "text_paste start 0 end 0 text \"abcde\"\n"},
      {[](session_channel* c) { put_text_paste_token(c, 4, 4, ""); }, 16,
       "text_paste start 4 end 4 text \"\"\n"},
      {[&point](session_channel* c) { put_text_create_token(c, point); }, 16, "text_create x 20.0 y 30.5\n"},
      {[](session_channel* c) { put_text_backspace_token(c, 1); }, 10, "delete_text_character n_shapes 1\n"},
      {[](session_channel* c) { put_bare_text_token(c, kTextToLayersToken); }, 8, "text_to_layers\n"},
      {[](session_channel* c) { put_bare_text_token(c, kTextToShapesToken); }, 8, "text_to_shapes\n"},
      {[](session_channel* c) {
         // A byte below 10 hex and bytes above 7F: a dropped leading zero or a sign-extended byte
         // would show in the printed digits.
         const unsigned char shapes[] = {0x00, 0x01, 0xAB, 0xFF};
         put_type_character_token(c, shapes, 4);
       },
       16, "type_text_character size 4\n  hex_data  0001ABFF\n"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.printed);
    const Bytes token = Written(c.write);
    EXPECT_EQ(token.size(), c.length);
    EXPECT_EQ(LengthOf(token), c.length);
    EXPECT_EQ(picturetest::print_stream(token), c.printed);
    auto writer = open_memory_writer(false);
    ASSERT_TRUE(Parse(c.printed, writer.get()));
    EXPECT_EQ(bytes_of(*writer), token);
  }
}

TEST_F(TextEditTokens, ALargeTypedShapesTokenPrintsInLinesOf64Bytes) {
  std::vector<unsigned char> shapes(100000);
  // Seven is odd, so the pattern runs through all 256 byte values before it repeats, and
  // neighbouring lines of 64 bytes differ. Swapped or repeated lines would break the round trip.
  for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i] = static_cast<unsigned char>(i * 7);
  const Bytes token =
      Written([&](session_channel* c) { put_type_character_token(c, shapes.data(), 100000); });
  ASSERT_EQ(LengthOf(token), 12u + 100000);
  EXPECT_TRUE(std::equal(shapes.begin(), shapes.end(), token.begin() + 12));
  const std::string printed = picturetest::print_stream(token);
  std::istringstream in(printed);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // The count is rounded up: 100000 / 64 is 1562.5, so 1563 hex lines follow the head line. The
  // last one holds the remaining 32 bytes as 64 digits.
  ASSERT_EQ(lines.size(), 1u + (100000 + 63) / 64);
  EXPECT_EQ(lines[0], "type_text_character size 100000");
  EXPECT_EQ(lines[1].size(), std::string("  hex_data  ").size() + 128);
  EXPECT_EQ(lines.back().size(), std::string("  hex_data  ").size() + 2 * (100000 % 64));
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(Parse(printed, writer.get()));
  EXPECT_EQ(bytes_of(*writer), token);
}

TEST_F(TextEditTokens, NumbersOutsideTheirRangesAreHeldToThem) {
  struct Case {
    std::string line;
    std::string printed;
  } const cases[] = {
      {"text_create x 20000 y -5", "text_create x 16382.0 y  0.0\n"},
      {"text_char start 2000 end -3 ch 70000", "text_char start 1024 end 0 ch 65535\n"},
      {"text_delete start 1025 end 7", "text_delete start 1024 end 7\n"},
      {"delete_text_character n_shapes 7", "delete_text_character n_shapes 1\n"},
  };
  for (Case const& c : cases) {
    auto writer = open_memory_writer(false);
    // A number out of range does not fail the line; it is moved to the nearest bound. Text
    // positions stay within 0 and 1024, and 70000 as a character becomes 65535, where wrapping at
    // 16 bits would have given 4464.
    ASSERT_TRUE(Parse(c.line, writer.get())) << c.line;
    EXPECT_EQ(picturetest::print_stream(bytes_of(*writer)), c.printed);
  }
}

TEST_F(TextEditTokens, LinesThatCannotBeReadWriteNothing) {
  // Each line breaks the form in one way: a value missing, values out of order, a quote missing or
  // not closed, extra words, a digit that is not hex, or fewer bytes than announced, as with size
  // 4 followed by the two bytes 0001.
  const char* const lines[] = {
      "text_char start 1 end",
      "text_char start 1 end 2",
      "text_char start x end 2 ch 65",
      "text_delete start 1 end 2 more",
      "text_cut end 2 start 1",
      "text_clear start 1",
      "text_paste start 0 end 0 text abc",
      "text_paste start 0 end 0 text \"abc",
      "text_paste start 0 end 0",
      "text_create x 10",
      "text_create y 10 x 10",
      "delete_text_character",
      "text_to_layers now",
      "text_to_shapes 1",
      "type_text_character size",
      "type_text_character size 2\n  hex_data  0G",
      "type_text_character size 4\n  hex_data  0001",
  };
  for (const char* line : lines) {
    auto writer = open_memory_writer(false);
    // Clears the error left by the refused line before, so each line is judged from the same
    // starting state.
    reset_script_parse_error();
    EXPECT_FALSE(Parse(line, writer.get())) << line;
    EXPECT_TRUE(bytes_of(*writer).empty()) << line;
  }
  // A text longer than a paste carries is refused, not cut.
  auto writer = open_memory_writer(false);
  // Numbers are moved into range, but text is not: 1100 characters are over the limit of 1024, and
  // cutting them would quietly change what the step pastes.
  EXPECT_FALSE(Parse("text_paste start 0 end 0 text \"" + std::string(1100, 'a') + "\"", writer.get()));
  EXPECT_TRUE(bytes_of(*writer).empty());
}

TEST_F(TextEditTokens, APasteWhoseLengthDoesNotFitItsTokenPlaysNothing) {
  struct Case {
    // The length word agrees with the bytes present in all of these, so the text length has to
    // give the damage away. For example, 10 characters would end at 14 + 10 = 24 in a token of 20,
    // and 4 characters need 20 bytes, not 22. A token of 12 bytes ends before the text length at
    // offset 12.
    const char* name;
    Bytes token;
  } const cases[] = {
      {"a length above 1024", PasteToken(14 + 1026, 1025, std::string(1025, 'a'))},
      {"a length past the token", PasteToken(20, 10, "abcd")},
      {"a length short of the token", PasteToken(22, 4, "abcd")},
      {"a negative length", PasteToken(20, -4, "abcd")},
      {"no room for the length", PasteToken(12, 0, "")},
      {"a token longer than any paste", PasteToken(14 + 2000, 1024, std::string(1024, 'a'))},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    const int frames = Frames();
    EXPECT_FALSE(picturetest::run_stream(c.token, kHandlerPlayBack));
    EXPECT_STREQ(X().text, "Settings");
    EXPECT_EQ(Frames(), frames);
    // The printer refuses the same tokens: its line starts with "(failed)" in place of a
    // text_paste step.
    EXPECT_EQ(picturetest::print_stream(c.token).rfind("(failed)", 0), 0u);
  }
  // The same token with a length that fits plays, at the selection it carries.
  ASSERT_TRUE(picturetest::run_stream(PasteToken(20, 4, "abcd"), kHandlerPlayBack));
  // PasteToken leaves start and end at zero, so the text goes in front of the old one and replaces
  // nothing.
  EXPECT_STREQ(X().text, "abcdSettings");
}

TEST_F(TextEditTokens, ARecordedSessionPlaysBackToTheSameText) {
  auto recording = open_memory_writer(true);
  X().SetSelection(8, 8);
  X().InsertCharacter('!', true);
  X().InsertCarriageReturn(true);
  X().InsertCharacter('x', true);
  X().SetSelection(3, 3);
  X().DeleteCharacter(true);
  // The start lies after the end here, so the session also covers a selection given backwards.
  X().SetSelection(5, 1);
  X().InsertCharacter('Y', true);
  // Paste gets this text through the hook. The recorded token carries the text itself, so playback
  // does not depend on what the clipboard holds by then.
  gClipboard = "ab c";
  X().SetSelection(0, 1);
  X().Paste();
  X().SetSelection(2, 4);
  X().Cut();
  X().SetSelection(0, 1);
  X().Clear();
  X().SetSelection(1, 1);
  X().DeleteCharacter(true);
  const Bytes session = bytes_of(*recording);
  // The recording has to end before the playback below, because played steps are recorded again.
  // The session's bytes were copied out first.
  recording.reset();
  const std::string edited = X().text;
  ASSERT_NE(edited, "Settings");

  // The tokens name places by number, so they give the same result only on the text the session
  // started from.
  X().ChangeText("Settings");
  ASSERT_TRUE(picturetest::run_stream(session, kHandlerPlayBack));
  EXPECT_EQ(std::string(X().text), edited) << "the steps played back";

  const std::string printed = picturetest::print_stream(session);
  ASSERT_EQ(printed.find("(failed)"), std::string::npos) << printed;
  EXPECT_EQ(ParsedLines(printed), session) << "the text form reads back to the same steps";
}

TEST_F(TextEditTokens, ANewTextNeedsAWindowAndTheTextsStepsNeedACurrentText) {
  const int32_t point[2] = {10 << 16, 10 << 16};
  const int members = countqueue(&undo_.doc->members);
  const Bytes create = Written([&](session_channel* c) { put_text_create_token(c, point); });
  // The document of the fixture has no window. Creating a text fails in that case, unlike the
  // steps below, which count as played when there is no current text to work on.
  EXPECT_FALSE(picturetest::run_stream(create, kHandlerPlayBack)) << "no window to make the text in";
  EXPECT_EQ(countqueue(&undo_.doc->members), members);

  // Without a current text layer the text's steps are passed over.
  undo_.doc->current_layer = nullptr;
  for (Bytes const& token :
       {Written([](session_channel* c) { put_text_paste_token(c, 0, 0, "zz"); }),
        Written([](session_channel* c) { put_text_char_token(c, 0, 0, 'z'); }),
        Written([](session_channel* c) { put_bare_text_token(c, kTextToShapesToken); })}) {
    EXPECT_TRUE(picturetest::run_stream(token, kHandlerPlayBack)) << picturetest::print_stream(token);
    EXPECT_STREQ(X().text, "Settings");
    EXPECT_EQ(countqueue(&undo_.doc->members), members);
  }
}

TEST_F(TextEditTokens, TheConversionsReplaceTheCurrentTextAsOneUndoStep) {
  for (std::uint16_t token : {kTextToShapesToken, kTextToLayersToken}) {
    SCOPED_TRACE(token);
    // The round before replaced the text and then undid it, so the current layer is set again
    // rather than taken for granted.
    undo_.doc->current_layer = text_;
    const int frames = Frames();
    auto recording = open_memory_writer(true);
    const Bytes step = Written([token](session_channel* c) { put_bare_text_token(c, token); });
    ASSERT_TRUE(picturetest::run_stream(step, kHandlerPlayBack));
    EXPECT_EQ(picturetest::bytes_of(*recording), step) << "recorded again";
    recording.reset();
    // A null next means that the layer is in no list. The object itself is still alive, because
    // the undo step has to put the same layer back, and the test goes on reading it through text_.
    EXPECT_EQ(text_->next, nullptr) << "the text left the list";
    ASSERT_NE(undo_.doc->current_layer, nullptr);
    EXPECT_FALSE(kind_of(undo_.doc->current_layer).text_item);
    EXPECT_EQ(Frames(), frames + 1);
    undo(false);
    EXPECT_NE(text_->next, nullptr) << "undo brings the text back";
  }
}

TEST_F(TextEditTokens, TheScriptListShowsEachValueAtItsPlace) {
  const int32_t point[2] = {1 << 16, 2 << 16};
  const unsigned char shapes[] = {1, 2};
  struct Case {
    script_handler handler;
    Bytes token;
    // Byte offsets of the values the list shows, in row order: start at 8, end at 10, then the
    // character or the text length at 12 and the pasted text at 14. The create step has two values
    // of four bytes, at 8 and 12. Steps with no values to show are still described, with no rows.
    std::vector<int32_t> offsets;
  } const cases[] = {
      {proc_text_char, Written([](session_channel* c) { put_text_char_token(c, 1, 2, 'a'); }), {8, 10, 12}},
      {proc_text_delete,
       Written([](session_channel* c) { put_text_range_token(c, kTextDeleteToken, 1, 2); }),
       {8, 10}},
      {proc_text_cut,
       Written([](session_channel* c) { put_text_range_token(c, kTextCutToken, 1, 2); }),
       {8, 10}},
      {proc_text_clear,
       Written([](session_channel* c) { put_text_range_token(c, kTextClearToken, 1, 2); }),
       {8, 10}},
      {proc_text_paste,
       Written([](session_channel* c) { put_text_paste_token(c, 1, 2, "abcd"); }),
       {8, 10, 12, 14}},
      {proc_text_create, Written([&point](session_channel* c) { put_text_create_token(c, point); }), {8, 12}},
      {proc_text_backspace, Written([](session_channel* c) { put_text_backspace_token(c, 1); }), {8}},
      {proc_type_character,
       Written([&shapes](session_channel* c) { put_type_character_token(c, shapes, 2); }),
       {}},
      {proc_text_to_layers,
       Written([](session_channel* c) { put_bare_text_token(c, kTextToLayersToken); }),
       {}},
      {proc_text_to_shapes,
       Written([](session_channel* c) { put_bare_text_token(c, kTextToShapesToken); }),
       {}},
  };
  ScriptListRows list;
  for (Case const& c : cases) {
    SCOPED_TRACE(picturetest::print_stream(c.token));
    ASSERT_TRUE(ScriptListRows::describe(c.handler, c.token));
    std::vector<int32_t> offsets;
    for (script_list_element const& row : ScriptListRows::rows()) offsets.push_back(row.offset);
    EXPECT_EQ(offsets, c.offsets);
  }
  EXPECT_FALSE(ScriptListRows::describe(proc_text_paste, PasteToken(12, 0, "")))
      << "too short to hold a length";
}

TEST_F(TextEditTokens, DeletedShapesAreTheLastLayersRemovedInOneUndoStep) {
  // Added after the text, so this layer is the last one and the one the step should remove.
  cruiser* other = picturetest::add(undo_.doc, picturetest::make_layer(0, 0, 4, 4, 0xFF000000u));
  const int layers = countqueue(&undo_.doc->members), frames = Frames();
  auto recording = open_memory_writer(true);
  const Bytes token = Written([](session_channel* c) { put_text_backspace_token(c, 1); });
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(picturetest::bytes_of(*recording), token) << "played and recorded again";
  recording.reset();
  EXPECT_EQ(countqueue(&undo_.doc->members), layers - 1);
  // The list is a ring with members as its head, so the head's prev is the last layer. The cast
  // makes both sides queue pointers.
  EXPECT_EQ(undo_.doc->members.prev, static_cast<queue*>(text_)) << "the last layer went";
  EXPECT_EQ(Frames(), frames + 1);
  undo(false);
  EXPECT_EQ(undo_.doc->members.prev, static_cast<queue*>(other)) << "undo puts it back";
}

TEST_F(TextEditTokens, TypedShapesAreAddedAsTheLastLayerAndRecordedAgain) {
  const Rect r{2, 3, 20, 30};
  shape* made = make_shape(undo_.doc, &r, short(kShapeRectangle), 4, -1);
  ASSERT_NE(made, nullptr);
  std::vector<std::uint8_t> packed;
  ASSERT_TRUE(pack_shapes(made, 1, packed));
  // The packed bytes stand on their own, so the shape can go before they are played. The layers
  // are counted after this, so the count rises only by what the playback adds.
  dispose_cruiser(made);
  const Bytes token = Written(
      [&packed](session_channel* c) { put_type_character_token(c, packed.data(), long(packed.size())); });
  const int layers = countqueue(&undo_.doc->members);
  auto recording = open_memory_writer(true);
  ASSERT_TRUE(picturetest::run_stream(token, kHandlerPlayBack));
  EXPECT_EQ(picturetest::bytes_of(*recording), token);
  recording.reset();
  ASSERT_EQ(countqueue(&undo_.doc->members), layers + 1);
  // The new object is made from the packed bytes and is found through the end of the list, since
  // the one packed above no longer exists.
  cruiser* added = static_cast<cruiser*>(undo_.doc->members.prev);
  EXPECT_TRUE(kind_of(added).shape_item);
  EXPECT_EQ(undo_.doc->current_layer, added) << "the last layer is the current one";

  // A size that does not fit its token adds nothing.
  Bytes damaged = token;
  // Byte 11 is the low byte of the size at 8 to 11. Flipping the bit worth 2 makes the size two
  // more or two less than the bytes that follow, while the token length stays right.
  damaged[11] ^= 2;
  EXPECT_FALSE(picturetest::run_stream(damaged, kHandlerPlayBack));
  EXPECT_EQ(countqueue(&undo_.doc->members), layers + 1);
}

}  // namespace
