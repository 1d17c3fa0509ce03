// Colour-management styles: the styles file's reader quirks, the sorted list, and the writer
// that must keep the old file when it cannot finish.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "ScratchRoot.h"
#include "colour/CMStyleList.h"
#include "colour/StyleIniFile.h"
#include "framework/IndexString.h"
#include "platform/menus/Menu.h"

namespace fs = std::filesystem;

namespace {

unsigned char const* TestStrings(short list, short index) {
  // A Pascal string, whose first byte is its length: 0x0F for the 15 characters. The literal is
  // split because the C of Custom is a hex digit and would join the escape.
  static unsigned char const custom[] =
      "\x0F"
      "Custom Settings";
  // Every other string comes back null, so the list gets only the name of its custom style from
  // here.
  return list == 15501 && index == 7 ? custom : nullptr;
}

// One whole style section, with placeholders the cases edit.
std::string Section(int n, std::string const& name, std::string const& arrows = "TFTFTFTFT") {
  std::ostringstream s;
  s << "[Style" << n << "]\nStyleName=" << name << "\nInternalProf=In " << name << "\nInputProf=Scan\n"
    << "MonitorProf=Mon\nCompPrinterProf=Comp\nSepsPrinterProf=Seps\nArrowStates=" << arrows << "\n"
    << "RGBDfltImportProf=a\nRGBConstImportProf=b\nRGBConstExportProf=c\nRGBImportAction=1\n"
    << "RGBExportAction=2\nRGBImportShowWarning=T\nCMYKDfltImportProf=d\nCMYKConstImportProf=e\n"
    << "CMYKConstExportProf=f\nCMYKImportAction=2\nCMYKExportAction=1\nCMYKImportShowWarning=F\n"
    << "RGBRenderIntent=3\nColorEngine=0\n";
  return s.str();
}

// Takes out the first match together with its line end. A text without the line comes back
// unchanged, so a case has to spell the line exactly as Section writes it.
std::string Without(std::string text, std::string const& line) {
  auto at = text.find(line + "\n");
  if (at != std::string::npos) text.erase(at, line.size() + 1);
  return text;
}

// Changes the first match only, which in a file of several sections is the earliest one.
std::string Replace(std::string text, std::string const& from, std::string const& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Binary, so that line ends are compared as they are on disk. A file that can't be opened reads as
// empty.
std::string Slurp(fs::path const& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class StyleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The source is global, so it is set before a list needs the custom style's name and taken
    // away again in TearDown.
    SetIndexStringSource(TestStrings);
    dir_ = ScratchRoot() / ("cm_styles_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    path_ = (dir_ / "KodakOP.ini").string();
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    std::error_code ec;
    // With the error code a failed removal is ignored instead of throwing out of the tear-down.
    fs::remove_all(dir_, ec);
  }
  // The stream is a temporary and closes at the end of the statement, so the text is on disk
  // before the next line reads it.
  void Write(std::string const& text) { std::ofstream(path_, std::ios::binary) << text; }
  std::string Names(CCMStyleList const& list) {
    std::string out;
    // The index runs until the list answers null, so a broken chain shows up as missing names.
    for (int i = 0; StyleInfoRecStruct* s = list.FindRecByIndex(i); ++i)
      out += (i ? "," : "") + std::string(s->StyleName);
    return out;
  }

  fs::path dir_;
  std::string path_;
};

struct ReadCase {
  char const* what;
  std::string file;
  char const* names;    // the styles read, in list order
  char const* current;  // the current style's name
};

TEST_F(StyleListTest, ReadsTheFileWithItsQuirks) {
  // Written out of order, with capitals that would sort before small letters by their codes, so
  // the list's own order has to put alpha first.
  std::string const two = Section(0, "Beta") + Section(1, "alpha");
  // The search for a key doesn't stop at the end of its section, so a missing MonitorProf is found
  // under [Other]. A case that needs a section to be incomplete therefore puts it last. The second
  // "same" then takes the first one's place and is dropped itself, which leaves only the custom
  // style.
  ReadCase const cases[] = {
      {"empty file gives the custom style", "", "Custom Settings", "Custom Settings"},
      {"no section 0", "[Kodak OP]\n" + Section(1, "Lost"), "Custom Settings", "Custom Settings"},
      {"current names a missing style", "[Kodak OP]\nCurrentStyle=Nope\n" + two, "alpha,Beta", "alpha"},
      {"current found ignoring case", "[Kodak OP]\nCurrentStyle=BETA\n" + two, "alpha,Beta", "Beta"},
      {"same name twice, second whole", Section(0, "Same") + Section(1, "SAME"), "SAME", "SAME"},
      {"same name twice, second incomplete",
       Section(0, "Same") + Without(Section(1, "same"), "CMYKExportAction=1"), "Custom Settings",
       "Custom Settings"},
      {"eight arrows drop the style", Section(0, "Eight", "TFTFTFTF") + Section(1, "Kept"), "Kept", "Kept"},
      {"a gap ends the reading", Section(0, "Zero") + Section(2, "Two"), "Zero", "Zero"},
      {"missing key taken from a later section",
       Without(Section(0, "First"), "MonitorProf=Mon") + "[Other]\nMonitorProf=Later\n", "First", "First"},
  };
  for (ReadCase const& c : cases) {
    SCOPED_TRACE(c.what);
    Write(c.file);
    // A new list for each case, since a Restore may keep styles that were there before.
    CCMStyleList list;
    list.Restore(path_);
    EXPECT_EQ(Names(list), c.names);
    ASSERT_NE(list.GetCurrentStyle(), nullptr);
    EXPECT_STREQ(list.GetCurrentStyle()->StyleName, c.current);
  }
}

TEST_F(StyleListTest, FieldsKeepTheirCaseAndKeysMatchIgnoringCase) {
  std::string file = Replace(Section(0, "Mixed"), "[Style0]", "[STYLE0]");
  file = Replace(file, "InputProf=Scan", "inputprof=ScAn Pro");
  // Blanks before the key and a tab before the equals sign don't count, nor does the blank before
  // the number.
  file = Replace(file, "RGBImportAction=1", "  RGBImportAction \t= 7");
  // This number is optional and reads as 0 when absent, whereas a section without CMYKExportAction
  // is dropped as a whole.
  file = Without(file, "RGBRenderIntent=3");
  // The number ends at the first character that doesn't belong to it, so -4x gives -4.
  file = Replace(file, "ColorEngine=0", "ColorEngine=-4x");
  Write(file);
  CCMStyleList list;
  list.Restore(path_);
  StyleInfoRecStruct const* s = list.FindRecByName("mixed");
  ASSERT_NE(s, nullptr);
  EXPECT_STREQ(s->InputProf, "ScAn Pro");
  EXPECT_EQ(s->RGBImportAction, 7);
  EXPECT_EQ(s->RGBRenderIntent, 0);
  EXPECT_EQ(s->ColorEngine, -4);
  EXPECT_TRUE(s->RGBImportShowWarning);
  EXPECT_FALSE(s->CMYKImportShowWarning);
  bool const arrows[9] = {true, false, true, false, true, false, true, false, true};
  EXPECT_EQ(std::memcmp(s->ArrowStates, arrows, sizeof arrows), 0);
}

TEST_F(StyleListTest, NoFileKeepsTheListAndMakesTheTemporaryStyle) {
  CCMStyleList list;
  list.InsertNewRecByName("Mine");
  // An empty answer means there is nothing to complain about, and a file that doesn't exist counts
  // as such.
  EXPECT_EQ(list.Restore(path_), "");
  EXPECT_EQ(Names(list), "Custom Settings,Mine");
  EXPECT_TRUE(list.IsCurrentStyleTemporary());
  StyleInfoRecStruct const* s = list.GetCurrentStyle();
  // The trailing blank is part of each of these default names.
  EXPECT_STREQ(s->InternalProf, "Generic Internal RGB Profile ");
  EXPECT_STREQ(s->InputProf, "Generic Scanner Profile ");
  EXPECT_STREQ(s->MonitorProf, "Generic Monitor Profile ");
  EXPECT_STREQ(s->CompPrinterProf, "Generic CMYK Printer Profile ");
  EXPECT_STREQ(s->SepsPrinterProf, "Generic Separations Profile ");
}

TEST_F(StyleListTest, ListStaysSortedIgnoringCase) {
  CCMStyleList list;
  for (char const* name : {"beta", "Alpha", "gamma"}) list.InsertNewRecByName(name);
  EXPECT_EQ(Names(list), "Alpha,beta,gamma");
  // A name that differs only in case is the same style: its record is reused, takes the new
  // spelling, and the list stays at three.
  EXPECT_EQ(list.InsertNewRecByName("ALPHA"), list.FindRecByIndex(0));
  EXPECT_EQ(Names(list), "ALPHA,beta,gamma");
  // Null is in no list, and the answer is then the number of styles, one past the last index.
  EXPECT_EQ(list.IndexOfRec(nullptr), 3);
  EXPECT_EQ(list.IndexOfRec(list.FindRecByName("GAMMA")), 2);
  EXPECT_EQ(list.InsertNewRecByName(nullptr), nullptr);
  list.SetCurrentStyle(list.FindRecByName("beta"));
  EXPECT_TRUE(list.DeleteRecByName("Beta"));
  // The current style was the deleted record, so the pointer to it has to be cleared with it.
  EXPECT_EQ(list.GetCurrentStyle(), nullptr);
  EXPECT_FALSE(list.DeleteRecByName("beta"));
  // Two styles are left, with indexes 0 and 1.
  EXPECT_FALSE(list.DeleteRecByIndex(2));
  EXPECT_EQ(Names(list), "ALPHA,gamma");

  platform::Menu menu(15500, "Styles");
  menu.appendItem("first");
  // The number is the menu position of the first style. Items count from 1, so the one already
  // there keeps its place.
  list.InitMenu(&menu, 2);
  ASSERT_EQ(menu.itemCount(), 3);
  EXPECT_EQ(menu.item(2)->text, "ALPHA");
  EXPECT_EQ(menu.item(3)->text, "gamma");
}

TEST_F(StyleListTest, WrittenStylesReadBackTheSame) {
  CCMStyleList list;
  StyleInfoRecStruct* a = list.InsertNewRecByName("Print Shop");
  // The first and last arrows are set, so a reader or writer that is off by one at either end
  // loses one of them.
  a->ArrowStates[0] = a->ArrowStates[8] = true;
  std::strcpy(a->RGBConstExportProf, "Export RGB");
  a->RGBExportAction = 1;
  a->CMYKImportAction = 2;
  a->CMYKImportShowWarning = true;
  a->RGBRenderIntent = 4;
  a->ColorEngine = 3;
  StyleInfoRecStruct* b = list.InsertNewRecByName("Screen");
  std::strcpy(b->MonitorProf, "My Display");
  list.SetCurrentStyle(b);
  ASSERT_TRUE(list.update_ini_file(path_));
  std::string const text = Slurp(path_);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // file begins without comparing the rest.
  EXPECT_EQ(
      text.rfind("[Kodak OP]\nwarning=off\ncolor=255 255 255\nopacity=0\nCurrentStyle=Screen\n\n[Style0]\n",
                 0),
      0u);
  // The new text goes to this file first and takes the old one's name when complete, so nothing
  // may be left over.
  EXPECT_FALSE(fs::exists(path_ + ".new"));

  CCMStyleList back;
  EXPECT_EQ(back.Restore(path_), "");
  EXPECT_EQ(Names(back), "Print Shop,Screen");
  EXPECT_STREQ(back.GetCurrentStyle()->StyleName, "Screen");
  for (int i = 0; i < 2; ++i) {
    StyleInfoRecStruct x = *list.FindRecByIndex(i), y = *back.FindRecByIndex(i);
    // The links are addresses within each list and always differ, so they are cleared in the
    // copies.
    x.next = y.next = nullptr;
    // Compares every byte, including those behind the end of each text, so both lists have to fill
    // the unused parts of a record alike.
    EXPECT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "style " << i;
  }
}

TEST_F(StyleListTest, FailedWriteKeepsTheOldFile) {
  CCMStyleList list;
  list.InsertNewRecByName("Old");
  ASSERT_TRUE(list.update_ini_file(path_));
  std::string const before = Slurp(path_);
  list.InsertNewRecByName("New");
  // An empty path is refused, and the list with its new style stays as it is.
  EXPECT_FALSE(list.update_ini_file(""));
  // A folder where the temporary would go makes the write fail whatever the rights.
  fs::create_directory(path_ + ".new");
  EXPECT_FALSE(list.update_ini_file(path_));
  // The old file still holds only "Old", byte for byte: a failed temporary must never reach it.
  EXPECT_EQ(Slurp(path_), before);
}

TEST_F(StyleListTest, DamagedFileSaysWhyAndIsKeptBeforeRewriting) {
  // The broken section comes last, because the search for SepsPrinterProf would otherwise go on
  // into the next section and find it there.
  std::string const damaged = Section(0, "Good") + Without(Section(1, "Broken"), "SepsPrinterProf=Seps");
  Write(damaged);
  CCMStyleList list;
  std::string const why = list.Restore(path_);
  EXPECT_NE(why.find("Broken"), std::string::npos) << why;
  EXPECT_NE(why.find("SepsPrinterProf"), std::string::npos) << why;
  EXPECT_EQ(Names(list), "Good");
  // Rewriting would lose the section that couldn't be read, so the file is first set aside as it
  // was.
  ASSERT_TRUE(list.update_ini_file(path_));
  EXPECT_EQ(Slurp(path_ + ".damaged"), damaged);

  // A path that is no readable file leaves the styles as they were.
  CCMStyleList other;
  other.InsertNewRecByName("Mine");
  // The path is a folder: it exists but gives no lines, so unlike a missing file it is reported.
  EXPECT_NE(other.Restore(dir_.string()), "");
  EXPECT_EQ(Names(other), "Custom Settings,Mine");
}

TEST(StyleIniFile, LinesAndStringHelpers) {
  fs::path const path = ScratchRoot() / ("cm_lines_" + std::to_string(::getpid()));
  // Empty lines with either line end, a line longer than the 400 characters one entry holds, and a
  // last line without an end.
  std::ofstream(path, std::ios::binary) << "\r\n one\r\n\n" << std::string(400, 'x') << "!rest\nlast";
  std::vector<std::string> lines;
  ASSERT_EQ(read_ini_file(path.c_str(), lines), 0);
  fs::remove(path);
  ASSERT_EQ(lines.size(), 4u);
  // The carriage return goes and the leading blank stays.
  EXPECT_EQ(lines[0], " one");
  EXPECT_EQ(lines[1].size(), 400u);
  EXPECT_EQ(lines[2], "rest");  // the character after the cut is lost
  EXPECT_EQ(lines[3], "last");
  EXPECT_EQ(read_ini_file(nullptr, lines), 1);
  // The file was removed above, so this is the answer for a missing one.
  EXPECT_EQ(read_ini_file(path.c_str(), lines), 1);

  // Text behind the closing bracket doesn't keep a header from matching, so [A] trailing is found
  // before [a].
  std::vector<std::string> const ini = {"[A] trailing", "k=1", "[a]", "k=2", "[B]", "K = v"};
  EXPECT_STREQ(find_ini_entry("a", "K", ini), "1");  // the first matching header only
  // The blank before the equals sign is dropped with the key, but the one after it belongs to the
  // value.
  EXPECT_STREQ(find_ini_entry("B", "k", ini), " v");
  EXPECT_EQ(find_ini_entry("C", "k", ini), nullptr);

  EXPECT_EQ(LocalStricmp("abc", "ABC"), 0);
  EXPECT_LT(LocalStricmp("ab", "abc"), 0);
  EXPECT_EQ(find_string_index("b", {"a", "b", "B"}), 1);
  // An empty text is never found, even in a list that holds one.
  EXPECT_EQ(find_string_index("", {""}), -1);
  char c[4];
  unsigned char p[4];
  // Four bytes hold three characters and the terminator. Cutting the text short still counts as
  // success.
  EXPECT_TRUE(LocalStrncpy(c, sizeof c, "abcdef"));
  EXPECT_STREQ(c, "abc");
  EXPECT_FALSE(LocalStrncpy(c, 0, "a"));
  // The length byte takes one of the four, so three characters fit and the length says 3, not 5.
  EXPECT_TRUE(CToPascalStr(p, sizeof p, "hello"));
  EXPECT_EQ(p[0], 3);
  // A size of 3 leaves room for two characters and the terminator, although p holds three.
  EXPECT_TRUE(PascalToCStr(c, 3, p));
  EXPECT_STREQ(c, "he");
  EXPECT_FALSE(CToPascalStr(nullptr, 4, "a"));
}

}  // namespace
