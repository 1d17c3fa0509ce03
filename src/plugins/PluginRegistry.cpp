/*
 * Collects what plug-ins register and runs it again by menu position. before_install_plugins
 * empties the registry, add_AIplugin then makes one owned instance per accepted registration and
 * sorts it by kind into a list and, where one is loaded, a menu, and after_install_plugins hangs
 * the filter sub-menus in Effects. Foreign plug-ins enter through two functions of their own, with
 * filter menus 60 to 79 beside the AI filters' 80 to 99. List and menu order have to agree,
 * because a chosen item is turned back into an instance by its position.
 */
#include "plugins/PluginRegistry.h"

#include <algorithm>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/model/Canvas.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "plugins/ForeignPlugin.h"
#include "plugins/PluginBrushes.h"
#include "plugins/PluginCalls.h"
#include "plugins/PluginShellHooks.h"
#include "plugins/PluginLayers.h"
#include "plugins/PluginResults.h"
#include "plugins/PluginRuns.h"
#include "plugins/Suites.h"

namespace {

constexpr short kBrushMessages = 27;
constexpr short kBrushWithoutKindText = 7;

// Borrows an instance's name field for the conversion, which cuts the text to 127 characters;
// category titles that differ only after that share one category.
std::string Utf8(std::u32string const& text) {
  AI_plugin_instance scratch;
  std::copy_n(text.begin(), std::min(text.size(), kPluginNameChars), scratch.name);
  return instance_name_utf8(scratch);
}

platform::Menu* LoadMenu(short id, bool hierarchical) {
  auto load = plugin_shell_hooks().load_menu;
  return load ? load(id, hierarchical) : nullptr;
}

void RegisterCommand(short command, short menu, short item) {
  if (auto reg = plugin_shell_hooks().register_menu_command) reg(command, menu, item);
}

void ReportError(const char* text) {
  if (auto report = plugin_shell_hooks().error_report) report(text);
}

// With no menu the entry is only listed and counted; has_menu_item stays 0, and invoke_plugin does
// not count such entries.
void AppendFileFormat(AI_plugin_instance* p, PluginList& list, short& count, platform::Menu* menu,
                      short command) {
  ++count;
  list.push_back(p);
  if (!menu) return;
  short const item = menu->appendItem(instance_name_utf8(*p));
  RegisterCommand(command, menu->id(), item);
  p->has_menu_item = 1;
}

// Bit 0 of the options picks the method menu, else bit 1 the stroke menu, so bit 0 wins when both
// are set. The index is handed out even when the menu was not loaded: the first method brushes get
// 100 and 101, the first stroke brushes 10 and 11.
void AddBrush(PluginRegistry& r, AI_plugin_instance* p) {
  std::string const name = instance_name_utf8(*p);
  if (p->options & 1) {
    if (r.method_brush_menu) r.method_brush_menu->appendItem(name);
    p->brush_index = r.method_brush_menu_count++;
  } else if (p->options & 2) {
    if (r.stroke_brush_menu) r.stroke_brush_menu->appendItem(name);
    p->brush_index = r.stroke_brush_menu_count++;
  } else {
    TKVStringUTF8 format;
    GetIndexString(format, kBrushMessages, kBrushWithoutKindText);
    std::string text = format.ToUTF8();
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    if (auto alert = plugin_shell_hooks().plugin_alert) alert(8, kPluginRegistrationFailed, text.c_str());
  }
  p->has_menu_item = 1;
  r.plugin_brushes.push_back(p);
}

// The category of an AI filter: 0 for none; a titled one found or made from menu 81 on, or 0
// when every category menu is taken.
int FilterCategory(PluginRegistry& r, std::string const& title) {
  if (title.empty()) return 0;
  int const used = r.max_AIfilter_menu_id - kFirstAIFilterMenu;
  for (int c = 1; c <= used; ++c)
    if (r.AIfilter_menus[size_t(c)] && r.AIfilter_menus[size_t(c)]->title() == title) return c;
  // `used` is the last menu number less 80. At 18 a new category still gets the last slot, index
  // 19 and menu 99; at 19 the filter falls back to the default category, since another index would
  // run past the arrays of 20.
  if (used > kFilterCategories - 2) return 0;
  short const id = short(r.max_AIfilter_menu_id + 1);
  platform::Menu* menu =
      &platform::MenuList::instance().insert(id, title, platform::MenuList::Placement::Off);
  int const c = id - kFirstAIFilterMenu;
  r.AIfilter_menus[size_t(c)] = menu;
  r.plugin_AIfilters[size_t(c)].clear();
  r.nAIfilt_menu[size_t(c)] = 0;
  r.max_AIfilter_menu_id = id;
  return c;
}

// Puts the filter at the same place in its category's list and menu, so that
// invoke_AIplugin_filter can find it by item number. The slashes are replaced before `name` is
// taken, so both show the same text.
void AddFilter(PluginRegistry& r, AI_plugin_instance* p, std::u32string const& category) {
  p->has_menu_item = 1;
  for (char32_t& c : p->name)
    if (c == U'/') c = U':';
  int const c = FilterCategory(r, Utf8(category));
  PluginList& list = r.plugin_AIfilters[size_t(c)];
  platform::Menu* menu = r.AIfilter_menus[size_t(c)];
  std::string const name = instance_name_utf8(*p);
  // Menu items and list entries stand in the same order; the list decides when there is no menu.
  short const count = menu ? menu->itemCount() : short(list.size());
  // Positions count from 1, and this one means the end. A name with '-' as its first or second
  // character, such as "(-", skips the search and stays there.
  short position = short(count + 1);
  if (!(p->name[0] == U'-' || (p->name[0] && p->name[1] == U'-'))) {
    for (short i = 1; i <= count; ++i) {
      std::string const text = menu ? menu->item(i)->text : instance_name_utf8(*list[size_t(i - 1)]);
      if (text != name) {
        position = i;
        break;
      }
    }
  }
  // Position 3 inserts before list element 2. The clamp keeps the iterator inside the list when
  // the menu holds more items than the list.
  list.insert(list.begin() + std::min<ptrdiff_t>(position - 1, ptrdiff_t(list.size())), p);
  ++r.nAIfilters;
  ++r.nAIfilt_menu[size_t(c)];
  if (!menu) return;
  short const item = menu->insertItem(position, name);
  RegisterCommand(kCmdInvokeAIFilter, menu->id(), item);
}

// Turns an existing item into the opener of `sub`. The link is the menu's number, kept in the
// item's one-char mark, which 60 to 99 fit; a position without an item changes nothing.
void HangSubmenu(platform::Menu* parent, short item, platform::Menu const& sub) {
  platform::MenuItem* it = parent->item(item);
  if (!it) return;
  it->text = sub.title();
  it->commandChar = platform::kSubmenuCommand;
  it->mark = char(sub.id());
}

}  // namespace

// One registry for the process, made on first use. before_install_plugins assigns to it in place,
// so this reference outlives a new installation, while pointers to instances do not.
PluginRegistry& plugin_registry() {
  static PluginRegistry registry;
  return registry;
}

AI_plugin_instance* add_AIplugin(short, long, short kind, const std::u32string* category,
                                 const std::u32string* name, const unsigned char* identifier, short sub_kind,
                                 long file_type, _t_AIPluginOpaque* plugin, long options, void* icon) {
  PluginRegistry& r = plugin_registry();
  std::u32string const cat = category ? *category : std::u32string();
  std::u32string const text = name ? *name : std::u32string();
  bool const needs_identifier = kind == kPluginFloaterKind || kind == kPluginBrush;
  // Tested before anything is allocated, so a refused registration leaves the registry as it was.
  // lookup_plugin_floater finds layer kinds by this identifier.
  if (needs_identifier && (!identifier || identifier[0] == 0)) {
    ReportError("floater/brush plugin missing identifier");
    return nullptr;
  }
  plugin_calls().added_plugin = true;
  auto owned = std::make_unique<AI_plugin_instance>();
  AI_plugin_instance* p = owned.get();
  // The vector owns the instance and the kind lists hold plain pointers. When the vector grows
  // only the unique_ptrs move, so `p` stays valid.
  r.instances.push_back(std::move(owned));
  p->module = plugin_calls().gCodeModule;
  p->sub_kind = uint16_t(sub_kind);
  p->plugin = plugin;
  std::copy_n(text.begin(), std::min(text.size(), kPluginNameChars), p->name);
  if (identifier) {
    // The length byte is rewritten with the cut length: an identifier of 40 characters is kept as
    // length 31 and its first 31 characters.
    size_t const length = std::min<size_t>(identifier[0], kPluginIdentifierChars);
    p->identifier[0] = uint8_t(length);
    std::copy_n(identifier + 1, length, p->identifier + 1);
  }
  p->file_type = uint32_t(file_type);
  p->kind = uint16_t(kind);
  p->filter_word = 0;
  p->options = uint32_t(options);
  p->icon = icon;
  // The fields are filled before this point because the helpers read name, options and icon from
  // the instance. Kinds without a case are registered as filters.
  switch (kind) {
    case kPluginAcquireMenu:
      AppendFileFormat(p, r.plugin_acquires, r.nacquires, r.acquire_menu, kCmdInvokeAcquire);
      break;
    case kPluginAcquire:
      r.plugin_acquires.push_back(p);
      break;
    case kPluginExportMenu:
      AppendFileFormat(p, r.plugin_exports, r.nexports, r.export_menu, kCmdInvokeExport);
      break;
    case kPluginExport:
      r.plugin_exports.push_back(p);
      break;
    case kPluginFloaterKind:
      add_plugin_floater(p);
      break;
    case kPluginBrush:
      AddBrush(r, p);
      break;
    case kPluginOutputPreview:
      ++r.npoutput_previews;
      r.plugin_output_previews.push_back(p);
      break;
    default:
      AddFilter(r, p, cat);
      break;
  }
  return p;
}

// Adds a layer kind in name order when there is a menu, otherwise at the front of the list, then
// hands its icon to the shell, if the shell takes icons.
void add_plugin_floater(AI_plugin_instance* p) {
  PluginRegistry& r = plugin_registry();
  if (!r.floater_menu) {
    r.plugin_floater_pcps.insert(r.plugin_floater_pcps.begin(), p);
  } else {
    // Equal counts are what lets a menu position serve as a list position. If they differ, list,
    // menu and icons are left alone.
    if (r.floater_menu->itemCount() != r.npfloater_pcps) {
      ReportError("bad floater menu count");
      return;
    }
    ++r.npfloater_pcps;
    std::string const name = instance_name_utf8(*p);
    short position = short(r.floater_menu->itemCount() + 1);
    // The first item with a greater name marks the place, so equal names keep their order of
    // registration. With "Lens" and "Water" present, "Shadow" gets position 2.
    for (short i = 1; i <= r.floater_menu->itemCount(); ++i)
      if (r.floater_menu->item(i)->text > name) {
        position = i;
        break;
      }
    r.plugin_floater_pcps.insert(r.plugin_floater_pcps.begin() + (position - 1), p);
    r.floater_menu->insertItem(position, name);
  }
  if (auto add_icon = plugin_shell_hooks().add_layer_icon) {
    std::string const name = instance_name_utf8(*p);
    unsigned char pname[256];
    pname[0] = uint8_t(std::min<size_t>(name.size(), 255));
    std::copy_n(name.begin(), pname[0], pname + 1);
    add_icon(p->icon, (p->options & 1) != 0, pname);
  }
  p->has_menu_item = 1;
}

// Must run before the first registration: resetting the registry destroys the instances of an
// earlier installation, and pointers to them end here.
void before_install_plugins() {
  PluginRegistry& r = plugin_registry();
  r = PluginRegistry{};
  forget_plugin_brush();  // its instance went with the lists
  PluginCallState& s = plugin_calls();
  s.gBasicSuite = {kdwAcquireSuite, kdwReleaseSuite};
  s.gBasicSuiteCFM = {kdwAcquireSuiteCFM, kdwReleaseSuiteCFM};
  r.filter_menus[0] = LoadMenu(kFirstPSFilterMenu, false);
  r.method_brush_menu = LoadMenu(kMethodBrushMenu, true);
  r.stroke_brush_menu = LoadMenu(kStrokeBrushMenu, false);
  // The plug-in method's pop-up lists exactly what registers: a host made again (the program
  // started again in this process) finds the menu kept with the earlier registrations in it.
  for (platform::Menu* m = r.method_brush_menu; m && m->itemCount() > 0;) m->removeItem(m->itemCount());
  if (auto find = plugin_shell_hooks().find_menu_by_key) r.AIplugin_menuH = find(kEffectsMenuKey);
  // The count is taken before any sub-menu is hung, so start_illustrator_menus is one past the
  // present end. Without an Effects menu the default AI category has no menu, and AddFilter works
  // on its list alone.
  if (r.AIplugin_menuH) {
    r.start_illustrator_menus = short(r.AIplugin_menuH->itemCount() + 1);
    r.AIfilter_menus[0] = LoadMenu(kFirstAIFilterMenu, false);
  }
  s.code_modules.clear();
  s.gCodeModule = nullptr;
  s.gPcp = nullptr;
}

bool before_install_plugins_step() {
  before_install_plugins();
  return true;
}

// Must follow the registrations, which create the titled menus. Filter menus go in from item 13
// on, then the titled AI categories at the end.
void after_install_plugins() {
  PluginRegistry& r = plugin_registry();
  if (auto find = plugin_shell_hooks().find_menu_by_key) r.AIplugin_menuH = find(kEffectsMenuKey);
  platform::Menu* effects = r.AIplugin_menuH;
  if (!effects) return;
  // With no plug-in sub-menu to hang, the Effects menu stays as its command bar made it.
  bool const any = std::any_of(r.filter_menus.begin(), r.filter_menus.end(), [](auto* m) { return m; }) ||
                   std::any_of(r.AIfilter_menus.begin(), r.AIfilter_menus.end(), [](auto* m) { return m; });
  if (!any) return;
  auto& menus = platform::MenuList::instance();
  for (int j = 0; kFirstPSFilterMenu + j <= r.max_filter_menu_id && j < kFilterCategories; ++j) {
    platform::Menu* sub = r.filter_menus[size_t(j)];
    if (!sub) continue;
    menus.place(sub->id(), platform::MenuList::Placement::Hierarchical);
    if (j == 0) {
      HangSubmenu(effects, kEffectsFilterItem, *sub);
      continue;
    }
    // Looks for the titled category's place. Items of the same title that lead to a filled menu
    // are passed over: if item 13 is such a "Blur" and item 14 has another title, a new "Blur" is
    // inserted at 14.
    short at = kEffectsFilterItem;
    while (at <= effects->itemCount() && effects->item(at)->text == sub->title()) {
      short const leads = platform::submenuIdOf(*effects->item(at));
      platform::Menu* led = leads ? menus.find(leads) : nullptr;
      if (leads && (!led || led->itemCount() == 0)) break;  // an empty sub-menu item is reused
      ++at;
    }
    if (at > effects->itemCount() || effects->item(at)->text != sub->title())
      effects->insertItem(at, sub->title());
    HangSubmenu(effects, at, *sub);
  }
  for (short i = kEffectsFilterItem; i <= effects->itemCount(); ++i) effects->enableItem(i);
  r.aiplugin_filter_menu_start = short(effects->itemCount() + 1);
  for (int i = 0; kFirstAIFilterMenu + i <= r.max_AIfilter_menu_id && i < kFilterCategories; ++i) {
    platform::Menu* sub = r.AIfilter_menus[size_t(i)];
    if (!sub) continue;
    menus.place(sub->id(), platform::MenuList::Placement::Hierarchical);
    // The default category takes the item just past the menu's length at the start of
    // installation, and is left out if the menu has not grown that far.
    if (i == 0) {
      if (effects->itemCount() >= r.start_illustrator_menus)
        HangSubmenu(effects, r.start_illustrator_menus, *sub);
      continue;
    }
    // The separator goes in once, ahead of the first titled category, so without titled categories
    // there is none.
    if (!r.sawFirstEffectItem) {
      effects->appendItem("(-");
      r.sawFirstEffectItem = true;
    }
    HangSubmenu(effects, effects->appendItem(sub->title()), *sub);
  }
  for (short i = 1; i <= effects->itemCount(); ++i) effects->enableItem(i);
}

bool after_install_plugins_step() {
  after_install_plugins();
  return true;
}

// Only entries with a menu item advance the count, so others in the list do not shift the numbers.
// Foreign entries run through their own object, the rest through the invoke function of their
// list. Results are cut to 16 bits: 'PARM', 0x5041524D, becomes 0x524D.
short invoke_plugin(short list, short item, short menu, char** parameters) {
  PluginRegistry& r = plugin_registry();
  PluginList const* entries = nullptr;
  if (list == 0) entries = &r.plugin_acquires;
  else if (list == 1) entries = &r.plugin_exports;
  else if (list == 2) {
    int const j = menu - kFirstPSFilterMenu;
    if (j < 0 || j >= kFilterCategories) return short(kPluginBadParameter);
    entries = &r.plugin_filters[size_t(j)];
  } else {
    return 1;
  }
  short counted = 0;
  for (AI_plugin_instance* p : *entries) {
    if (!p->has_menu_item || ++counted != item) continue;
    int32_t result = kPluginOK;
    if (p->foreign_host) {
      // Undoes the cast with which ForeignInstance stored the object in `plugin`.
      auto* foreign = reinterpret_cast<ForeignPlugin*>(p->plugin);
      canvas* doc = canvas::main_buffer;
      if (list == 0) result = foreign->DoAcquire(doc);
      else if (list == 1) result = foreign->DoExport(doc);
      else result = foreign->DoFilter(doc, parameters);
      return short(result);
    }
    if (list == 0) result = invoke_AIacquire(item, menu);
    else if (list == 1) result = invoke_AIexport(item, menu);
    else result = invoke_AIplugin_filter(item, menu);
    return short(result);
  }
  return short(kPluginBadParameter);
}

AI_plugin_instance* find_PCP_for_floater(short index) {
  PluginList const& list = plugin_registry().plugin_floater_pcps;
  if (index < 1 || size_t(index) > list.size()) return nullptr;
  return list[size_t(index - 1)];
}

// No layer is involved, so the message goes out with a null layer; the instance's kind makes it a
// menu-hit call.
int32_t invoke_AIplugin_floater(short index) {
  AI_plugin_instance* p = find_PCP_for_floater(index);
  if (!p) return kPluginBadParameter;
  PFloaterMessage message{};
  return invoke_AIplugin_with_PCP(p, &message);
}

short get_current_pfloater() { return -1; }

namespace {

std::u32string FromUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    auto const b = uint8_t(text[i]);
    // The lead byte's top bits tell how many bytes follow. 0xC3 gives 1, and with 0xA9 after it
    // the result is 3 << 6 | 0x29 = 0xE9; a stray following byte gives -1.
    int const extra = b < 0x80 ? 0 : b >> 5 == 6 ? 1 : b >> 4 == 14 ? 2 : b >> 3 == 30 ? 3 : -1;
    // A sequence cut off by the end of the text is treated like a bad lead byte, so the inner loop
    // stays within the text.
    if (extra < 0 || i + size_t(extra) >= text.size()) {
      out += U'?';  // not UTF-8: one replacement per byte
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : char32_t(b & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) c = c << 6 | char32_t(uint8_t(text[i + size_t(k)]) & 0x3F);
    out += c;
    i += size_t(extra) + 1;
  }
  return out;
}

// Makes an owned instance around a foreign object. Its module stays null, so it has to run through
// the foreign_host branch of invoke_plugin; the caller puts it in a list.
AI_plugin_instance* ForeignInstance(ForeignPlugin* plugin, const std::string& name) {
  PluginRegistry& r = plugin_registry();
  auto owned = std::make_unique<AI_plugin_instance>();
  AI_plugin_instance* p = owned.get();
  r.instances.push_back(std::move(owned));
  p->foreign_host = 1;
  p->plugin = reinterpret_cast<_t_AIPluginOpaque*>(plugin);
  std::u32string const wide = FromUtf8(name);
  std::copy_n(wide.begin(), std::min(wide.size(), kPluginNameChars), p->name);
  return p;
}

// The filter menu of a category: the first whose title it is, else a new one after the last.
int ForeignFilterMenu(PluginRegistry& r, const std::string& category) {
  for (int j = 0; kFirstPSFilterMenu + j <= r.max_filter_menu_id && j < kFilterCategories; ++j) {
    platform::Menu* menu = r.filter_menus[size_t(j)];
    if (menu && (menu->title() == category || (j == 0 && category.empty()))) return j;
  }
  // With 60 as the last menu the next index is 1, giving menu 61. Index 20 would be menu 80, where
  // the AI filters begin, and is refused.
  int const j = r.max_filter_menu_id - kFirstPSFilterMenu + 1;
  if (j >= kFilterCategories) return -1;
  short const id = short(kFirstPSFilterMenu + j);
  auto& menus = platform::MenuList::instance();
  menus.remove(id);  // one a previous start made
  r.filter_menus[size_t(j)] = &menus.insert(id, category, platform::MenuList::Placement::Off);
  r.plugin_filters[size_t(j)].clear();
  r.nfilt_menu[size_t(j)] = 0;
  r.max_filter_menu_id = id;
  return j;
}

}  // namespace

// List and menu both grow at the end and each entry has an item, so invoke_plugin counts to the
// number registered here. When no category is free, null is returned before an instance is made.
AI_plugin_instance* add_foreign_filter(ForeignPlugin* plugin, const std::string& category,
                                       const std::string& name) {
  PluginRegistry& r = plugin_registry();
  int const j = ForeignFilterMenu(r, category);
  if (j < 0) return nullptr;
  platform::Menu* menu = r.filter_menus[size_t(j)];
  AI_plugin_instance* p = ForeignInstance(plugin, name);
  p->has_menu_item = 1;
  r.plugin_filters[size_t(j)].push_back(p);
  ++r.nfilt_menu[size_t(j)];
  if (menu) {
    short const item = menu->appendItem(name);
    RegisterCommand(kCmdInvokeFilter, menu->id(), item);
  }
  return p;
}

// The module is listed without a menu item, and nacquires and nexports do not count it.
AI_plugin_instance* add_foreign_file_module(ForeignPlugin* plugin, bool acquire, const std::string& name) {
  PluginRegistry& r = plugin_registry();
  AI_plugin_instance* p = ForeignInstance(plugin, name);
  (acquire ? r.plugin_acquires : r.plugin_exports).push_back(p);
  return p;
}
