// What plug-ins registered: one instance per registration in the list of its kind, with menu
// items where the kind has a menu; the Effects menu's plug-in sub-menus; running a registered item
// by its menu position.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plugins/PluginRecords.h"

namespace platform {
class Menu;
}

constexpr int kFilterCategories = 20;
constexpr short kFirstPSFilterMenu = 60;
constexpr short kFirstAIFilterMenu = 80;
constexpr short kLastAIFilterMenu = 99;
constexpr short kMethodBrushMenu = 2159;
constexpr short kStrokeBrushMenu = 187;
constexpr short kEffectsFilterItem = 13;  // where the first filter sub-menu hangs in Effects
inline constexpr char kEffectsMenuKey[] = "MenuEffects|Effects";

// Legacy commands that run a plug-in's menu item.
constexpr short kCmdInvokeAcquire = 170;
constexpr short kCmdInvokeAIFilter = 171;
constexpr short kCmdInvokeExport = 174;
constexpr short kCmdInvokeFilter = 175;

using PluginList = std::vector<AI_plugin_instance*>;

struct PluginRegistry {
  std::vector<std::unique_ptr<AI_plugin_instance>> instances;  // every registration, owned
  PluginList plugin_acquires;
  short nacquires = 0;
  PluginList plugin_exports;
  short nexports = 0;
  PluginList plugin_floater_pcps;
  short npfloater_pcps = 0;
  PluginList plugin_brushes;
  PluginList plugin_output_previews;
  short npoutput_previews = 0;
  std::array<PluginList, kFilterCategories> plugin_AIfilters;
  std::array<short, kFilterCategories> nAIfilt_menu{};
  std::array<platform::Menu*, kFilterCategories> AIfilter_menus{};
  short nAIfilters = 0;
  // The default category is menu 80; titled categories take 81 onward.
  short max_AIfilter_menu_id = kFirstAIFilterMenu;
  std::array<PluginList, kFilterCategories> plugin_filters;
  std::array<short, kFilterCategories> nfilt_menu{};
  std::array<platform::Menu*, kFilterCategories> filter_menus{};
  short max_filter_menu_id = kFirstPSFilterMenu;
  uint16_t stroke_brush_menu_count = 10;
  uint16_t method_brush_menu_count = 100;
  platform::Menu* method_brush_menu = nullptr;
  platform::Menu* stroke_brush_menu = nullptr;
  platform::Menu* acquire_menu = nullptr;  // the program has none of these three
  platform::Menu* export_menu = nullptr;
  platform::Menu* floater_menu = nullptr;
  platform::Menu* AIplugin_menuH = nullptr;
  short start_illustrator_menus = 0;
  short aiplugin_filter_menu_start = 0;
  bool sawFirstEffectItem = false;
};
PluginRegistry& plugin_registry();

// Registers one thing; the new instance, or none when nothing was registered. Names are cut to
// 127 characters and identifiers to 31.
AI_plugin_instance* add_AIplugin(short plugin_id, long plugin_type, short kind,
                                 const std::u32string* category, const std::u32string* name,
                                 const unsigned char* identifier, short sub_kind, long file_type,
                                 _t_AIPluginOpaque* plugin, long options, void* icon = nullptr);
void add_plugin_floater(AI_plugin_instance* instance);
// Before the plug-ins install: empty lists, the basic suites, the plug-in menus loaded.
void before_install_plugins();
bool before_install_plugins_step();
// After they installed: the filter sub-menus hung in the Effects menu.
void after_install_plugins();
bool after_install_plugins_step();
// Runs the item-th entry with a menu item of list 0 (acquires), 1 (exports) or 2 (filters of
// `menu`); 1 for any other list, and 'PARM' (cut to 16 bits) past a list's end.
short invoke_plugin(short list, short item, short menu, char** parameters);
// The index-th plug-in layer kind (from 1), or none.
AI_plugin_instance* find_PCP_for_floater(short index);
int32_t invoke_AIplugin_floater(short index);
// There is no current plug-in layer kind.
short get_current_pfloater();
