// The Correct Colors token: its text form however its lines are cut, print and parse giving the
// same bytes, damaged text and tokens changing nothing, playback as one undo step; and brightness
// and contrast through the curves without a dialog.
#include <gtest/gtest.h>

#include <sstream>

#include "effects/tonal/CorrectionCurves.h"
#include "effects/tonal/CorrectionToken.h"
#include "scripting/text/ScriptLines.h"
#include "tonal_document.h"

namespace effecttest {
namespace {

constexpr char kDigits[] = "0123456789ABCDEF";

// Four tables: red reversed, green halved, blue the identity, alpha a step.
std::vector<uint8_t> Tables() {
  // Four tables of 256 bytes in the order red, green, blue, alpha.
  std::vector<uint8_t> t(1024);
  for (int i = 0; i < 256; ++i) {
    t[size_t(i)] = uint8_t(255 - i);
    t[size_t(256 + i)] = uint8_t(i / 2);
    t[size_t(512 + i)] = uint8_t(i);
    t[size_t(768 + i)] = i < 128 ? 0 : 255;
  }
  return t;
}

// The text form with `per_line` bytes on each hex_data line.
std::string Text(const std::vector<uint8_t>& t, int per_line, const char* sep = "") {
  // Each table starts on a new line, so 100 bytes per line yields 100, 100 and 56. At 32 bytes
  // without a separator a line has 12 characters of prefix, 64 digits and a return, 77 in all,
  // which the offsets in the damage test rely on.
  std::string s;
  for (int block = 0; block < 4; ++block)
    for (int at = 0; at < 256; at += per_line) {
      s += "  hex_data  ";
      for (int i = at; i < std::min(256, at + per_line); ++i) {
        s += kDigits[t[size_t(block * 256 + i)] >> 4];
        s += kDigits[t[size_t(block * 256 + i)] & 0xF];
        s += sep;
      }
      s += "\r";
    }
  return s;
}

Bytes Token(const std::vector<uint8_t>& t) {
  // The last two header bytes, 0x0408, are 1032: these 8 bytes plus 1024 of tables.
  Bytes b = {0, 220, 0, 0, 0, 0, 0x04, 0x08};
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

class CorrectionTokenTest : public TonalDocument {
 protected:
  void SetUp() override {
    TonalDocument::SetUp();
    // Only this handler is registered, so the tests reach no other keyword's parser.
    script_handler const handlers[] = {proc_color_correction};
    Scripts(handlers);
  }
  // The keyword line with the continuation lines behind it, as the importer hands them.
  Bytes ParseText(const std::string& rest, const std::string& first = "correct_colors\r") {
    std::istringstream in(rest);
    // The handler reads the continuation lines from this stream while Parse runs. The stream is
    // local, so it is detached again before the function returns.
    init_scriptin_stream(in);
    Bytes b = Parse(first);
    term_scriptin_stream();
    return b;
  }
};

TEST_F(CorrectionTokenTest, AnyCutOfTheLinesParsesToTheSameToken) {
  const std::vector<uint8_t> t = Tables();
  struct Case {
    const char* name;
    std::string text;
  } const cases[] = {
      {"eight lines of 32", Text(t, 32)},
      {"sixteen lines of 16", Text(t, 16)},
      {"lines of 100, 100 and 56", Text(t, 100)},
      {"blanks between the bytes", Text(t, 16, " ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseText(c.text), Token(t));
  }
}

TEST_F(CorrectionTokenTest, PrintedTextParsesBackToTheSameBytes) {
  const Bytes token = Token(Tables());
  const std::string printed = Print(token);
  // The keyword's line ends in a newline, but the hex_data lines end in a return. These 15
  // characters are cut off before parsing again, because ParseText supplies its own keyword line.
  ASSERT_EQ(printed.substr(0, 15), "correct_colors\n");
  EXPECT_EQ(printed.substr(15, 12 + 64 + 1),
            "  hex_data  FFFEFDFCFBFAF9F8F7F6F5F4F3F2F1F0EFEEEDECEBEAE9E8E7E6E5E4E3E2E1E0\r");
  // 1024 bytes at 32 per line.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\r'), 32);
  const Bytes again = ParseText(printed.substr(15));
  ASSERT_EQ(again.size(), 1032u);
  EXPECT_EQ(again, token);
}

TEST_F(CorrectionTokenTest, DamagedTextIsRefusedAndWritesNothing) {
  const std::vector<uint8_t> t = Tables();
  std::string notHex = Text(t, 32);
  // 8 * 77 skips the first table's lines, 12 the prefix and 2 the first pair, so the G becomes the
  // first digit of the second pair.
  notHex[8 * 77 + 12 + 2] = 'G';  // a pair in the second table
  std::string past = Text(t, 32);
  // The search starts just before the return that ends the eighth line, so the extra pair
  // lengthens the first table's last line.
  past.insert(past.find('\r', 8 * 77 - 2), "AB");  // 258 bytes in the first block
  struct Case {
    const char* name;
    // The text that breaks off keeps 25 whole lines of 77 characters and part of the next, so it
    // ends inside the fourth table.
    std::string first, rest;
    short code;  // 0: any
  } const cases[] = {
      {"a pair that is no byte", "correct_colors\r", notHex, 22},
      {"a line past the table's end", "correct_colors\r", past, 0},
      {"the lines break off", "correct_colors\r", Text(t, 32).substr(0, 2000), 0},
      {"another word", "correct_colors\r", "  hex_date  00\r" + Text(t, 32), 0},
      {"more on the keyword's line", "correct_colors 3\r", Text(t, 32), 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the code left by the previous case, so that err_code below belongs to this one.
    reset_script_parse_error();
    EXPECT_TRUE(ParseText(c.rest, c.first).empty());
    if (c.code) {
      EXPECT_EQ(err_code, c.code);
    }
  }
}

TEST_F(CorrectionTokenTest, IdentityPlaybackLeavesTheImageAndMakesOneUndoStep) {
  Paint();
  const std::vector<uint32_t> before = All();
  std::vector<uint8_t> identity(1024);
  // The low byte runs from 0 to 255 four times, giving each table the identity.
  for (int i = 0; i < 1024; ++i) identity[size_t(i)] = uint8_t(i & 0xFF);
  ASSERT_TRUE(Play(Token(identity)));
  EXPECT_EQ(All(), before);
  // A step is made even though no pixel changes.
  EXPECT_EQ(Frames(), 1);
  ASSERT_EQ(Tokens().size(), 1u);
  EXPECT_EQ(Tokens()[0], Token(identity)) << "recorded again";
  EXPECT_TRUE(unity_transfer);
}

TEST_F(CorrectionTokenTest, PlaybackAppliesTheTablesAndAShortTokenChangesNothing) {
  Paint();
  const std::vector<uint8_t> t = Tables();
  ASSERT_TRUE(Play(Token(t)));
  // The plain Paint stores the pixel's index as its colour. With 60 columns this one is 307, or
  // 0x000133, and the tables turn it into 0xFF0033: red 0 reversed, green 1 halved to 0, blue
  // kept.
  const uint32_t p = 0x00000000u | uint32_t(5 * kWidth + 7);
  const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
  EXPECT_EQ(At(7, 5) & 0xFFFFFF, uint32_t(255 - r) << 16 | (g / 2) << 8 | b);
  EXPECT_EQ(Frames(), 1);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(transfer_table_red[i], i) << "back to unity after the pass";

  const std::vector<uint32_t> after = All();
  Bytes cut = Token(t);
  // Leaves the header, two whole tables and 188 bytes of the third. The identity checked below
  // shows that not even the complete green table was taken over.
  cut.resize(8 + 700);
  EXPECT_FALSE(Play(cut));
  EXPECT_EQ(All(), after);
  EXPECT_EQ(Frames(), 1);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(transfer_table_green[i], i) << "no table half replaced";
}

TEST_F(CorrectionTokenTest, BrightnessAndContrastWithoutDialogRecordNothing) {
  Paint();
  const std::vector<uint32_t> before = All();
  do_brightness_contrast(100, 50);
  EXPECT_EQ(Frames(), 0) << "no undo step";
  EXPECT_TRUE(Tokens().empty());
  // before.back() is the same pixel, the last one in row order. Its index 2399 is 0x95F, so its
  // blue of 0x5F has room to rise.
  EXPECT_GT(At(59, 39) & 0xFF, before.back() & 0xFF) << "brightened";
  // Unlike playback, which returns the tables to unity, this call leaves them in place. Alpha
  // follows the master curve alone, so it shows that curve directly.
  EXPECT_GT(transfer_table_alpha[100], 100) << "the master curve, left composed";
  EXPECT_EQ(correction_curves().curves[0], nullptr) << "the call's records are gone";
}

}  // namespace
}  // namespace effecttest
