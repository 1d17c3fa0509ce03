// A menu item of the filter-module host (its instance's foreign-host flag set): what running it
// does. The host above this library implements it; the registry only holds and runs it.
#pragma once

#include <cstdint>
#include <string>

class canvas;

class ForeignPlugin {
 public:
  virtual ~ForeignPlugin() = default;
  // A filter on the document; `parameters` null from the menu, else the recorded handle or -1.
  virtual int32_t DoFilter(canvas* doc, char** parameters) = 0;
  virtual int32_t DoAcquire(canvas*& doc) = 0;
  virtual int32_t DoExport(canvas* doc) = 0;
};

struct AI_plugin_instance;

// Registers a filter of the foreign host under its category's filter menu (60 onward, a new one
// titled by the category when none has that title); the registry does not own `plugin`.
AI_plugin_instance* add_foreign_filter(ForeignPlugin* plugin, const std::string& category,
                                       const std::string& name);
// The foreign host's acquire and export modules: listed, without menu items (the program has no
// such menus).
AI_plugin_instance* add_foreign_file_module(ForeignPlugin* plugin, bool acquire, const std::string& name);
