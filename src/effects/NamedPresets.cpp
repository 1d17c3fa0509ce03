/*
 * Stores named presets as resources in a file and keeps the pop-up menus that list them up to
 * date. Saving asks for a name, turns it into a key and writes the new resource before the one it
 * replaces is dropped. Building a menu empties and refills the lookup table of that resource type,
 * and saving, restoring and deleting use this table to get from a shown name to its key. A menu
 * whose pop-up does not exist yet is kept aside and copied over once it is made.
 */
#include "effects/NamedPresets.h"

#include <cstring>
#include <map>
#include <new>
#include <vector>

#include "base/ResourceStore.h"
#include "effects/PresetHooks.h"
#include "picture/hooks/PaletteHooks.h"
#include "platform/menus/Menu.h"

namespace {

using platform::ResourceHandle;
using platform::ResourceStore;

constexpr short kPresetStringsList = 33;
constexpr short kNoneFirstEntry = 4, kOtherFirstEntry = 5;
constexpr short kMessagesList = 1, kUntitledEntry = 6;

std::map<short, CPresetPopupStyle>& style_map() {
  static std::map<short, CPresetPopupStyle> map;
  return map;
}

std::map<platform::ResType, CReverseLookup>& reverse_string_table_map() {
  static std::map<platform::ResType, CReverseLookup> map;
  return map;
}

std::string display_string(const std::string& key, CReverseLookup& lookup) {
  // Without the hook the key is shown as it stands and is entered as its own display name.
  std::string display = key;
  if (auto f = preset_hooks().display_string) f(key, display, lookup);
  else lookup.add(key, key);
  return display;
}

short caution_alert(short alert, const std::string& name) {
  auto f = preset_hooks().caution_alert;
  // With no hook the answer is 1, which lets a replacement go ahead, as only 2 stops it.
  return f ? f(alert, name) : 1;
}

std::string menu_item_text(platform::Menu& menu, short item) {
  const platform::MenuItem* entry = menu.item(item);
  return entry ? entry->text : std::string();
}

}  // namespace

// Counts characters of UTF-8, not bytes: after each lead byte the inner loop also takes the
// continuation bytes (10xxxxxx). For "éa" and a limit of 1 it keeps the two bytes of "é", so a
// character is never split.
std::string cut_preset_name(const std::string& name, std::size_t chars) {
  std::size_t at = 0;
  for (std::size_t n = 0; at < name.size() && n < chars; ++n) {
    ++at;
    while (at < name.size() && (std::uint8_t(name[at]) & 0xC0) == 0x80) ++at;
  }
  return name.substr(0, at);
}

bool save_resource(platform::ResType type, const std::string& name, std::int16_t file, std::size_t size,
                   const PresetPacker& packer, PresetIdFunction idFunction, short alertId) {
  std::vector<std::uint8_t> body;
  try {
    // The body starts zeroed, so bytes the packer leaves alone are stored as 0. When memory runs
    // out, the save ends before the store is touched.
    body.assign(size, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (packer) packer(body);
  return store_named_resource(type, name, file, std::move(body), idFunction, alertId, name);
}

bool store_named_resource(platform::ResType type, const std::string& key, std::int16_t file,
                          std::vector<std::uint8_t> body, PresetIdFunction idFunction, short alertId,
                          const std::string& shown) {
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(file, store);
  if (!scope.ok()) return false;
  ResourceHandle old = store.GetOneNamed(type, key);
  // An alertId of 0 replaces an existing preset without asking.
  if (old && alertId != 0 && caution_alert(alertId, shown) == 2) {
    store.Release(old);
    return false;
  }
  // The new resource is written beside the old one first, so that a failure keeps the old one. An
  // id the old one holds goes to the new one only once the old one is gone.
  std::int16_t id = idFunction ? idFunction() : store.UniqueOneID(type);
  // If the old resource has id 200 and idFunction also gives 200, the new one is first added under
  // a free id and renumbered to 200 after the old one is removed.
  const bool takesOldId = old && old->id() == id;
  if (takesOldId) id = store.UniqueOneID(type);
  if (id < 0) return false;
  ResourceHandle added = store.Add(std::move(body), type, id, key);
  if (!added) return false;
  if (store.Write(added) != platform::kResOK) {
    // Taking the failed addition back leaves the old resource as the one holding this key.
    store.Remove(added);
    return false;
  }
  if (old) {
    // The new one is safe now; should this write fail, the file still holds both and its next
    // write drops the old one.
    const std::int16_t oldId = old->id();
    // The id is handed over only if the removal worked; otherwise both would claim the same one.
    if (store.Remove(old) == platform::kResOK && takesOldId) store.SetInfo(added, oldId, key);
    store.Write(added);
  }
  store.Detach(added);
  return true;
}

bool remove_resource(platform::ResType type, const std::string& name, std::int16_t file) {
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(file, store);
  if (!scope.ok()) return false;
  ResourceHandle found = store.GetOneNamed(type, name);
  if (!found) return false;
  if (store.Remove(found) != platform::kResOK) return false;
  return store.UpdateFile(file) == platform::kResOK;
}

bool restore_resource(platform::ResType type, const std::string& name, std::int16_t file,
                      const PresetUnpacker& unpacker, bool useLookup) {
  // The name is taken as a key unless useLookup is set, in which case it is a shown name and is
  // converted first.
  std::string key = name;
  if (useLookup) get_preset_lookup_table(type).convertToKey(key);
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle found;
  {
    platform::CurrentResourceFileScope scope(file, store);
    if (!scope.ok()) return false;
    found = store.GetOneNamed(type, key);
  }
  if (!found) return false;
  // The span points into the resource's own data, so this must come before Release, and the
  // unpacker has to copy what it wants to keep. It runs after the file scope has ended.
  if (unpacker) unpacker(std::span<const std::uint8_t>(found->data));
  store.Release(found);
  return true;
}

// Works on a copy, so name is unchanged when the dialog is cancelled or has no hook. An empty
// entry counts as a cancel unless empty_by_return is set.
bool get_resource_name(short dialogId, std::string& name, bool empty_by_return) {
  auto f = preset_hooks().name_dialog;
  std::string typed = name;
  if (!f || !f(dialogId, typed, empty_by_return) || (typed.empty() && !empty_by_return)) return false;
  name = cut_preset_name(typed);
  return true;
}

bool get_resource_name(short dialogId, unsigned char* name) {
  if (!name) return false;
  // The buffer holds a length byte followed by the text with no terminator: 3, 'S', 'k', 'y' for
  // "Sky".
  std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  if (!get_resource_name(dialogId, text)) return false;
  name[0] = static_cast<unsigned char>(text.size());
  std::memcpy(name + 1, text.data(), text.size());
  return true;
}

bool name_and_save_preset(platform::ResType type, std::size_t size, const PresetPacker& packer,
                          PresetIdFunction idFunction, std::string* savedName, bool empty_by_return) {
  // The file is obtained before the dialog opens, so nobody is asked for a name that could not be
  // stored.
  const std::int16_t file = presets_file(true);
  if (file == -1) return false;
  std::string name = preset_entry_text(kMessagesList, kUntitledEntry);
  if (!get_resource_name(kPresetNameDialog, name, empty_by_return)) return false;
  std::string key = name;
  // The typed name may be the shown form of a stored preset; as a key it finds that preset and
  // replaces it. The caller gets the typed name back, not the key.
  get_preset_lookup_table(type).convertToKey(key);
  if (!save_resource(type, key, file, size, packer, idFunction, kPresetReplaceAlert)) return false;
  if (savedName) *savedName = name;
  return true;
}

bool add_preset(short category, platform::ResType type, std::size_t size, const PresetPacker& packer,
                PresetIdFunction idFunction, std::string* savedName) {
  // Held locally because the rebuilt menu must select the new preset even when the caller passes
  // no savedName.
  std::string name;
  if (!name_and_save_preset(type, size, packer, idFunction, &name)) return false;
  build_preset_popup_menu(category, type, name);
  if (savedName) *savedName = name;
  return true;
}

void delete_preset(short category, platform::ResType type) {
  popup_record* popup = palette_category_popup(category);
  if (!popup || !popup->menu) return;
  std::string key = menu_item_text(*popup->menu, popup->value);
  // The conversion must come before the rebuild below, which empties the lookup table and fills it
  // from the presets that remain.
  get_preset_lookup_table(type).convertToKey(key);
  if (key.empty() || !remove_resource(type, key, presets_file())) return;
  build_preset_popup_menu(category, type, std::string());
  palette_update_short(category, 0, true);
}

namespace {

// The items of pop-ups not made yet, as they would have been built.
std::map<short, platform::Menu>& waiting_preset_menus() {
  static std::map<short, platform::Menu> menus;
  return menus;
}

short fill_preset_menu(platform::Menu& menu, short category, platform::ResType type,
                       const std::string& selectName) {
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  // A style other than plain puts an extra entry first, so the first preset is then item 2, and
  // the returned item number counts that entry.
  const CPresetPopupStyle style = get_popup_style(category);
  if (style != kPresetPopupPlain)
    menu.appendItem(preset_entry_text(kPresetStringsList,
                                      style == kPresetPopupFirstNone ? kNoneFirstEntry : kOtherFirstEntry));
  return append_preset_items(menu, type, selectName);
}

void fill_made_preset_menu(short category) {
  auto it = waiting_preset_menus().find(category);
  // No entry means the menu has since been built directly, and its items must be left alone.
  if (it == waiting_preset_menus().end()) return;
  const platform::Menu items = std::move(it->second);
  // Once the entry is gone, get_cur_menu_selection reads the real pop-up instead of the kept
  // value.
  waiting_preset_menus().erase(it);
  popup_record* popup = palette_category_popup(category);
  if (!popup || !popup->menu) return;
  platform::Menu& menu = *popup->menu;
  while (menu.itemCount() > 0) menu.removeItem(menu.itemCount());
  for (short i = 1; i <= items.itemCount(); ++i) menu.appendItem(items.item(i)->text);
}

}  // namespace

void build_preset_popup_menu(short category, platform::ResType type, const std::string& selectName) {
  if (palette_category_waits(category)) {
    // The store is read now, as the names it holds and the choice are wanted now; the pop-up takes
    // the items once it is made, then the choice sent here.
    auto it = waiting_preset_menus().try_emplace(category, category, std::string()).first;
    const short chosen = fill_preset_menu(it->second, category, type, selectName);
    palette_when_category_made(category, fill_made_preset_menu);
    palette_update_short(category, chosen > 0 ? short(chosen - 1) : 0, true);
    return;
  }
  // Drops items left from the waiting time, so that a late fill_made_preset_menu cannot overwrite
  // this newer list.
  waiting_preset_menus().erase(category);
  popup_record* popup = palette_category_popup(category);
  if (!popup || !popup->menu) return;
  const short chosen = fill_preset_menu(*popup->menu, category, type, selectName);
  // Menu items count from 1 and the palette value from 0: item 3 is sent as 2. Without a match 0
  // is sent, which is the first item.
  palette_update_short(category, chosen > 0 ? short(chosen - 1) : 0, true);
}

short append_preset_items(platform::Menu& menu, platform::ResType type, const std::string& selectName) {
  short chosen = 0;
  CReverseLookup& lookup = get_preset_lookup_table(type);
  // Cleared before the file is opened, so names of deleted presets do not linger; if the scope
  // fails, the table stays empty.
  lookup.clear();
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(presets_file(), store);
  if (!scope.ok()) return 0;
  const int count = store.CountOne(type);
  for (int i = 1; i <= count; ++i) {
    ResourceHandle res = store.GetOneIndexed(type, i);
    if (!res) break;
    const std::string key = res->name();
    store.Release(res);
    const std::string display = display_string(key, lookup);
    const short item = menu.appendItem(display);
    // Compares the shown text, not the key. If several items match, the last one wins.
    if (display == selectName) chosen = item;
  }
  return chosen;
}

// Gives the choice counted from 0, or -1 when there is none: a pop-up value of 3 returns 2.
short get_cur_menu_selection(short category) {
  // A preset pop-up not made yet shows what its category was last sent.
  if (short kept = 0; waiting_preset_menus().count(category) && palette_category_waits(category) &&
                      palette_category_kept_short(category, kept))
    return kept >= 0 ? kept : -1;
  popup_record* popup = palette_category_popup(category);
  if (!popup || !popup->menu || popup->value < 1) return -1;
  return short(popup->value - 1);
}

// Takes effect at the next build of the category's menu; one already filled keeps its entries.
void set_popup_style(short category, CPresetPopupStyle style) { style_map()[category] = style; }

CPresetPopupStyle get_popup_style(short category) {
  // Uses find so that asking about an unknown category adds no entry; such a category is plain.
  const auto it = style_map().find(category);
  return it == style_map().end() ? kPresetPopupPlain : it->second;
}

// Creates an empty table on first use of a type. The reference stays valid as other types are
// added, because a std::map does not move its elements.
CReverseLookup& get_preset_lookup_table(platform::ResType type) { return reverse_string_table_map()[type]; }
