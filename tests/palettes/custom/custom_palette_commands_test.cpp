// The commands of custom palette buttons: their records in the custom palettes file, read back
// through the registry by class name, damaged records and icon blocks, and icons copied from the
// selector cell of the command's name.
#include <gtest/gtest.h>

#include <sstream>

#include "CustomPaletteTestSupport.h"

namespace {

using namespace Vonti::Tessary::Commands;
using customtest::Icon;
using customtest::TestCommand;
using customtest::TestList;

// The manager picks the class from the record's first line and hands ownership to the caller. Null
// means that the record was not read, which the tests on damaged input rely on.
std::unique_ptr<CCommand> read(const std::string& text) {
  std::istringstream in(text);
  return CCommandMgr::getInstance()->DeserializeCommand(in);
}

// The inverse of read(): the text is exactly what one command puts into the palettes file, without
// the empty line that ends a palette's list.
std::string written(const CCommand& command) {
  std::ostringstream out;
  command.Serialize(out);
  return out.str();
}

TEST(CustomPaletteCommands, AMenuCommandsRecordIsItsLinesEndedByCarriageReturns) {
  CCmdMenuCmd command("Organizer", "Organize", "MenuWindow|Organizer");
  command.column = 3;
  command.row = 2;
  command.width = 1;
  // The grid line is column*row*width, with the column first, so 3*2*1 here is column 3, row 2,
  // one cell wide. The line after it belongs to the command's own class, a function name for a
  // menu command and a library name for TestCommand.
  EXPECT_EQ(
      written(command),
      "Vonti::Tessary::Commands::CCmdMenuCmd\rNo Icon\rOrganizer\rOrganize\r3*2*1\rMenuWindow|Organizer\r");
  EXPECT_EQ(command.GetIcon(), nullptr) << "a menu command has no selector";
}

// The 3 by 7 icon has 21 pixels, so its block is written as lines of 10, 10 and 1, and the reader
// has to join them again before it reaches the name.
TEST(CustomPaletteCommands, RecordsReadBackAsTheyWereWritten) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> icon;
  } const cases[] = {
      {"without an icon", {}},
      {"an icon of one row", Icon(0x00ABCDEFu, 1, 3)},
      {"an icon of more than ten pixels to a line", Icon(0x80000001u, 3, 7)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestCommand command("Papers.pap", "Coarse", "Coarse grain");
    command.SetIcon(c.icon);
    command.column = 4;
    // A negative row shows that the grid numbers are read back with their sign.
    command.row = -1;
    command.width = 2;
    std::unique_ptr<CCommand> back = read(written(command));
    // The cast proves that the registry built the concrete class named in the first line, not just
    // some command.
    auto* same = dynamic_cast<TestCommand*>(back.get());
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->Library(), "Papers.pap");
    EXPECT_EQ(same->GetName(), "Coarse");
    EXPECT_EQ(same->GetToolTip(), "Coarse grain");
    EXPECT_EQ(same->column, 4);
    EXPECT_EQ(same->row, -1);
    EXPECT_EQ(same->width, 2);
    // An empty icon vector has to come back as no icon at all, not as an icon without pixels.
    if (c.icon.empty()) {
      EXPECT_FALSE(same->HasIcon());
    } else {
      ASSERT_NE(same->GetIcon(), nullptr);
      EXPECT_EQ(*same->GetIcon(), c.icon);
    }
  }
  CCmdMenuCmd menu("Save", "Save the picture", "MenuFile|Save");
  auto back = read(written(menu));
  auto* same = dynamic_cast<CCmdMenuCmd*>(back.get());
  ASSERT_NE(same, nullptr);
  EXPECT_EQ(same->GetFunc(), "MenuFile|Save");
  EXPECT_EQ(same->GetName(), "Save");
}

TEST(CustomPaletteCommands, PixelsGoTenToALineInLowerCaseHexadecimal) {
  TestCommand command("L", "N", "T");
  std::vector<std::uint8_t> icon = Icon(0xABu, 1, 11);
  // The value has its top bit set, so a pixel treated as signed would be printed wrongly. It
  // replaces the first pixel, which starts at byte 8, after the four 16-bit numbers of the
  // rectangle.
  const std::uint32_t big = 0xDEADBEEFu;
  std::memcpy(icon.data() + 8, &big, 4);
  command.SetIcon(icon);
  const std::string text = written(command);
  // The size is 8 bytes of rectangle plus 4 for each of the 11 pixels, 52 in all. The first line
  // holds ten pixels and the eleventh stands alone, both without leading zeros, and the name
  // follows directly.
  EXPECT_NE(text.find("Has Icon\r52\r0\r1\r0\r11\rdeadbeef ab ab ab ab ab ab ab ab ab\rab\rN\r"),
            std::string::npos)
      << text;
}

TEST(CustomPaletteCommands, TheClassLineDecidesWhetherARecordIsRead) {
  // These lines form a good record, so in the cases that use them the class line alone decides the
  // outcome.
  const std::string rest = "No Icon\rName\rTip\r0*0*1\rMenuWindow|Organizer\r";
  struct Case {
    const char* what;
    std::string text;
    bool read;
  } const cases[] = {
      {"the class name", "Vonti::Tessary::Commands::CCmdMenuCmd\r" + rest, true},
      {"with the prefix \"class \"", "class Vonti::Tessary::Commands::CCmdMenuCmd\r" + rest, true},
      {"an empty line ends a palette's list", "\r" + rest, false},
      {"an unknown class", "Vonti::Tessary::Commands::CCmdUnknown\r" + rest, false},
      {"a class line longer than 255", std::string(300, 'x') + "\r" + rest, false},
      {"the end of the file", "", false},
      {"a record cut short", "Vonti::Tessary::Commands::CCmdMenuCmd\rNo Icon\rName\r", false},
      {"a grid line of two numbers", "Vonti::Tessary::Commands::CCmdMenuCmd\rNo Icon\rName\rTip\r0*0\rF\r",
       false},
  };
  // The comparison with null is the whole test: a refused record gives no command, rather than one
  // filled in halfway.
  for (const Case& c : cases) EXPECT_EQ(read(c.text) != nullptr, c.read) << c.what;
}

TEST(CustomPaletteCommands, AnIconBlockThatDoesNotAddUpKeepsNoIconAndTheRecordStillReads) {
  // The pixels of a 1 x 2 icon follow each block; the name after them must still be found.
  struct Case {
    // The right size for two pixels is 8 + 2 * 4 = 16. The inverted rectangle also gives 16,
    // because its sides of -1 and -2 multiply to 2, so comparing sizes is not enough to refuse it
    // and the sides must be looked at too.
    const char* what;
    const char* block;
    bool icon;
  } const cases[] = {
      {"a whole block", "Has Icon\r16\r0\r1\r0\r2\rff 10\r", true},
      {"a size that is not the rectangle's", "Has Icon\r20\r0\r1\r0\r2\rff 10\r", false},
      {"a size of 1", "Has Icon\r1\r0\r1\r0\r2\rff 10\r", false},
      {"an empty rectangle", "Has Icon\r8\r0\r0\r0\r2\r", false},
      {"an inverted rectangle", "Has Icon\r16\r1\r0\r2\r0\rff 10\r", false},
      {"any other first line", "Maybe\r", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The name stands right behind the block. If the reader left a pixel line unread or took one
    // line too many, GetName() would not be "After".
    const std::string text = std::string("Tests::TestCommand\r") + c.block + "After\rTip\r1*0*1\rLib\r";
    std::unique_ptr<CCommand> back = read(text);
    auto* command = dynamic_cast<TestCommand*>(back.get());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->HasIcon(), c.icon);
    EXPECT_EQ(command->GetName(), "After");
    EXPECT_EQ(command->Library(), "Lib");
  }
}

TEST(CustomPaletteCommands, TextsAreKeptToTheirFields) {
  // Both texts are longer than their fields, so the constructor has to cut them.
  const std::string longName(80, 'n'), longTip(300, 't');
  TestCommand command("Lib", longName, longTip);
  EXPECT_EQ(command.GetName().size(), kCommandNameMax);
  EXPECT_EQ(command.GetToolTip().size(), kCommandToolTipMax);
  // A name of more than 63 characters read from a file is cut to 63 too.
  auto back = read("Tests::TestCommand\rNo Icon\r" + longName + "\rTip\r0*0*1\rLib\r");
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(static_cast<TestCommand*>(back.get())->GetName(), longName.substr(0, 63));
}

TEST(CustomPaletteCommands, TheIconIsACopyOfTheCellOfTheCommandsName) {
  TestList list(3);
  // The icon is looked up by name in this list when GetIcon() is called, so the list must be set
  // before the first call.
  customtest::g_list = &list;
  TestCommand named("Lib", "k1", "k1"), missing("Lib", "gone", "gone");
  ASSERT_NE(named.GetIcon(), nullptr);
  EXPECT_EQ(*named.GetIcon(), list.GetCell(1)->icon);
  EXPECT_EQ(missing.GetIcon(), nullptr);
  // The list is local to this test, so the global pointer is cleared before it goes. The next line
  // then shows that an icon found earlier does not depend on the list any more.
  customtest::g_list = nullptr;
  EXPECT_NE(named.GetIcon(), nullptr) << "kept once copied";
}

}  // namespace
