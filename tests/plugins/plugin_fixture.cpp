/*
 * Plays the plug-in's side of the conversation and keeps what it saw in one shared state that the
 * tests read and edit. An incoming selector is noted first, then goes to the startup hook if it is
 * the startup call, then to an action set for it, and only without one to a preset answer or 0.
 * ResetHost wipes that state along with the host's lists, so hooks and answers have to be set
 * after it and before the plug-in is added.
 */
#include "plugin_fixture.h"

#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/menus/Menu.h"
#include "plugins/FloaterSuite.h"
#include "plugins/PluginLayers.h"

namespace plugintest {

FixtureState& fixture() {
  static FixtureState state;
  return state;
}

int32_t FixtureEntry(const char* selector, void* message) {
  auto* words = static_cast<AIPluginMessage*>(message);
  PluginCallState& s = plugin_calls();
  // Stays -1 when no instance or module is current, which keeps that case apart from a real count
  // of 0.
  int32_t const locks = s.gPcp && s.gPcp->module ? s.gPcp->module->lock_count : -1;
  fixture().seen.push_back({selector, locks, words->globals});
  std::string const sel(selector);
  if (sel == kSelStartup && fixture().on_startup) fixture().on_startup(message);
  // Comes after the note above, so the entry for this call still shows the old value.
  if (sel == kSelUnload) words->globals += 1;  // the plug-in's state moves on as it goes away
  if (auto a = fixture().actions.find(sel); a != fixture().actions.end()) return a->second(message);
  auto found = fixture().answers.find(sel);
  return found == fixture().answers.end() ? 0 : found->second;
}

std::vector<std::string> selectors() {
  std::vector<std::string> out;
  for (Seen const& s : fixture().seen) out.push_back(s.selector);
  return out;
}

void ResetHost() {
  fixture() = FixtureState{};
  // Category menus this host made in the program's menu list go with it.
  for (short id = kFirstAIFilterMenu + 1; id <= kLastAIFilterMenu; ++id)
    platform::MenuList::instance().remove(id);
  before_install_plugins();
  plugin_calls().added_plugin = false;
  lensCount = 0;
}

std::basic_string<unsigned char> Pascal(const std::string& text) {
  // The prefix is one byte, so it matches the text only up to 255 bytes.
  std::basic_string<unsigned char> out(1, static_cast<unsigned char>(text.size()));
  out.append(text.begin(), text.end());
  return out;
}

void RegisterLayerKind(void* message, const std::u32string& name, const std::string& id, long options) {
  auto* words = static_cast<AIPluginMessage*>(message);
  void* suite = nullptr;
  ASSERT_EQ(words->basic->AcquireSuite("KDW Plugin Floater Suite", 1, &suite), 0);
  auto* floaters = static_cast<FloaterSuite*>(suite);
  AddFloaterData data;
  std::copy_n(name.begin(), std::min(name.size(), kPluginNameChars), data.name);
  auto const pid = Pascal(id);
  std::copy_n(pid.begin(), std::min(pid.size(), sizeof data.identifier), data.identifier);
  EXPECT_EQ(floaters->AddMenuItem(nullptr, &data, options), 0);
  words->basic->ReleaseSuite(suite);
}

}  // namespace plugintest
