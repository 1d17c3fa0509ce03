// A plug-in for the tests, linked like a built-in one: it notes every selector it receives with
// the lock count its module had, keeps a counter behind the globals word, and registers what the
// case asks of it at startup (plug-in layer kinds, filters, an export). Its answers can be set per
// selector. Each case gets a fresh host: before_install_plugins empties every list.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plugins/PluginCalls.h"
#include "plugins/PluginRecords.h"
#include "plugins/PluginRegistry.h"

namespace plugintest {

struct Seen {
  std::string selector;
  int32_t lock_count;
  uintptr_t globals;
};

struct FixtureState {
  std::vector<Seen> seen;
  std::map<std::string, int32_t> answers;  // by selector; 0 otherwise
  std::function<void(void* message)> on_startup;
  std::map<std::string, std::function<int32_t(void* message)>> actions;
};
FixtureState& fixture();

int32_t FixtureEntry(const char* selector, void* message);

// The selectors seen, in order.
std::vector<std::string> selectors();

// Empties the host and the fixture's notes.
void ResetHost();

// Registers a plug-in layer kind named `name` with identifier `id` through the suite.
void RegisterLayerKind(void* message, const std::u32string& name, const std::string& id, long options = 0);

// A length-prefixed copy of `text`.
std::basic_string<unsigned char> Pascal(const std::string& text);

}  // namespace plugintest
