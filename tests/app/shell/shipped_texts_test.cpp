// The texts and templates the program ships: every message the shell can show
// has a plain English text in the string table, and a start-up step that fails
// shows its own numbered message. The numbers come from app/dialogs/StringTableIds.def
// and the generated resource ids.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/Alerts.h"
#include "app/base/AppContext.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/NumericFields.h"
#include "app/Startup.h"
#include "app/dialogs/StringTableIds.h"
#include "app/files/DocumentFormatHooks.h"
#include "app/hooks/WorkspaceHooks.h"
#include "documents/DocumentsHooks.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "base/ResourceStore.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "raster/HostInfo.h"
#include "resources/ResourceIds.h"
#include "scripting/ScriptingHooks.h"
#include "ScopedRestore.h"
#include "TestPaths.h"
#include "workspace/WorkspaceHost.h"

namespace {

using Vonti::Tessary::Framework::SetBundleResourceFolder;
using Vonti::Tessary::Framework::String::Table;

std::string Entry(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// The string table as the program reads it from beside itself.
class ShippedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBundleResourceFolder(BinaryDir() + "/resources");
    Table::finalize();
  }
  void TearDown() override {
    SetBundleResourceFolder("");
    Table::finalize();
  }
};

TEST_F(ShippedTexts, EveryMessageTheShellShowsHasAText) {
  // Every entry the shell names, also the start-up messages of steps still to come.
  std::vector<std::pair<short, short>> used;
  for (const StringTableEntry& entry : stringTableEntries()) used.emplace_back(entry.list, entry.entry);
  // The raster engine's own messages, which the shell shows for it.
  for (short code : {kRipErrTempFileCreate, kRipErrTempFileFull, kRipErrDisk})
    used.emplace_back(kMessagesList, code);
  used.emplace_back(kMessagesList, kAlertOutOfMemory);    // the picture model's out-of-memory message
  used.emplace_back(kMessagesList, kAlertUndoPlaneCopy);  // a document copy for undo failed
  // The script registries' messages, shown for the scripting library.
  for (short code : {kAlertKeywordTableFull, kAlertKeywordRegisteredTwice, kAlertTokenNumberOutOfRange,
                     kAlertTokenTaken, kAlertParameterNumberOutOfRange, kAlertParameterTaken})
    used.emplace_back(kMessagesList, code);
  for (const app::StartupStep& step : app::startupSteps())
    if (step.failureCode != 0) used.emplace_back(kStartupMessages, step.failureCode);

  for (auto [list, index] : used) {
    const std::string text = Entry(list, index);
    SCOPED_TRACE(std::to_string(list) + "_" + std::to_string(index) + ": " + text);
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.front(), '~') << "missing from the string table";
    EXPECT_LE(text.size(), 160u) << "too long for a message box";
    for (const char* placeholder : {"TODO", "FIXME", "XXX", "lorem"})
      EXPECT_EQ(text.find(placeholder), std::string::npos);
  }
  // The one that names a file says where the name goes.
  EXPECT_NE(Entry(kMessagesList, kAlertLocalizedFileMissing).find("^3"), std::string::npos);
}

// Two names for one entry would be two places to change it.
TEST(StringTableIds, EachEntryIsNamedOnce) {
  std::set<std::pair<short, short>> seen;
  for (const StringTableEntry& entry : stringTableEntries())
    EXPECT_TRUE(seen.insert({entry.list, entry.entry}).second)
        << entry.name << " repeats " << entry.list << "_" << entry.entry;
}

TEST_F(ShippedTexts, TheTemplatesOfAlertsAndProgressAreBuilt) {
  platform::ResourceStore store;
  ASSERT_GT(store.OpenFile(BinaryDir() + "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
  // The generated ids name the resources the file holds, by the names they come from.
  struct Case {
    char type[5];
    short id;
    const char* name;
  } cases[] = {{"ALRT", kGenericAlert, "Message"},
               {"ALRT", kGenericCancelAlert, "Message or cancel"},
               {"DLOG", DialogProgressUi::kProgressDialog, "Progress"},
               {"CURS", resources::kCursCrosshair, "Crosshair"},
               {"PNGI", resources::kPngiJotterine, "Jotterine"}};
  for (const Case& c : cases) {
    platform::ResourceHandle res = store.Get(platform::MakeResType(c.type), c.id);
    ASSERT_TRUE(res) << c.type << " " << c.id;
    EXPECT_EQ(res->name(), c.name);
  }
}

struct Recorder : AlertPresenter {
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind kind, short id, const AlertTexts& texts) override {
    shown.push_back({kind, id, texts[0]});
    return 1;
  }
  void beep() override {}
  struct Shown {
    AlertKind kind;
    short id;
    std::string text;
  };
  std::vector<Shown> shown;
};

bool Succeeds(app::AppContext&, std::string&) { return true; }
bool Fails(app::AppContext&, std::string& error) {
  error = "broken on purpose";
  return false;
}

TEST_F(ShippedTexts, AFailingStartUpStepShowsItsNumberedMessage) {
  Recorder alerts;
  SetAlertPresenter(&alerts);
  app::AppContext context;
  struct Case {
    short code;  // 0: the step tells the user itself
    bool alerted;
  } cases[] = {{8, true}, {12, true}, {0, false}};
  for (const Case& c : cases) {
    alerts.shown.clear();
    const app::StartupStep steps[] = {{"first", Succeeds}, {"second", Fails, c.code}, {"never", Succeeds}};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::runSubsystemSteps(steps, context));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot start (second): broken on purpose"), std::string::npos) << said;
    ASSERT_EQ(alerts.shown.size(), c.alerted ? 1u : 0u) << c.code;
    if (!c.alerted) continue;
    EXPECT_EQ(alerts.shown[0].kind, AlertKind::Stop);
    EXPECT_EQ(alerts.shown[0].id, kGenericAlert);
    EXPECT_EQ(alerts.shown[0].text, Entry(kStartupMessages, c.code));
  }
  const app::StartupStep fine[] = {{"first", Succeeds}};
  EXPECT_TRUE(app::runSubsystemSteps(fine, context));
  SetAlertPresenter(nullptr);
}

// The document reader's messages are the program's message boxes: the table's text with the
// alert texts put in and the program's name above it; a question's second button answers 2.
TEST_F(ShippedTexts, TheDocumentReadersMessagesAreMessageBoxes) {
  struct Standard : Recorder {
    short showStandard(const std::string& caption, const std::string& text, const std::string& first,
                       const std::string& second) override {
      standard.push_back(caption + "|" + text + "|" + first + "|" + second);
      return answer;
    }
    std::vector<std::string> standard;
    short answer = 1;
  } alerts;
  struct Restored {
    AlertTexts texts = CurrentParamTexts();
    bool quiet = NoAlerts();
    ~Restored() {
      SetAlertPresenter(nullptr);
      SetNoAlerts(quiet);
      ParamText(texts[0].c_str(), texts[1].c_str(), texts[2].c_str(), texts[3].c_str());
    }
  } restored;
  ScopedRestore<WorkspaceHostHooks> host(workspace_host_hooks());
  ScopedRestore<DocumentsHooks> documents(documents_hooks());
  SetNoAlerts(false);
  SetAlertPresenter(&alerts);
  app::AppContext context;
  std::string error;
  app::install_workspace_host_hooks(context);
  ASSERT_TRUE(app::startDocumentReader(context, error)) << error;

  ParamText(nullptr, "Sketch.rif", nullptr, nullptr);  // ^1
  EXPECT_EQ(show_message_box("Error Messages|File could not be created", kMessageInformation), 1);
  alerts.answer = 2;
  EXPECT_EQ(show_message_box("Error Messages|File could not be created", kMessageQuestion), 2);
  const std::string text =
      "The file \u201cSketch.rif\u201d could not be created. Check that its folder exists and that you may "
      "write in it.";
  EXPECT_EQ(alerts.standard,
            (std::vector<std::string>{"Jotterine|" + text + "|OK|", "Jotterine|" + text + "|OK|Cancel"}));
  EXPECT_TRUE(alerts.shown.empty()) << "a numbered alert instead of the message box";
}

}  // namespace
