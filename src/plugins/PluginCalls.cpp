/*
 * Runs plug-in code: installs the built-in plug-ins, counts the holds on their modules and
 * delivers selector messages. AI_Integrated_Plugin objects list themselves on construction, and
 * Add sends each one a startup call through a temporary instance. call_AIplugin is the full path:
 * it puts call_AIplugin_basic between load_AIplugin and unload_AIplugin and switches the current
 * resource file. Load and unload send their own messages through the basic call, since the full
 * one would recurse into them. The state of the running call is shared through plugin_calls().
 */
#include "plugins/PluginCalls.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/files/KVResourceFile.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/GroupBounds.h"
#include "picture/model/Picture.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/Suites.h"
#include "selection/masks/MaskList.h"
#include "selection/hooks/SelectionViewHooks.h"
#include "shapes/ShapePluginTouch.h"

long cacheHits = 0;
long cacheMisses = 0;
bool gProgressActive = false;

namespace {

constexpr short kPluginMessages = 400;
constexpr short kPluginFailedText = 110;
constexpr short kPluginAlertKind = 8;
constexpr short kBrushTool = 2;

// Depends on the file-format kinds being consecutive values from kPluginAcquireMenu to
// kPluginAcquire.
bool IsFileFormatKind(uint16_t kind) { return kind >= kPluginAcquireMenu && kind <= kPluginAcquire; }

// Entry `index` of `list` with its first "%s" replaced by `argument`; the text is ours, but it is
// never handed to a printf so that a name with a percent sign stays as it is.
std::string FormatEntry(short list, short index, const std::string& argument) {
  TKVStringUTF8 text;
  GetIndexString(text, list, index);
  std::string format = text.ToUTF8();
  if (auto at = format.find("%s"); at != std::string::npos) format.replace(at, 2, argument);
  return format;
}

}  // namespace

// Encodes the name as UTF-8 up to its first zero: U+00E9 is below 0x800 and becomes C3 A9, from
// 0xC0 | 3 and 0x80 | 0x29.
std::string instance_name_utf8(AI_plugin_instance const& instance) {
  std::string out;
  for (char32_t c : instance.name) {
    if (!c) break;
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

PluginCallState& plugin_calls() {
  static PluginCallState state;
  return state;
}

// Built on first use, so plug-in objects constructed during static initialisation can register
// whatever the order of the source files.
std::vector<AI_Integrated_Plugin*>& AI_Integrated_Plugin::sPlugins() {
  static std::vector<AI_Integrated_Plugin*> list;
  return list;
}

AI_Integrated_Plugin::AI_Integrated_Plugin(AIPluginEntry entry, int rank) : entry_(entry), rank_(rank) {
  sPlugins().push_back(this);
}

AI_Integrated_Plugin::~AI_Integrated_Plugin() {
  auto& list = sPlugins();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void AI_Integrated_Plugin::AddInternalPlugins() {
  // A copy: a plug-in's startup may not change the list, but installing must not depend on it.
  std::vector<AI_Integrated_Plugin*> list = sPlugins();
  // The stable sort keeps plug-ins of equal rank in the order they were constructed.
  std::stable_sort(
      list.begin(), list.end(),
      [](AI_Integrated_Plugin const* a, AI_Integrated_Plugin const* b) { return a->rank() < b->rank(); });
  for (AI_Integrated_Plugin* p : list) p->Add();
}

int32_t AI_Integrated_Plugin::Add() {
  PluginCallState& s = plugin_calls();
  auto owned = std::make_unique<AI_code_module>();
  owned->module_kind = kModuleBuiltIn;
  owned->resource_file = TKVResourceFile::GetCurrentResourceFile();
  owned->entry = entry_;
  // The raw pointer stays good after the move because the vector holds owners, not the modules
  // themselves; it is needed below to find this module again.
  AI_code_module* module = owned.get();
  s.code_modules.push_back(std::move(owned));

  s.added_plugin = false;
  AI_plugin_instance temporary;
  temporary.module = module;
  // Saved so that a startup run inside another call puts the outer module and instance back.
  AI_code_module* const outer = s.gCodeModule;
  AI_plugin_instance* const outer_call = s.gPcp;
  s.gCodeModule = module;
  int32_t const result = call_AIplugin(&temporary, kSelStartup, nullptr);
  s.gCodeModule = outer;
  s.gPcp = outer_call;  // the temporary instance is gone with this call
  if (!s.added_plugin) {
    auto& modules = s.code_modules;
    // The module is found by its address, so the right one is dropped whatever startup did to the
    // list.
    modules.erase(
        std::find_if(modules.begin(), modules.end(), [&](auto const& m) { return m.get() == module; }));
  }
  return result;
}

bool install_plugins() {
  AI_Integrated_Plugin::AddInternalPlugins();
  if (auto splash = plugin_shell_hooks().set_splash_info) splash("", "");
  return true;
}

int32_t load_AIplugin(AI_plugin_instance* instance, bool reload) {
  if (!instance || !instance->module) return kPluginBadParameter;
  AI_code_module& m = *instance->module;
  // A loaded module gets one more count and no message; kSelReload goes out when the count is 0,
  // and not for a startup call.
  if (m.lock_count > 0) {
    ++m.lock_count;
    return kPluginOK;
  }
  if (m.module_kind != kModuleBuiltIn) {
    // Plug-ins in code files of their own are not loaded: no folder is searched for them.
    return kPluginNoCode;
  }
  int32_t result = kPluginOK;
  if (reload) result = call_AIplugin_basic(instance, kSelReload, nullptr);
  // A reload that fails leaves the module unloaded, so the next call tries again.
  if (result == kPluginOK) m.lock_count = 1;
  return result;
}

int32_t unload_AIplugin(AI_plugin_instance* instance) {
  if (!instance || !instance->module) return kPluginBadParameter;
  AI_code_module& m = *instance->module;
  if (m.lock_count <= 0) return kPluginOK;
  // The last release sends kSelUnload, with the count already at 0.
  if (--m.lock_count > 0) return kPluginOK;
  return call_AIplugin_basic(instance, kSelUnload, nullptr);
}

int32_t call_AIplugin(AI_plugin_instance* instance, const char* selector, void* message) {
  PluginCallState& s = plugin_calls();
  s.gPcp = instance;
  TKVResourceFile* const remembered = TKVResourceFile::GetCurrentResourceFile();
  // Startup is the first message a module gets, so no reload precedes it.
  bool const reload = std::strcmp(selector, kSelStartup) != 0;
  if (load_AIplugin(instance, reload) != kPluginOK) return kPluginNoCode;
  if (instance->module->resource_file)
    TKVResourceFile::SetCurrentResourceFile(static_cast<TKVResourceFile*>(instance->module->resource_file));
  // A lock outlives its call through the counts: from 0, load gives 1, kSelLock gives 2 and unload
  // leaves 1, so later calls need no reload. kSelUnlock goes from 1 to 2 and back to 1, and the
  // unload that follows reaches 0 and sends kSelUnload.
  int32_t const result = call_AIplugin_basic(instance, selector, message);
  unload_AIplugin(instance);
  TKVResourceFile::SetCurrentResourceFile(remembered);
  return result;
}

int32_t call_AIplugin_basic(AI_plugin_instance* instance, const char* selector, void* message) {
  PluginCallState& s = plugin_calls();
  if (!instance || !instance->module || !selector) return kPluginBadParameter;
  AI_code_module& m = *instance->module;
  s.gCodePtr = m.entry;
  if (!m.entry) return kPluginNoCode;
  if (std::strcmp(selector, kSelLock) == 0) ++m.lock_count;
  AIPluginMessage own;
  // A caller's message must begin with the AIPluginMessage words, which are overwritten here;
  // without a message a local one serves.
  auto* words = message ? static_cast<AIPluginMessage*>(message) : &own;
  words->plugin = instance->plugin;
  words->globals = m.globals;
  words->basic = m.file_path.empty() ? &s.gBasicSuite : &s.gBasicSuiteCFM;
  bool const file_format = IsFileFormatKind(instance->kind);
  if (file_format) AI_plugin_preprocess(instance);
  int32_t const result = m.entry(selector, words);
  // The plug-in may replace its globals during the call, so the value is stored back for the
  // module's next call, whichever instance that is for.
  m.globals = words->globals;
  if (file_format) AI_plugin_postprocess(instance, result);
  if (std::strcmp(selector, kSelUnlock) == 0) --m.lock_count;
  return result;
}

void AI_plugin_preprocess(AI_plugin_instance*) {
  cacheHits = 0;
  cacheMisses = 0;
  gProgressActive = false;
}

void AI_plugin_postprocess(AI_plugin_instance* instance, int32_t result) {
  PluginShellHooks const& host = plugin_shell_hooks();
  if (gProgressActive && host.close_progress) host.close_progress();
  gProgressActive = false;
  // A cancelled call skips the alert and still refreshes the document below, as a successful one
  // does.
  if (result != kPluginOK && result != kPluginCancelled) {
    // A built-in module has no file to name it: its instance's name stands for it.
    AI_code_module const& m = *instance->module;
    std::string const name = m.display_name.empty() ? instance_name_utf8(*instance) : m.display_name;
    std::string const text = FormatEntry(kPluginMessages, kPluginFailedText, name);
    if (host.plugin_alert) host.plugin_alert(kPluginAlertKind, result, text.c_str());
    return;
  }
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  plugin_touched_art(nullptr, false, false, true, true);
  // The walk ends on reaching the list head inside the document, which is not a layer and must not
  // be treated as one.
  for (auto* item = doc->first_member(); item && item != static_cast<queue*>(&doc->members);
       item = static_cast<cruiser*>(item->next)) {
    if (kind_of(item).group) compute_group_rect(as_group(item));
  }
  inval_back(doc, nullptr, nullptr, false, false);
  if (host.redraw_document) host.redraw_document(doc);
  mask_list_reset();
  flo_reset(true);
  if (instance->kind == kPluginAcquireMenu) view_set_tool(kBrushTool);
}
