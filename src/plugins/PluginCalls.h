// Calling plug-ins: the built-in plug-ins that register themselves before start-up, their code
// modules with lock counts, and the calls by selector with loading, unloading and the work done
// around a file-format run. Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "plugins/PluginRecords.h"

// The selectors the host sends.
inline constexpr char kSelStartup[] = "AI Startup Plug-in";
inline constexpr char kSelReload[] = "AI Reload Plug-in";
inline constexpr char kSelUnload[] = "AI Unload Plug-in";
inline constexpr char kSelLock[] = "AI Lock Plug-in";
inline constexpr char kSelUnlock[] = "AI Unlock Plug-in";
inline constexpr char kSelAbout[] = "AI About Plug-in";
inline constexpr char kSelFileFormatParameters[] = "AI Get File Format Parameters";
inline constexpr char kSelGoFileFormat[] = "AI Go File Format";
inline constexpr char kSelFilterParameters[] = "AI Get Filter Parameters";
inline constexpr char kSelGoFilter[] = "AI Go Filter";
inline constexpr char kSelFloaterMenuHit[] = "Plugin Floater Menu Hit";
inline constexpr char kSelFloaterOptions[] = "Plugin Floater Options";
inline constexpr char kSelFloaterRender[] = "Plugin Floater Render";
inline constexpr char kSelFloaterUpdateRect[] = "Plugin Floater Update Rect";
inline constexpr char kSelFloaterResize[] = "Plugin Floater Resize";
inline constexpr char kSelFloaterUndo[] = "Plugin Floater Undo";
inline constexpr char kSelFloaterRedo[] = "Plugin Floater Redo";
inline constexpr char kSelFloaterUnpack[] = "Plugin Floater Unpack";
inline constexpr char kSelBrushOptions[] = "Plugin Brush Options";
inline constexpr char kSelBrushPack[] = "Plugin Brush Pack";
inline constexpr char kSelBrushUnpack[] = "Plugin Brush Unpack";

// A plug-in linked into the program. Each built-in plug-in is one static object of a class derived
// from this, made before start-up; the list keeps them in the order they were made. The order in
// which objects of different source files are made is not fixed, so each may carry a rank:
// installation goes by rank, and by the order made among equal ranks.
class AI_Integrated_Plugin {
 public:
  explicit AI_Integrated_Plugin(AIPluginEntry entry, int rank = 0);
  virtual ~AI_Integrated_Plugin();
  AI_Integrated_Plugin(AI_Integrated_Plugin const&) = delete;
  AI_Integrated_Plugin& operator=(AI_Integrated_Plugin const&) = delete;

  // Installs every listed plug-in in rank order.
  static void AddInternalPlugins();
  // Installs this plug-in: a module, then its startup call. A plug-in that registers nothing is
  // taken out again. Answers the startup call's result.
  int32_t Add();
  // Every object made and not yet destroyed, in the order they were made. The list is a
  // function-local static, so objects of any source file may join it before main.
  static std::vector<AI_Integrated_Plugin*>& sPlugins();
  int rank() const { return rank_; }

 private:
  AIPluginEntry entry_;
  int rank_;
};

// The host's state of calls and modules.
struct PluginCallState {
  std::vector<std::unique_ptr<AI_code_module>> code_modules;
  AI_code_module* gCodeModule = nullptr;  // the module being installed
  bool added_plugin = false;              // set by every registration
  AIPluginEntry gCodePtr = nullptr;       // the entry of the call in progress
  AI_plugin_instance* gPcp = nullptr;     // the instance of the call in progress
  AIBasicSuite gBasicSuite{};
  AIBasicSuite gBasicSuiteCFM{};
};
PluginCallState& plugin_calls();

// The start-up step: installs the built-in plug-ins and clears the splash line.
bool install_plugins();
// Load, call, unload; 'NAM?' when the code cannot be loaded.
int32_t call_AIplugin(AI_plugin_instance* instance, const char* selector, void* message);
// Raises the module's lock count, loading its code at 0 (with "AI Reload Plug-in" when `reload`).
// A load that fails gives its lock back.
int32_t load_AIplugin(AI_plugin_instance* instance, bool reload);
// Lowers the lock count; at 0 sends "AI Unload Plug-in" and answers its result.
int32_t unload_AIplugin(AI_plugin_instance* instance);
// The call without loading; 'NAM?' when the module has no entry.
int32_t call_AIplugin_basic(AI_plugin_instance* instance, const char* selector, void* message);
// Around every call to an acquire or export instance (kinds 2 to 4).
void AI_plugin_preprocess(AI_plugin_instance* instance);
void AI_plugin_postprocess(AI_plugin_instance* instance, int32_t result);

// The Art suite's cache counters and the plug-in progress flag, cleared before a file-format run.
extern long cacheHits;
extern long cacheMisses;
extern bool gProgressActive;
