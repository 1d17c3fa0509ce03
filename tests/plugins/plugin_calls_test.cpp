// Installing built-in plug-ins and calling them: one module per plug-in however many things it
// registers, lock counts that load and unload around each call, the globals word kept between
// loads, locks that outlive a call, and a failed load that gives its lock back. The work around a
// file-format call: a failure told in one alert naming the plug-in, a progress bar left open
// closed once. Names as UTF-8 at each length's bounds. Then the suite lookup by exact name and
// highest version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "ScopedRestore.h"
#include "framework/IndexString.h"
#include "plugin_fixture.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"

using namespace plugintest;

namespace {

class PluginCalls : public ::testing::Test {
 protected:
  void SetUp() override { ResetHost(); }
  void TearDown() override { ResetHost(); }

  // Installs the fixture as a built-in plug-in; its first instance, or none.
  AI_plugin_instance* Install() {
    AI_Integrated_Plugin plugin(FixtureEntry);
    result = plugin.Add();
    auto const& kinds = plugin_registry().plugin_floater_pcps;
    return kinds.empty() ? nullptr : kinds.back();
  }
  int32_t result = -1;
};

TEST_F(PluginCalls, TheListKeepsObjectsInOrderOfMakingUntilTheyGo) {
  size_t const before = AI_Integrated_Plugin::sPlugins().size();
  {
    AI_Integrated_Plugin a(FixtureEntry), b(FixtureEntry);
    ASSERT_EQ(AI_Integrated_Plugin::sPlugins().size(), before + 2);
    EXPECT_EQ(AI_Integrated_Plugin::sPlugins()[before], &a);
    EXPECT_EQ(AI_Integrated_Plugin::sPlugins()[before + 1], &b);
  }
  EXPECT_EQ(AI_Integrated_Plugin::sPlugins().size(), before);
}

TEST_F(PluginCalls, TwoKindsShareOneModuleAndStartupIsFollowedOnlyByUnload) {
  fixture().on_startup = [](void* m) {
    RegisterLayerKind(m, U"Lens", "lens");
    RegisterLayerKind(m, U"Glow", "glow");
  };
  AI_plugin_instance* first = Install();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(result, 0);
  auto const& kinds = plugin_registry().plugin_floater_pcps;
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0]->module, kinds[1]->module);
  EXPECT_EQ(plugin_calls().code_modules.size(), 1u);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelStartup, kSelUnload}));
  EXPECT_EQ(fixture().seen[0].lock_count, 1) << "the startup call holds a lock without a reload";
  EXPECT_EQ(first->module->lock_count, 0);
}

TEST_F(PluginCalls, APluginThatRegistersNothingIsTakenOutButAFailingOneThatDidStays) {
  struct Case {
    bool registers;
    int32_t startup_result;
    size_t modules;
  };
  for (Case c : {Case{false, 0, 0}, Case{true, kPluginCannot, 1}, Case{false, kPluginCannot, 0}}) {
    ResetHost();
    fixture().answers[kSelStartup] = c.startup_result;
    if (c.registers) fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
    Install();
    EXPECT_EQ(result, c.startup_result);
    EXPECT_EQ(plugin_calls().code_modules.size(), c.modules) << c.registers << " " << c.startup_result;
  }
}

TEST_F(PluginCalls, EachRequestReloadsAndUnloadsAndTheGlobalsWordTravels) {
  fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
  AI_plugin_instance* p = Install();
  ASSERT_NE(p, nullptr);
  fixture().seen.clear();
  EXPECT_EQ(call_AIplugin(p, kSelFloaterOptions, nullptr), 0);
  EXPECT_EQ(call_AIplugin(p, kSelFloaterOptions, nullptr), 0);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelFloaterOptions, kSelUnload, kSelReload,
                                                   kSelFloaterOptions, kSelUnload}));
  // The word the plug-in left at each unload is the one it gets back at the next reload.
  EXPECT_EQ(fixture().seen[0].globals, 1u);
  EXPECT_EQ(fixture().seen[3].globals, 2u);
  EXPECT_EQ(fixture().seen[0].lock_count, 0) << "reloaded while the count is still 0";
  EXPECT_EQ(fixture().seen[1].lock_count, 1);
  EXPECT_EQ(p->module->lock_count, 0);
}

TEST_F(PluginCalls, LockLeavesTheModuleLoadedUntilUnlock) {
  fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
  AI_plugin_instance* p = Install();
  ASSERT_NE(p, nullptr);
  fixture().seen.clear();
  call_AIplugin(p, kSelLock, nullptr);
  EXPECT_EQ(p->module->lock_count, 1);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelLock}));
  call_AIplugin(p, kSelUnlock, nullptr);
  EXPECT_EQ(p->module->lock_count, 0);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelLock, kSelUnlock, kSelUnload}));
  fixture().seen.clear();
  EXPECT_EQ(unload_AIplugin(p), 0) << "nothing is sent at a count of 0";
  EXPECT_TRUE(fixture().seen.empty());
}

TEST_F(PluginCalls, AFailedReloadGivesItsLockBackAndIsTriedAgain) {
  fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
  AI_plugin_instance* p = Install();
  ASSERT_NE(p, nullptr);
  fixture().seen.clear();
  fixture().answers[kSelReload] = kPluginNoMemory;
  EXPECT_EQ(call_AIplugin(p, kSelFloaterOptions, nullptr), kPluginNoCode);
  EXPECT_EQ(p->module->lock_count, 0);
  fixture().answers[kSelReload] = 0;
  EXPECT_EQ(call_AIplugin(p, kSelFloaterOptions, nullptr), 0);
  EXPECT_EQ(selectors(), (std::vector<std::string>{kSelReload, kSelReload, kSelFloaterOptions, kSelUnload}));
}

TEST_F(PluginCalls, BadCallsAnswerTheirCodes) {
  EXPECT_EQ(load_AIplugin(nullptr, true), kPluginBadParameter);
  AI_code_module no_code;
  AI_plugin_instance p;
  p.module = &no_code;
  no_code.entry = nullptr;
  EXPECT_EQ(call_AIplugin_basic(&p, kSelFloaterOptions, nullptr), kPluginNoCode);
  AI_code_module in_a_file;
  in_a_file.module_kind = 0;
  in_a_file.file_path = "/plug-ins/elsewhere";
  in_a_file.entry = FixtureEntry;
  p.module = &in_a_file;
  EXPECT_EQ(call_AIplugin(&p, kSelFloaterOptions, nullptr), kPluginNoCode);
  EXPECT_EQ(in_a_file.lock_count, 0) << "no code file is loaded, and its lock is given back";
  EXPECT_TRUE(fixture().seen.empty());
}

TEST_F(PluginCalls, TheHostFillsTheThreeWordsWhateverTheCallerPutThere) {
  fixture().on_startup = [](void* m) { RegisterLayerKind(m, U"Lens", "lens"); };
  AI_plugin_instance* p = Install();
  ASSERT_NE(p, nullptr);
  p->plugin = reinterpret_cast<_t_AIPluginOpaque*>(0x1234);
  AIPluginMessage message{reinterpret_cast<_t_AIPluginOpaque*>(0x99), 77, nullptr};
  fixture().seen.clear();
  call_AIplugin(p, kSelFloaterOptions, &message);
  EXPECT_EQ(message.plugin, p->plugin);
  EXPECT_EQ(message.basic, &plugin_calls().gBasicSuite);
  EXPECT_EQ(fixture().seen[1].globals + 1, p->module->globals) << "the word as kept, then moved on at unload";
}

// A plug-in's name reaches menus and alerts as UTF-8: each code point at the bounds of one, two,
// three and four bytes, and the name ends at its first zero.
TEST(PluginNames, EncodeAsUtf8AtEachLengthsBounds) {
  struct Case {
    std::u32string name;
    std::string utf8;
  } const cases[] = {
      {U"A\u007F", "A\x7F"},
      {U"\u0080", "\xC2\x80"},
      {U"\u00E9\u07FF", "\xC3\xA9\xDF\xBF"},
      {U"\u0800", "\xE0\xA0\x80"},
      {U"\uFFFD", "\xEF\xBF\xBD"},
      {U"\U00010000", "\xF0\x90\x80\x80"},
      {U"\U0001D11E", "\xF0\x9D\x84\x9E"},
      {U"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {std::u32string(U"ab\0cd", 5), "ab"},
  };
  for (Case const& c : cases) {
    AI_plugin_instance p;
    std::copy(c.name.begin(), c.name.end(), p.name);
    EXPECT_EQ(instance_name_utf8(p), c.utf8) << c.utf8;
  }
}

// Acquire and export instances (kinds 2 to 4) get the host's work around each call; the failure
// alert's text is entry 110 of the plug-in messages with the plug-in's name in it.
class FileFormatCalls : public ::testing::Test {
 protected:
  struct Alert {
    short index;
    int32_t result;
    std::string detail;
  };
  static inline std::vector<Alert> alerts;
  static inline int closed = 0;

  static unsigned char const* Strings(short list, short index) {
    static unsigned char const failed[] = "\x14%s could not finish";
    return list == 400 && index == 110 ? failed : nullptr;
  }

  void SetUp() override {
    ResetHost();
    SetIndexStringSource(Strings);
    alerts.clear();
    closed = 0;
    plugin_shell_hooks().plugin_alert = [](short index, int32_t result, const char* detail) {
      alerts.push_back({index, result, detail});
    };
    plugin_shell_hooks().close_progress = [] { ++closed; };
    module.entry = FixtureEntry;
    instance.module = &module;
    std::u32string const name = U"Caf\u00E9 Export";
    std::copy(name.begin(), name.end(), instance.name);
  }
  void TearDown() override {
    SetIndexStringSource(nullptr);
    gProgressActive = false;
    ResetHost();
  }

  ScopedRestore<PluginShellHooks> hooks{plugin_shell_hooks()};
  AI_code_module module;
  AI_plugin_instance instance;
};

TEST_F(FileFormatCalls, AFailureIsToldOnceNamingThePluginAndACancelOrAnotherKindIsNot) {
  struct Case {
    uint16_t kind;
    int32_t result;
    std::string display_name;
    std::string detail;  // empty: no alert
  } const cases[] = {
      {kPluginExportMenu, kPluginOK, "", ""},
      {kPluginExportMenu, kPluginCancelled, "", ""},
      {kPluginExportMenu, kPluginCannot, "", "Caf\xC3\xA9 Export could not finish"},
      {kPluginAcquire, kPluginNoMemory, "Scanner", "Scanner could not finish"},
      {kPluginExport, kPluginCannot, "", ""},       // an export instance of a layer, not a menu's
      {kPluginFloaterKind, kPluginCannot, "", ""},  // a layer kind's call tells its own failures
  };
  for (Case const& c : cases) {
    alerts.clear();
    instance.kind = c.kind;
    module.display_name = c.display_name;
    fixture().answers[kSelGoFileFormat] = c.result;
    EXPECT_EQ(call_AIplugin(&instance, kSelGoFileFormat, nullptr), c.result);
    if (c.detail.empty()) {
      EXPECT_TRUE(alerts.empty()) << c.kind << " " << c.result;
      continue;
    }
    ASSERT_EQ(alerts.size(), 1u) << c.detail;
    EXPECT_EQ(alerts[0].index, 8);
    EXPECT_EQ(alerts[0].result, c.result);
    EXPECT_EQ(alerts[0].detail, c.detail);
  }
}

// A plug-in that holds a lock stays loaded between calls, so nothing runs after its call that could
// tidy up for it: the bar it left open is closed at the call's end, once, and none is left marked.
TEST_F(FileFormatCalls, AProgressBarLeftOpenIsClosedOnceAtTheCallsEnd) {
  instance.kind = kPluginExportMenu;
  ASSERT_EQ(call_AIplugin(&instance, kSelLock, nullptr), 0);
  fixture().actions[kSelGoFileFormat] = [](void*) {
    gProgressActive = true;  // what the progress suite notes when a plug-in shows its bar
    return kPluginOK;
  };
  EXPECT_EQ(call_AIplugin(&instance, kSelGoFileFormat, nullptr), 0);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(gProgressActive);
  EXPECT_EQ(call_AIplugin(&instance, kSelUnlock, nullptr), 0);
  EXPECT_EQ(closed, 1) << "the unlock has no bar to close";

  fixture().actions.erase(kSelGoFileFormat);
  EXPECT_EQ(call_AIplugin(&instance, kSelGoFileFormat, nullptr), 0);
  EXPECT_EQ(closed, 1) << "a call that opened no bar closes none";
}

// Suites: exact names, highest versions, 0 and negative versions served.
TEST(SuiteLookup, NamesAndVersions) {
  before_install_plugins();
  struct Case {
    const char* name;
    int32_t version;
    int32_t result;
  };
  for (Case c : {Case{"KDW Plugin Floater Suite", 1, 0}, Case{"KDW Plugin Floater Suite", 2, kPluginNoSuite},
                 Case{"KDW Plugin Floater Suite", 0, 0}, Case{"KDW Plugin Floater Suite", -1, 0},
                 Case{"kdw plugin floater suite", 1, kPluginNoSuite},
                 Case{"KDW Plugin Floater Suite ", 1, kPluginNoSuite}, Case{"KDW Plugin", 1, kPluginNoSuite},
                 Case{"AI File Format Suite", 5, kPluginNoSuite}, Case{"AI User Suite", 3, kPluginNoSuite},
                 Case{"No Such Suite", 1, kPluginNoSuite}}) {
    void* suite = reinterpret_cast<void*>(1);
    EXPECT_EQ(plugin_calls().gBasicSuite.AcquireSuite(c.name, c.version, &suite), c.result)
        << c.name << " " << c.version;
    EXPECT_EQ(suite == nullptr, c.result != 0) << c.name;
  }
  EXPECT_EQ(kdwAcquireSuite("KDW Plugin Floater Suite", 1, nullptr), kPluginBadParameter);
}

TEST(SuiteLookup, TheTableServesItsHighestVersions) {
  struct Case {
    std::string_view name;
    int32_t version;
  };
  for (Case c : {Case{"AI File Format Suite", 4}, Case{"AI Mac User Suite", 3}, Case{"AI User Suite", 2},
                 Case{"AI Layer Suite", 4}, Case{"KDW Plugin Floater Suite", 1}}) {
    auto const* row = std::find_if(kSuiteTable, kSuiteTable + kSuiteCount,
                                   [&](SuiteRow const& r) { return r.name == c.name; });
    ASSERT_NE(row, kSuiteTable + kSuiteCount) << c.name;
    EXPECT_EQ(row->version, c.version) << c.name;
  }
  EXPECT_EQ(kSuiteCount, 21u);
}

// A plug-in at startup gets every suite of the table at its highest version, and none above it.
TEST(SuiteLookup, APluginGetsEverySuiteUpToItsHighestVersion) {
  ResetHost();
  static std::vector<std::string> missing;
  missing.clear();
  fixture().on_startup = [](void* m) {
    auto* words = static_cast<AIPluginMessage*>(m);
    for (SuiteRow const& row : std::span(kSuiteTable, kSuiteCount)) {
      std::string const name(row.name);
      void* suite = nullptr;
      if (words->basic->AcquireSuite(name.c_str(), row.version, &suite) != 0 || !suite)
        missing.push_back(name);
      void* above = reinterpret_cast<void*>(1);
      if (words->basic->AcquireSuite(name.c_str(), row.version + 1, &above) != kPluginNoSuite || above)
        missing.push_back(name + " above");
      words->basic->ReleaseSuite(suite);
    }
  };
  {
    AI_Integrated_Plugin plugin(FixtureEntry);
    plugin.Add();
  }
  EXPECT_TRUE(missing.empty()) << missing.front();
  ResetHost();
}

TEST(SuiteLookup, OneRecordForEveryRequestAndTheTwinsAliasIt) {
  void* a = nullptr;
  void* b = nullptr;
  void* twin = nullptr;
  ASSERT_EQ(kdwAcquireSuite("KDW Plugin Floater Suite", 1, &a), 0);
  EXPECT_EQ(kdwReleaseSuite(a), 0);
  ASSERT_EQ(kdwAcquireSuite("KDW Plugin Floater Suite", 1, &b), 0);
  ASSERT_EQ(kdwAcquireSuiteCFM("KDW Plugin Floater Suite", 1, &twin), 0);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a, twin);
  EXPECT_EQ(static_cast<FloaterSuite*>(a)->NewFloater, kdwNewFloater);
  EXPECT_EQ(static_cast<FloaterSuite*>(a)->GetParentCanvas, kdwGetParentCanvas);
}

}  // namespace
