// The auto-painting style files: the texts' conversions, the shipped folders read into the lists
// (files passed over, the room of the lists, a missing element, 25 levels), the custom style
// written in its 32 lines and read back, a damaged file, and a write that cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "app/autopaint/AutoPaintingFiles.h"
#include "app/autopaint/AutoPaintingStartup.h"
#include "autopaint/AutoPainting.h"
#include "autopaint/AutoPaintingHooks.h"

namespace {

namespace fs = std::filesystem;
// One in 16.16 fixed point, the form the styles hold fractions in: 0.4 is 26214, from 26214.4.
constexpr std::int32_t kOne = 65536;

// Gives each case an empty folder and a reset AutoPainting. The style lists and the custom style
// are process-wide, and a filled list is not read again, so without the reset a case would see the
// styles of the one before it.
class StyleFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs that run at the same time out of each other's folders;
    // what an earlier process with the same id left is removed next.
    dir_ = ScratchRoot() / ("jot-ap-styles-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    autopainting_hooks() = AutoPaintingHooks{};
    AutoPainting::instance().ResetForTests();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    AutoPainting::instance().ResetForTests();
  }
  // Missing parent folders are made too, which lets a case create a folder whose own name ends in
  // .xml. The stream is a temporary, so the text is flushed and the file closed before the path is
  // returned.
  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
    return p;
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

// Puts `params` into the opening tag as attributes and `children` between the tags. Nothing is
// escaped, so a caller writes &amp; where the value is to hold an ampersand.
std::string StyleFile(const std::string& params, const std::string& children) {
  return "<?xml version=\"1.0\"?>\n<any-root>\n<auto-painting-style-name style-name=\"S\"/>\n"
         "<auto-painting-style-parameters " +
         params + ">" + children + "</auto-painting-style-parameters>\n</any-root>\n";
}

// A number is read as a stream reads a float: the same value, or 0 where the stream fails.
TEST(StyleTexts, NumbersReadAsAStreamReadsThem) {
  // The list mixes plain numbers with blanks, trailing text, lone signs, unfinished exponents and
  // values beyond a float's range. "  2.5x" gives 2.5 because reading stops at the x, while "1e50"
  // gives 0 because the stream fails on overflow.
  const char* const texts[] = {"0.4",   "1.0",          "  2.5x",   "",      "abc",       "-1",
                               "+.5",   "-.5",          ".",        "-",     "+",         "+-1",
                               "1e",    "1e+",          "1E-2",     "1e50",  "-1e50",     "1e-50",
                               "1e-40", "3.4028236e38", "e5",       ".e5",   "5.",        "007.50",
                               "1,5",   "0x10",         "inf",      "nan",   "\t\n 3.25", "1.5e3abc",
                               "1.2.3", "99999999999",  "0.000001", "12e-3 "};
  for (const char* text : texts) {
    std::istringstream in(text);
    float streamed = 0;
    // A failed extraction can still store a value, the largest float on overflow for instance, so
    // failure is turned into 0 explicitly.
    if (!(in >> streamed)) streamed = 0;
    const float read = app::style_atof(text);
    // Comparing the bytes also catches a difference in the last bit or in the sign of a zero,
    // which a comparison with a tolerance would hide.
    EXPECT_EQ(std::memcmp(&read, &streamed, sizeof read), 0)
        << '"' << text << "\" " << read << " " << streamed;
  }
  EXPECT_EQ(app::style_atof(nullptr), 0.0f);
}

TEST(StyleTexts, ConvertAsTheFilesHoldThem) {
  struct Fixed {
    const char* text;
    std::int32_t value;
  };
  // The product gets one half added and is then cut toward zero, which is not symmetric: -1
  // becomes -65536 + 0.5 = -65535.5 and so -65535, one more than -kOne.
  const Fixed fixed[] = {{"0.4", 26214}, {"1.0", kOne},     {"  2.5x", 163840}, {"", 0},
                         {"abc", 0},     {"-1", -kOne + 1}, {"0.25", kOne / 4}, {"1e1", 10 * kOne}};
  for (const Fixed& f : fixed) EXPECT_EQ(app::style_fixed(f.text), f.value) << '"' << f.text << '"';
  // A degree counts 1143 units, so 180 degrees make 180 x 1143 = 205740.
  EXPECT_EQ(app::style_degrees("180.0"), 205740) << "trunc(11796480 x 1143 / 65536)";
  EXPECT_EQ(app::style_degrees("0"), 0);
  struct Bool {
    const char* text;
    bool value;
  };
  // The match is exact, in case and in length: even a trailing blank makes it false.
  const Bool bools[] = {{"True", true}, {"true", false}, {"TRUE", false}, {"", false}, {"True ", false}};
  for (const Bool& b : bools) EXPECT_EQ(app::StringToBool(b.text), b.value) << '"' << b.text << '"';
  struct Decimal {
    double value;
    const char* text;
  };
  // No needless digits are written, but at least one always follows the point, so 0 becomes "0.0"
  // and 180 becomes "180.0".
  const Decimal decimals[] = {{0.4, "0.4"},     {1.0, "1.0"},   {0.125, "0.125"},
                              {180.0, "180.0"}, {12.5, "12.5"}, {0, "0.0"}};
  for (const Decimal& d : decimals) EXPECT_EQ(app::style_decimal(d.value), d.text) << d.value;
}

// Of the five entries only a.xml and b.xml count. The order of names matters beyond the numbering,
// since b.xml takes over values from a.xml, the file read before it.
TEST_F(StyleFilesTest, AFolderIsReadInNameOrderPassingOverWhatIsNoStyleFile) {
  Write("a.xml",
        StyleFile("smart-blur=\"0.5\" edge-effect=\"3\" color-scheme=\"2\" paper=\"-1\" "
                  "brush-category=\"oils\" brush-variant=\"round &amp; flat\" custom-stroke-mode=\"3\"",
                  "<smart-strokes-settings smart-stroke-style=\"2\" smart-stroke-detail=\"0.4\"/>"
                  "<random-strokes-settings shape=\"4\" randomness=\"0.5\" random-pressure=\"True\" "
                  "pressure=\"0.25\" random-length=\"true\" length=\"2\" random-rotation=\"True\" "
                  "rotation=\"180\" brush-size=\"0.75\" number-of-strokes=\"1.5\"/>"));
  // No random-strokes element: the values of the file before it.
  Write("b.xml", StyleFile("custom-stroke-mode=\"2\"", "<smart-strokes-settings smart-stroke-style=\"1\"/>"));
  // The content is a valid style, so only the file's extension can keep it out.
  Write("c.txt", StyleFile("custom-stroke-mode=\"1\"", ""));
  Write("d.xml", "<not closed");
  // This makes a folder called e.xml; neither it nor the style inside it may be read.
  Write("e.xml/inner.xml", StyleFile("custom-stroke-mode=\"1\"", ""));
  ASSERT_TRUE(app::read_auto_painting_styles_from(dir_.string() + "/"));
  const AutoPaintingStylesList& list = auto_painting_styles();
  ASSERT_EQ(list.count, 2);
  // The lists' entries are numbered from 1.
  const AutoPaintingStyle& a = *list.entry(1);
  EXPECT_EQ(a.smartBlur, kOne / 2);
  EXPECT_EQ(a.edgeEffect, 3);
  EXPECT_EQ(a.colorScheme, 2);
  EXPECT_EQ(a.paper, -1);
  EXPECT_STREQ(a.brushCategory, "oils");
  EXPECT_STREQ(a.brushVariant, "round & flat");
  EXPECT_EQ(a.customStrokeMode, 3);
  EXPECT_EQ(a.smartStrokeStyle, 2);
  EXPECT_EQ(a.smartStrokeDetail, 26214);
  EXPECT_EQ(a.shape, 4);
  EXPECT_TRUE(a.randomPressure);
  EXPECT_FALSE(a.randomLength) << "only \"True\" counts";
  EXPECT_EQ(a.rotation, 205740);
  EXPECT_EQ(a.numberOfStrokes, 3 * kOne / 2);
  const AutoPaintingStyle& b = *list.entry(2);
  EXPECT_EQ(b.customStrokeMode, 2);
  // A missing attribute and a missing element differ: b.xml has the parameters element without
  // smart-blur, which gives 0, but has no random-strokes element at all, so shape and randomness
  // stay at a.xml's 4 and one half.
  EXPECT_EQ(b.smartBlur, 0) << "an absent decimal reads 0";
  EXPECT_EQ(b.brushCategory[0], 0);
  EXPECT_EQ(b.smartStrokeDetail, 0);
  EXPECT_EQ(b.shape, 4) << "the missing element keeps the file before's values";
  EXPECT_EQ(b.randomness, kOne / 2);
  // A second read succeeds without appending, so the count stays 2 instead of growing to 4.
  EXPECT_TRUE(app::read_auto_painting_styles_from(dir_.string() + "/")) << "filled once";
  EXPECT_EQ(list.count, 2);
}

// There are 32 files for 30 places. 00.xml is well formed and therefore takes the first place,
// with the initial style's values because no file came before it. 01.xml to 29.xml fill the rest,
// which puts paper 29 in entry 30, and the last two files find no room.
TEST_F(StyleFilesTest, TheFirstFileWithoutElementsTakesTheBlankStyleAndExtraFilesAreSkipped) {
  Write("00.xml", "<root/>");
  for (int i = 1; i <= 31; ++i) {
    char name[16];
    // The two digits make the order of names the order of numbers; without them 10.xml would come
    // before 2.xml and entry 30 would hold another file.
    std::snprintf(name, sizeof name, "%02d.xml", i);
    Write(name, StyleFile("custom-stroke-mode=\"2\" paper=\"" + std::to_string(i) + "\"", ""));
  }
  ASSERT_TRUE(app::read_auto_painting_styles_from(dir_.string() + "/"));
  const AutoPaintingStylesList& list = auto_painting_styles();
  EXPECT_EQ(list.count, 30);
  EXPECT_EQ(list.entry(1)->shape, autopainting_init_style.shape);
  EXPECT_EQ(list.entry(1)->rotation, autopainting_init_style.rotation);
  EXPECT_EQ(list.entry(30)->paper, 29);
}

// False means that no style was read. A folder that does not exist is answered the same way, not
// with an exception.
TEST_F(StyleFilesTest, AnEmptyOrMissingFolderReadsNothing) {
  EXPECT_FALSE(app::read_auto_painting_styles_from(dir_.string() + "/"));
  EXPECT_FALSE(app::read_smart_strokes_styles_from((dir_ / "missing/").string()));
  EXPECT_EQ(auto_painting_styles().count, 0);
}

TEST_F(StyleFilesTest, SmartStrokeFilesKeepTwentyLevels) {
  // Level i has i + 1 loops, and only the second level names a colour; the others carry an empty
  // one.
  std::string levels;
  for (int i = 0; i < 25; ++i)
    levels += "<smart-stroke-style-parameters loops=\"" + std::to_string(i + 1) +
              "\" brush-size=\"-1\" color=\"" + (i == 1 ? "FF8000" : "") + "\" details-threshold=\"0.5\"/>\n";
  Write("a.xml", "<r><smart-stroke-style-name style-name=\"Fine\"/>" + levels + "</r>");
  Write("b.xml", "<r><smart-stroke-style-parameters loops=\"9\"/></r>");
  ASSERT_TRUE(app::read_smart_strokes_styles_from(dir_.string() + "/"));
  const SmartStrokesStylesList& list = smart_strokes_styles();
  ASSERT_EQ(list.count, 2);
  const SmartStrokesStyle& a = *list.entry(1);
  EXPECT_EQ(a.levelCount, 20);
  // The arrays count from 0, so index 19 is the twentieth and last level kept; levels 21 to 25 are
  // dropped.
  EXPECT_EQ(a.loops[19], 20 * kOne);
  EXPECT_EQ(a.brushSize[0], -kOne + 1) << "rounded by adding one half, then cut";
  // An empty colour attribute selects the clone colour, and a given one is read as hexadecimal
  // digits.
  EXPECT_TRUE(a.useCloneColor[0]);
  EXPECT_FALSE(a.useCloneColor[1]);
  EXPECT_EQ(a.color[1], 0xFF8000u);
  EXPECT_EQ(a.detailsThreshold[3], kOne / 2);
  // The level count starts afresh with each file: one level here, although the file before it
  // filled twenty.
  EXPECT_EQ(list.entry(2)->levelCount, 1);
  EXPECT_EQ(list.entry(2)->loops[0], 9 * kOne);
  // The flag chooses which name element is looked up, true for smart-stroke files and false for
  // auto-painting styles.
  EXPECT_EQ(app::style_file_name((dir_ / "a.xml").string(), true), "Fine");
}

TEST_F(StyleFilesTest, TheCustomStyleIsWrittenInItsLinesAndReadBack) {
  AutoPaintingStyle s = autopainting_init_style;
  s.smartBlur = 26214;
  // This value is written as 180.0 degrees, which reads back as 205740, so one round trip loses
  // 148 units.
  s.rotation = 205888;
  s.paper = -1;
  s.customStrokeMode = 3;
  s.randomPressure = true;
  // The quotes, the ampersand and the angle brackets would break an attribute if written raw, so
  // reading the same text back shows that the writer escapes them.
  std::strcpy(s.brushCategory, "Say \"oil\" & <go>");
  std::strcpy(s.brushVariant, "it's");
  const fs::path path = dir_ / "Custom AP Style.xml";
  ASSERT_TRUE(app::write_custom_style_to(path.string(), s));
  const std::string text = Read(path);
  std::istringstream lines(text);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) ++count;
  EXPECT_EQ(count, 32);
  EXPECT_NE(text.find("\t\t\tsmart-blur=\"0.4\"\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\t\t\tcustom-stroke-mode=\"3\">\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\trotation=\"180.0\"\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\trandom-pressure=\"True\"\n"), std::string::npos);
  EXPECT_NE(text.find("\t\t\tnumber-of-strokes=\"0.4\">\n"), std::string::npos);
  // The closing tag and its line break are 34 characters, so this holds only if nothing follows
  // them.
  EXPECT_EQ(text.rfind("</auto-painting-style-definition>\n"), text.size() - 34);
  // The text is first written under this name, and a successful write must not leave it behind.
  EXPECT_FALSE(fs::exists(path.string() + ".writing"));
  // The path is quoted because the file's name contains spaces.
  const std::string lint = "xmllint --noout '" + path.string() + "' 2>/dev/null";
  // xmllint is optional: without it this check is passed over, and the read below still tests the
  // file.
  if (std::system("xmllint --version >/dev/null 2>&1") == 0) {
    EXPECT_EQ(std::system(lint.c_str()), 0);
  }

  ASSERT_TRUE(app::read_custom_style_from(path.string()));
  // The custom style is read into the style state, not into the list of styles. Its shape of 12
  // was never set in this case; it comes from the initial style copied at the start.
  const AutoPaintingStyle& back = autopainting_style_state().custom_style;
  EXPECT_STREQ(back.brushCategory, s.brushCategory);
  EXPECT_STREQ(back.brushVariant, "it's");
  EXPECT_EQ(back.rotation, 205740) << "the rotation does not survive exactly";
  EXPECT_EQ(back.smartBlur, 26214);
  EXPECT_EQ(back.paper, -1);
  EXPECT_TRUE(back.randomPressure);
  EXPECT_EQ(back.shape, 12);
}

TEST_F(StyleFilesTest, ADamagedCustomFileLeavesTheCustomStyleAsItWas) {
  // 77 is a mark to recognise. The first text breaks off after shape="1", so a reader that stored
  // values as it met them would leave 1 here.
  autopainting_style_state().custom_style.shape = 77;
  for (const char* text : {"<auto-painting-style-definition><auto-painting-style-parameters shape=\"1\"", "",
                           "not xml at all"}) {
    const fs::path path = Write("Custom AP Style.xml", text);
    EXPECT_FALSE(app::read_custom_style_from(path.string())) << text;
    EXPECT_EQ(autopainting_style_state().custom_style.shape, 77) << text;
  }
  EXPECT_FALSE(app::read_custom_style_from((dir_ / "none.xml").string()));
}

TEST_F(StyleFilesTest, AFailedWriteKeepsTheOldFile) {
  const fs::path path = Write("Custom AP Style.xml", "old");
  // The temporary file's place is taken by a folder: the new file cannot be made.
  fs::create_directories(path.string() + ".writing");
  EXPECT_FALSE(app::write_custom_style_to(path.string(), autopainting_init_style));
  // The failure comes before the real file is touched, so its old content survives whole.
  EXPECT_EQ(Read(path), "old");
  // A folder that does not exist.
  EXPECT_FALSE(
      app::write_custom_style_to((dir_ / "no" / "such" / "x.xml").string(), autopainting_init_style));
  EXPECT_FALSE(app::write_custom_style_to("", autopainting_init_style));
}

// With a custom style in use the file is written anew; with none, a file from the last run is
// removed so that the next start does not find it. Having nothing to remove counts as success.
TEST_F(StyleFilesTest, QuitWritesTheCustomStyleFileOnlyWhileOneIsInUse) {
  struct Row {
    const char* what;
    bool custom;
    bool before;  // a file from the last run
    bool result, after;
  };
  const Row rows[] = {{"custom style in use", true, false, true, true},
                      {"custom style in use, old file", true, true, true, true},
                      {"none in use removes the old file", false, true, true, false},
                      {"none in use, no file", false, false, true, false}};
  for (const Row& r : rows) {
    const fs::path path = dir_ / "Custom AP Style.xml";
    fs::remove(path);
    if (r.before) Write("Custom AP Style.xml", "old");
    // Without this the custom style made by one row would still be in use in the next.
    AutoPainting::instance().ResetForTests();
    AutoPainting::AttachStylePopup(1);
    if (r.custom) AutoPainting::instance().CreateCustomAPStyle(false);
    // Stored after the reset and the creation, so that neither can replace it. Finding 5 in the
    // file then proves that the current style was written and the old text is gone.
    autopainting_style_state().custom_style.shape = 5;
    EXPECT_EQ(app::keep_custom_style_file(path.string()), r.result) << r.what;
    EXPECT_EQ(fs::exists(path), r.after) << r.what;
    if (r.after) {
      EXPECT_NE(Read(path).find("shape=\"5\""), std::string::npos) << r.what;
    }
  }
  // The last row left no custom style in use, so one is made again to force the write that has to
  // fail.
  AutoPainting::instance().CreateCustomAPStyle(false);
  EXPECT_FALSE(app::keep_custom_style_file((dir_ / "no" / "x.xml").string())) << "an unwritable path";
}

// The counts are those of the folders in the checkout, so adding or removing a shipped style means
// changing them here.
TEST_F(StyleFilesTest, TheShippedStylesReadAndNameThemselves) {
  const std::string folder = SourceDir() + "/contents/autopaint/";
  ASSERT_TRUE(app::read_auto_painting_styles_from(folder + "styles/"));
  ASSERT_TRUE(app::read_smart_strokes_styles_from(folder + "smart-strokes/"));
  EXPECT_EQ(auto_painting_styles().count, 3);
  EXPECT_EQ(smart_strokes_styles().count, 2);
  for (const auto& file : fs::directory_iterator(folder + "styles"))
    EXPECT_FALSE(app::style_file_name(file.path().string(), false).empty()) << file.path();
  for (int n = 1; n <= auto_painting_styles().count; ++n) {
    const AutoPaintingStyle& s = *auto_painting_styles().entry(n);
    EXPECT_GE(s.customStrokeMode, 1) << n;
    EXPECT_LE(s.customStrokeMode, 3) << n;
    EXPECT_NE(s.brushVariant[0], 0) << "each names one of our variants";
    // smartStrokeStyle is a number in the other list, which is why both folders are read before
    // this check; a style may not point past the last smart-stroke style.
    EXPECT_LE(s.smartStrokeStyle, smart_strokes_styles().count) << n;
  }
  for (int n = 1; n <= smart_strokes_styles().count; ++n)
    EXPECT_GT(smart_strokes_styles().entry(n)->levelCount, 0);
}

}  // namespace
