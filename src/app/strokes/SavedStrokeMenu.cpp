/*
 * Lists the 'STRK' resources of the presets file in the Strokes submenu and moves strokes between
 * those resources and the global stroke buffer. A rebuild of the menu also refills the lookup from
 * shown names to stored names, and loading, storing and deleting all go through that lookup.
 * Saving and deleting change the file first and rebuild the menu afterwards. The number of the
 * checked item lives in the shared state; a rebuild sets it back to 0, and Delete Stroke acts on
 * the item it names.
 */
#include "app/strokes/SavedStrokeMenu.h"

#include <vector>

#include "app/commands/CommandMenus.h"
#include "app/strokes/SavedStrokes.h"
#include "base/ResourceStore.h"
#include "effects/NamedPresets.h"
#include "effects/PresetHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/TemporaryRasters.h"
#include "platform/menus/Menu.h"
#include "raster/RIP.h"
#include "strokes/StrokeBuffer.h"

namespace {

SavedStrokesState& S() { return saved_strokes_state(); }

using platform::ResourceHandle;
using platform::ResourceStore;

constexpr short kMessagesList = 1, kStrokeNameEntry = 6;
constexpr short kQuestionsList = 33, kDeleteQuestionEntry = 6;

// Without a hook the answer is 1, which the caller takes as consent; 2 is the answer that
// declines.
short ask(short alert, const std::string& text) {
  auto f = preset_hooks().caution_alert;
  return f ? f(alert, text) : 1;
}

// Called for its side effect too: the lookup is passed to the hook, or takes the key as its own
// display name when no hook is set.
std::string display_of(const std::string& key) {
  std::string display = key;
  if (auto f = preset_hooks().display_string) f(key, display, S().strokeKeyLookup);
  else S().strokeKeyLookup.add(key, key);
  return display;
}

std::string item_text(platform::Menu* menu, short item) {
  const platform::MenuItem* entry = menu ? menu->item(item) : nullptr;
  return entry ? entry->text : std::string();
}

platform::Menu* strokes_menu() {
  const auto found = g_menuMap.find(kStrokesMenuKey);
  return found == g_menuMap.end() ? nullptr : found->second.menu;
}

// The question of alert 529: the format's one "%s" stands for the stroke's name.
std::string delete_question(const std::string& name) {
  // With the format "Remove %s?" and the name Wave the question reads "Remove Wave?". A format
  // without "%s" is shown unchanged, and an empty one gives way to the bare name.
  std::string text = preset_entry_text(kQuestionsList, kDeleteQuestionEntry);
  if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
  else if (text.empty()) text = name;
  return text;
}

}  // namespace

SavedStrokesState& saved_strokes_state() {
  static SavedStrokesState state;
  return state;
}

void init_stroke_menu() {
  redo_stroke_menu();
  S().stroke_name = preset_entry_text(kMessagesList, kStrokeNameEntry);
}

void redo_stroke_menu() {
  S().stroke_resource_menu = strokes_menu();
  platform::Menu* menu = S().stroke_resource_menu;
  if (!menu) return;
  while (menu->itemCount() > 0) menu->removeItem(menu->itemCount());
  // Both describe the items just removed. A number kept over the rebuild could mark a different
  // stroke, and old names could lead to keys that are no longer stored.
  S().last_checked_stroke_item = 0;
  S().strokeKeyLookup.clear();
  ResourceStore& store = ResourceStore::Instance();
  // The count and the indexed reads below look in the current resource file only, so the presets
  // file has to be current for the whole loop.
  platform::CurrentResourceFileScope scope(presets_file(), store);
  if (!scope.ok()) return;
  const int count = store.CountOne(kStrokeResType);
  for (int i = 1; i <= count; ++i) {
    resume_mem_with_mainbuf();
    ResourceHandle res = store.GetOneIndexed(kStrokeResType, i);
    // Ending the list here, instead of skipping the entry, keeps menu item i the same as resource
    // i.
    if (!res) break;
    // The name is copied out before the handle is released.
    const std::string key = res->name();
    store.Release(res);
    menu->appendItem(display_of(key));
  }
}

short stroke_menu_id() {
  const auto found = g_menuMap.find(kStrokesMenuKey);
  return found == g_menuMap.end() || !found->second.menu ? 0 : found->second.id;
}

void open_stroke_resource(short item, bool check) {
  platform::Menu* menu = S().stroke_resource_menu;
  const std::string text = item_text(menu, item);
  // The mark moves only after the stroke has loaded, so a failed load leaves the old item checked.
  // An item number outside the menu gives an empty text and stops here as well.
  if (text.empty() || !set_stroke(text) || !check) return;
  host_menu_update();
  if (S().last_checked_stroke_item != 0) menu->checkItem(S().last_checked_stroke_item, false);
  menu->checkItem(item, true);
  S().last_checked_stroke_item = item;
}

bool set_stroke(const std::string& display) {
  if (!stroke_array) return false;
  std::string key;
  S().strokeKeyLookup.getKey(display, key);
  ResourceStore& store = ResourceStore::Instance();
  ResourceHandle res;
  {
    platform::CurrentResourceFileScope scope(presets_file(), store);
    if (!scope.ok()) return false;
    res = store.GetOneNamed(kStrokeResType, key);
  }
  if (!res) return false;
  // The bytes are read into the global buffer, at most kStrokeBufferPoints points, while the
  // handle is still held; the release has to stay after this line.
  const bool loaded = set_stroke_array(res->data, &nstroke, stroke_array, kStrokeBufferPoints);
  store.Release(res);
  // The geometry of the stroke (centre, bounds) follows the points now kept.
  if (loaded) center_stroke();
  return loaded;
}

void save_stroke_resource() {
  const short n = nstroke;
  if (n < 1 || !stroke_array) return;
  // Asks for room for two bytes and 32 for each point: 100 points need 2 + 3200 = 3202 bytes.
  if (!RIP_memory_prep(2 + 32ull * std::size_t(n))) return;
  // Without a presets file to keep it in, no name is asked for.
  const std::int16_t file = presets_file(true);
  if (file == -1) return;
  const std::vector<std::uint8_t> data = pack_stroke_array(n, stroke_array);
  // A copy is passed on because the callee overwrites it as soon as the dialog is accepted. If
  // storing then fails, the proposed name stays as it was.
  std::string name = S().stroke_name;
  if (!save_handle_to_resource(data, file, kStrokeResType, name, kStrokeNameDialog, kStrokeReplaceAlert))
    return;
  S().stroke_name = name;
  redo_stroke_menu();
  // Has to follow the rebuild, which removes every item and clears the number of the checked one.
  S().last_checked_stroke_item = recheck_resource_menu(S().stroke_resource_menu, kStrokeResType, name);
}

bool save_handle_to_resource(std::span<const std::uint8_t> data, std::int16_t file, platform::ResType type,
                             std::string& name, short dialog, short alert) {
  std::string chosen = name;
  if (!get_resource_name(dialog, chosen)) return false;
  name = chosen;
  std::string key;
  // A chosen name that is already shown in the menu leads back to its stored key, so the stroke
  // behind that item is the one replaced.
  S().strokeKeyLookup.getKey(name, key);
  return store_named_resource(type, key, file, std::vector<std::uint8_t>(data.begin(), data.end()), nullptr,
                              alert, name);
}

short recheck_resource_menu(platform::Menu* menu, platform::ResType type, const std::string& name) {
  if (!menu) return 0;
  ResourceStore& store = ResourceStore::Instance();
  platform::CurrentResourceFileScope scope(presets_file(), store);
  const int count = scope.ok() ? store.CountOne(type) : 0;
  short checked = 0;
  // Runs to the smaller of the two counts, so neither a short menu nor extra items are overrun. If
  // two items have the same text, both are checked and the later number is returned.
  for (short i = 1; i <= count && i <= menu->itemCount(); ++i) {
    const bool same = item_text(menu, i) == name;
    menu->checkItem(i, same);
    if (same) checked = i;
  }
  return checked;
}

void delete_stroke_resource(platform::Menu* menu, short item) {
  const std::string text = item_text(menu, item);
  if (text.empty() || ask(kStrokeDeleteAlert, delete_question(text)) == 2) return;
  std::string key;
  S().strokeKeyLookup.getKey(text, key);
  if (!remove_resource(kStrokeResType, key, presets_file())) return;
  // The rebuild leaves no item checked, so Delete Stroke has nothing to act on until a stroke is
  // chosen or saved again.
  redo_stroke_menu();
}

bool saved_strokes_listed() {
  return S().stroke_resource_menu && S().last_checked_stroke_item > 0 &&
         S().last_checked_stroke_item <= S().stroke_resource_menu->itemCount();
}

void CMDSaveStroke(const CMDParams&) { save_stroke_resource(); }

void CMDDeleteStroke(const CMDParams&) {
  if (saved_strokes_listed()) delete_stroke_resource(S().stroke_resource_menu, S().last_checked_stroke_item);
}
