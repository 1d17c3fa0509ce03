// Installing built-in plug-ins and calling them: one module per plug-in however many things it
// registers, lock counts that load and unload around each call, the globals word kept between
// loads, locks that outlive a call, and a failed load that gives its lock back. Then the suite
// lookup by exact name and highest version.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "plugins/FloaterSuite.h"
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
