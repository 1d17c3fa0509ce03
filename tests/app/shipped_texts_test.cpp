// The texts and templates the program ships: every message the shell can show
// has a plain English text in the string table, and a start-up step that fails
// shows its own numbered message.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/Alerts.h"
#include "app/AppContext.h"
#include "app/DialogServices.h"
#include "app/NumericFields.h"
#include "app/Startup.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/KVStringUTF8.h"
#include "platform/base/ResourceStore.h"

namespace {

using Vonti::Tessary::Framework::SetBundleResourceFolder;
using Vonti::Tessary::Framework::String::Table;

constexpr short kStartupMessages = 9876;

std::string Entry(short list, short index) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  return text.ToUTF8();
}

// The string table as the program reads it from beside itself.
class ShippedTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    SetBundleResourceFolder(JOT_BINARY_DIR "/resources");
    Table::finalize();
  }
  void TearDown() override {
    SetBundleResourceFolder("");
    Table::finalize();
  }
};

TEST_F(ShippedTexts, EveryMessageTheShellShowsHasAText) {
  std::vector<std::pair<short, short>> used = {
      {kMessagesList, kAlertNotANumber},
      {kMessagesList, kAlertOutOfRange},
      {kMessagesList, kAlertBadCharacters},
      {kMessagesList, 251},  // the localized resource file is missing (names it as ^3)
      {kMessagesList, 6},    // the name and prompt of a new library file
      {kMessagesList, 7},
      {kMessagesList, 11},  // out of memory
      {3, 16},              // the paging file's name
      {3, 67},              // the localized resource file's name
      {400, 222},           // the splash screen
      {kPluginMessagesList, 1},
      {kPluginMessagesList, 2},
      {kPluginDetailsList, 3},
      {kScriptErrorsList, 1},
      {kScriptErrorsList, 2},
      {kScriptErrorsList, 3},
  };
  // Every start-up failure has its message, also of the steps still to come
  // (4 is not used).
  for (short code = 1; code <= 12; ++code)
    if (code != 4) used.emplace_back(kStartupMessages, code);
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
  EXPECT_NE(Entry(kMessagesList, 251).find("^3"), std::string::npos);
}

TEST_F(ShippedTexts, TheTemplatesOfAlertsAndProgressAreBuilt) {
  platform::ResourceStore store;
  ASSERT_GT(store.OpenFile(JOT_BINARY_DIR "/resources/Jotterine.rsrc", platform::kResPermRead), 0);
  for (short id : {kGenericAlert, kGenericCancelAlert})
    EXPECT_TRUE(store.Get(platform::MakeResType("ALRT"), id)) << id;
  EXPECT_TRUE(store.Get(platform::MakeResType("DLOG"), DialogProgressUi::kProgressDialog));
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

}  // namespace
