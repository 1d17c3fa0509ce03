// The brush system's start-up step: its place and failure message, the brush files' alert with
// its two texts, and the shipped texts of that alert.

#include <gtest/gtest.h>

#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "app/dialogs/Alerts.h"
#include "app/Startup.h"
#include "app/dialogs/StringTableIds.h"
#include "app/brushes/BrushSystemHooks.h"
#include "brushlibrary/BrushLibraryHooks.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/files/CategoryData.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/files/KVFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "TestPaths.h"

namespace app {
namespace {

// Checks the brush system's start-up step and the library's brush-file alert with fixed texts and
// no dialog on screen. TestStrings supplies the texts through SetIndexStringSource, Recorder keeps
// each alert it is handed, and the BrushSystemStep fixture installs both and puts the global hook
// tables back afterwards, so a test may change a hook freely. The alert tests follow one path: a
// hook or the XML reader fails, a text is looked up, and the recorder or the alert log receives
// it. The last test uses no fixture and reads the shipped string table instead.
const unsigned char* TestStrings(short list, short index) {
  static std::map<std::pair<short, short>, std::string> table;
  auto put = [](short l, short i, const std::string& text) {
    // Texts are kept as Pascal strings, a length byte and then the characters: "No variant." is
    // stored as 11 and its eleven characters. One byte holds the length, so a text must stay below
    // 256 characters.
    table[{l, i}] = std::string(1, char(text.size())) + text;
  };
  if (table.empty()) {
    put(kStartupMessages, kStartFailBrushes, "The brushes could not start.");
    put(503, 1, "File %s, line %d, column %d %x %s:");  // a format too hungry for its arguments
    put(503, 2, "No variant.");
    put(504, XML_ERROR_TAG_MISMATCH, "Mismatched tag.");
  }
  auto it = table.find({list, index});
  // The pointer leads into the static map, which is filled once and then left alone, so it stays
  // valid after the call. An unknown entry gives null.
  return it == table.end() ? nullptr : reinterpret_cast<const unsigned char*>(it->second.data());
}

struct Shown {
  short id;
  AlertTexts texts;
};

class Recorder : public AlertPresenter {
 public:
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts& texts) override {
    shown.push_back({id, texts});
    return 1;
  }
  void beep() override {}
  std::vector<Shown> shown;
};

class BrushSystemStep : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both hook tables are copied by value before the test body runs, since the tests overwrite
    // single hooks or the whole table in place.
    saved_host_ = brush_library_hooks();
    saved_objects_ = brush_object_hooks();
    SetIndexStringSource(TestStrings);
    SetAlertPresenter(&recorder_);
  }
  void TearDown() override {
    brush_library_hooks() = saved_host_;
    brush_object_hooks() = saved_objects_;
    // The presenter points to recorder_, which dies with the fixture, so it must be taken out
    // here. Unattended mode is ended here too, because a failed ASSERT leaves the test body early.
    SetIndexStringSource(nullptr);
    SetAlertPresenter(nullptr);
    SetNoAlerts(false);
  }
  TempDataHome home_;
  Recorder recorder_;
  BrushLibraryHooks saved_host_;
  BrushObjectHooks saved_objects_;
};

const StartupStep* BrushSystem() {
  for (const StartupStep& step : startupSteps())
    if (std::string(step.name) == "brush system") return &step;
  return nullptr;
}

TEST_F(BrushSystemStep, ComesAfterThePictureModelWithFailureCode8) {
  std::vector<std::string> order;
  for (const StartupStep& step : startupSteps()) order.emplace_back(step.name);
  // An absent name gives order.size(), the greatest position. As "brush system" is known to be
  // present, a missing earlier step fails the comparison instead of passing unnoticed.
  const auto at = [&](const char* name) {
    return std::find(order.begin(), order.end(), name) - order.begin();
  };
  ASSERT_NE(BrushSystem(), nullptr);
  EXPECT_EQ(BrushSystem()->failureCode, kStartFailBrushes);
  EXPECT_EQ(kStartFailBrushes, 8);
  EXPECT_LT(at("brush engine"), at("brush system"));  // the engine has its records first
  EXPECT_LT(at("picture model"), at("brush system"));
}

TEST_F(BrushSystemStep, AFailingEngineStopsStartUpWithMessage8) {
  brush_object_hooks().init = [] { return false; };  // a part of the engine cannot start
  AppContext context;
  // The braces make a list of one step from its address and a count of 1, so the rest of start-up
  // does not run.
  EXPECT_FALSE(runSubsystemSteps({BrushSystem(), 1}, context));
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].id, kGenericAlert);
  EXPECT_EQ(recorder_.shown[0].texts[0], "The brushes could not start.");
}

TEST_F(BrushSystemStep, InstallsTheLibrarysHost) {
  // Emptied first, so that the hooks found below must come from the install call and not from an
  // earlier one.
  brush_library_hooks() = BrushLibraryHooks{};
  install_brush_library_hooks();
  const BrushLibraryHooks& host = brush_library_hooks();
  EXPECT_NE(host.file_alert, nullptr);
  EXPECT_NE(host.start_engine, nullptr);
  EXPECT_NE(host.start_strokes, nullptr);
  ASSERT_NE(host.substitution, nullptr);
  EXPECT_EQ(host.substitution(), nullptr);  // no tool substitutes a brush yet
}

// Writes the text to a file and parses it, returning the parser's answer. The name shown to the
// user is passed apart from the path, so the alert says Pencils.xml although the file is
// category.xml.
bool ReadCategory(const std::string& path, const std::string& text) {
  // The unnamed stream closes at the end of this statement, so the text is on disk before Open. An
  // existing file is replaced.
  std::ofstream(path, std::ios::binary) << text;
  TKVFile* file = nullptr;
  TKVFile::Create(&file);
  TKVStringUTF8 name;
  name.FromCPtr(path.c_str());
  file->SetWithFullPathName(name, false);
  file->Open();
  unsigned char value[256] = {0};
  const bool ok = open_category_data_from_XML(*file, value, "Pencils.xml");
  file->Close();
  file->Release();
  return ok;
}

// The alert names the file, line and column, then what is wrong; a format asking for more than
// those three gets no more.
TEST_F(BrushSystemStep, TheFileAlertShowsWhereAndWhat) {
  install_brush_library_hooks();
  std::filesystem::create_directories(home_.folder());
  const std::string path = home_.folder() + "/category.xml";
  EXPECT_FALSE(ReadCategory(path, "<?xml version=\"1.0\"?>\n<a>\n  </b>\n"));
  EXPECT_FALSE(ReadCategory(path, "<?xml version=\"1.0\"?>\n<a/>\n"));
  ASSERT_EQ(recorder_.shown.size(), 2u);
  EXPECT_EQ(recorder_.shown[0].id, kAlertBrushFileError);
  // The first three placeholders take file, line and column; %x and %s stay as written. Columns
  // count from 0: after two spaces and "</", the b of the wrong end tag stands at column 4.
  EXPECT_EQ(recorder_.shown[0].texts[0], "File Pencils.xml, line 3, column 4 %x %s:");
  EXPECT_EQ(recorder_.shown[0].texts[1], "Mismatched tag.");
  EXPECT_EQ(recorder_.shown[1].texts[1], "No variant.");

  // Unattended: both texts go to the alert log (a missing value is found at the end of the file).
  SetNoAlerts(true);
  EXPECT_FALSE(ReadCategory(path, "<?xml version=\"1.0\"?>\n<a/>\n"));
  std::ifstream log(home_.folder() + "/alert_log.txt");
  const std::string logged((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  EXPECT_NE(logged.find("File Pencils.xml, line 3, column 0"), std::string::npos) << logged;
  EXPECT_NE(logged.find("No variant."), std::string::npos) << logged;
}

// The shipped string table has the category messages and a text for every parser error code.
TEST(BrushFileTexts, EveryParserErrorHasAShippedText) {
  using Vonti::Tessary::Framework::String::Table;
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  Table::finalize();
  SetIndexStringSource(nullptr);
  auto entry = [](short list, short index) {
    TKVStringUTF8 text;
    GetIndexString(text, list, index);
    return text.ToUTF8();
  };
  std::vector<std::pair<short, short>> used = {{kCategoryMessagesList, kCategoryWhereEntry},
                                               {kCategoryMessagesList, kCategoryNoValueEntry}};
  // Expat has no string for a code past its last one, which ends the loop, so codes added by a
  // newer Expat are checked too. Code 0 means no error and has no text.
  for (int code = 1; XML_ErrorString(XML_Error(code)); ++code)
    used.emplace_back(kXmlParserMessagesList, code);
  for (auto [list, index] : used) {
    const std::string text = entry(list, index);
    // The empty test must come first, because front() may not be called on an empty string.
    EXPECT_FALSE(text.empty() || text.front() == '~') << list << "_" << index;
  }
  EXPECT_NE(entry(kCategoryMessagesList, kCategoryWhereEntry).find("%s"), std::string::npos);
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Table::finalize();
}

}  // namespace
}  // namespace app
