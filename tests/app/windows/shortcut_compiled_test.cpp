// The shortcut description files read through the compiled events the build keeps beside them:
// the manager ends as the text leaves it, and a form that is not the text's is passed over for
// the text itself.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ShortcutTestSupport.h"
#include "TempDataHome.h"
#include "app/core/CommandsShortcuts.h"
#include "framework/BundleResources.h"
#include "kvcore/xml/CompiledXmlEvents.h"

namespace {

namespace fs = std::filesystem;
namespace Framework = Vonti::Tessary::Framework;

// What the manager holds after a read, in words, and what the read said.
std::vector<std::string> Snapshot(std::size_t saidBefore) {
  std::vector<std::string> lines = ManagerSnapshot();
  std::string said = CSCKManager::LastProblem().substr(saidBefore);
  if (!said.empty() && said.front() == '\n') said.erase(0, 1);  // the joint to earlier words
  lines.push_back("said " + said);
  return lines;
}

std::string Compile(const std::string& text) {
  std::string compiled;
  EXPECT_TRUE(kvcore::xml::CompileXmlEvents(text, compiled));
  return compiled;
}

// The form of `other` sealed as the form of `text`: taken for `text`, it hands on `other`'s events.
std::string SealedFor(const std::string& other, const std::string& text) {
  std::string compiled = Compile(other);
  const std::uint64_t size = text.size(), hash = kvcore::xml::CompiledEventsHash(text);
  std::memcpy(compiled.data() + 8, &size, 8);
  std::memcpy(compiled.data() + 16, &hash, 8);
  return compiled;
}

class ShortcutCompiledTest : public ::testing::Test {
 protected:
  void SetUp() override { CSCKManager::ResetInstance(); }
  void TearDown() override { CSCKManager::ResetInstance(); }
  TempDataHome home;  // the alert log of the case's own
};

const char kBars[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<commandBars>\n"
    "<item guidRef=\"MenuFile|Open\"/>\n"  // before any bar: left out, naming its line
    "<commandBarData guid=\"A&amp;B\">\n"
    "  <item indent=\"true\" readonly=\"true\" customizable=\"false\" guidRef=\"MenuFile|New\"/>\n"
    "  <item guidRef=\"MenuFile|Save\"\n        os=\"nosuchos\"/>\n"
    "</commandBarData>\n</commandBars>\n";
const char kKeys[] =
    "<tables><keySequence itemRef=\"MenuFile|New\"><key>n</key></keySequence>\n"
    "<table tableID=\"t\"/><keySequence itemRef=\"MenuFile|New\"><key ctrl=\"true\" cmd=\"true\">&#110;</key>"
    "</keySequence><keySequence itemRef=\"MenuFile|Quit\"><key>VK_F1</key></keySequence></tables>";
// Shorter than kBars, and saying nothing: its events fit within kBars' places.
const char kOther[] =
    "<commandBars><commandBarData guid=\"Other\"><item guidRef=\"MenuFile|Quit\"/></commandBarData>"
    "</commandBars>";

// The shipped files and small ones with references, flags and elements out of place (whose
// words name their lines): the compiled events leave the manager as the text does.
TEST_F(ShortcutCompiledTest, CompiledEventsLeaveTheManagerAsTheTextDoes) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  Files shipped;
  for (const char* name : {"ItemData.xml", "CommandBars.xml", "ShortcutKeyTable.xml"})
    shipped.emplace_back(name, ShippedDescription(name));
  const Files cases[] = {shipped, {{"bars.xml", kBars}, {"keys.xml", kKeys}}};
  for (const Files& files : cases) {
    std::vector<std::string> fromText, fromEvents;
    for (bool compiled : {false, true}) {
      CSCKManager::ResetInstance();
      const std::size_t said = CSCKManager::LastProblem().size();
      for (const auto& [name, text] : files)
        EXPECT_TRUE(compiled ? CSCKManager::ReadSCKTablesCompiled(text, Compile(text), name)
                             : CSCKManager::ReadSCKTables(text, name))
            << name;
      (compiled ? fromEvents : fromText) = Snapshot(said);
    }
    EXPECT_EQ(fromEvents, fromText) << files.front().first;
    EXPECT_GT(fromText.size(), 3u);
  }
}

// A form made from other text, or damaged, reads nothing and says nothing.
TEST_F(ShortcutCompiledTest, AFormThatIsNotTheTextsReadsNothing) {
  const std::string text = kBars, compiled = Compile(text);
  std::string damaged = compiled;
  damaged[damaged.size() / 2] ^= 0x10;
  std::string otherText = text;
  otherText.replace(otherText.find("A&amp;B"), 7, "A&amp;C");
  const std::string forms[] = {Compile(kKeys), Compile(otherText), damaged, compiled.substr(0, 40), ""};
  for (const std::string& form : forms) {
    CSCKManager::ResetInstance();
    const std::size_t said = CSCKManager::LastProblem().size();
    EXPECT_FALSE(CSCKManager::ReadSCKTablesCompiled(text, form, "bars.xml"));
    EXPECT_TRUE(CSCKManager::GetBarList().empty());
    EXPECT_EQ(CSCKManager::LastProblem().size(), said);
  }
}

// Read from the program's resources: the form beside the file while it is the file's, else the
// file itself, whatever stands beside it.
TEST_F(ShortcutCompiledTest, TheResourcesFileIsReadThroughItsFormOnlyWhileItIsTheFiles) {
  const std::string saved = Framework::BundleResourceFolder();
  const std::string folder = home.root() + "/resources";
  const std::string file = folder + "/locale/en/CommandBars.xml";
  const std::string beside = file + kvcore::xml::kCompiledEventsSuffix;
  fs::create_directories(folder + "/locale/en");
  std::ofstream(file, std::ios::binary) << kBars;
  Framework::SetBundleResourceFolder(folder);

  CSCKManager::ResetInstance();
  std::size_t said = CSCKManager::LastProblem().size();
  ASSERT_TRUE(CSCKManager::ReadSCKTables(kBars, "CommandBars.xml"));
  const std::vector<std::string> asText = Snapshot(said);
  CSCKManager::ResetInstance();
  said = CSCKManager::LastProblem().size();
  ASSERT_TRUE(CSCKManager::ReadSCKTables(kOther, "CommandBars.xml"));
  const std::vector<std::string> asOther = Snapshot(said);
  ASSERT_NE(asText, asOther);

  std::string damaged = Compile(kBars);
  damaged[damaged.size() - 3] ^= 0x01;
  const struct {
    const char* what;
    std::string form;  // empty: none; "/": a folder; "|": a FIFO
    bool taken;
  } cases[] = {
      {"its own form", Compile(kBars), false},
      {"another file's form sealed as its own", SealedFor(kOther, kBars), true},
      {"a form of other text", Compile(kKeys), false},
      {"a damaged form", damaged, false},
      {"no form", "", false},
      {"a folder in its place", "/", false},
      {"a FIFO in its place", "|", false},
  };
  for (const auto& c : cases) {
    std::error_code ec;
    fs::remove_all(beside, ec);
    if (c.form == "/") fs::create_directory(beside);
    else if (c.form == "|") ASSERT_EQ(::mkfifo(beside.c_str(), 0600), 0);
    else if (!c.form.empty()) std::ofstream(beside, std::ios::binary) << c.form;
    CSCKManager::ResetInstance();
    said = CSCKManager::LastProblem().size();
    EXPECT_TRUE(CSCKManager::ReadConfigFile("CommandBars.xml")) << c.what;
    EXPECT_EQ(Snapshot(said), c.taken ? asOther : asText) << c.what;
  }
  Framework::SetBundleResourceFolder(saved);
}

}  // namespace
