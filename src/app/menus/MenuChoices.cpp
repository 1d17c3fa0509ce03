/*
 * Takes a menu choice from its packed menu-and-item number to the code that performs it, and
 * brings the menus' texts and enable states back in line with the program afterwards. do_menu
 * tries the menu table first, then a command key carried by the item, then fixed menu ids.
 * refresh_menus does the updating but returns at once while in_modal_menu_state or a similar flag
 * is set, so set_menus_modal must clear that flag before it refreshes. The remembered effects and
 * the Help menu's key map are statics that last the whole run; load_help_menu fills the map that
 * do_menu later searches.
 */
#include "app/menus/MenuChoices.h"

#include <optional>
#include <cstring>

#include "app/base/AppleEventTargets.h"
#include "app/edit/ClipboardCommands.h"
#include "app/menus/CommandBarMenus.h"
#include "app/core/CommandsShortcuts.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/MenuTable.h"
#include "app/files/Templates.h"
#include "app/menus/UpdateCategories.h"
#include "app/base/ShellGlobals.h"
#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "app/commands/LocalizedResources.h"
#include "documents/Clipboard.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "brushengine/clone/CloneCorners.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/DisplayHooks.h"
#include "framework/FrameworkHost.h"
#include "framework/IndexString.h"
#include "framework/ItemFactory.h"
#include "framework/controls/Menu.h"
#include "framework/Messages.h"
#include "kvcore/KVPlatformUtilities.h"
#include "kvcore/strings/KVString.h"
#include "picture/commands/LayerSelect.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "platform/PlatformLog.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "plugins/ModalSuites.h"
#include "scripting/tokens/ChangedMask.h"
#include "scripting/Recorders.h"
#include "workspace/PrefsDialogData.h"
#include "app/scripts/SessionLibraryDialog.h"
#include "app/strokes/SavedStrokeMenu.h"

namespace {

constexpr short kZoomMenuID = 133;
constexpr long kMaxZoom = 0x100000;       // 16.0
// Whole-number division gives 655, a touch below a hundredth of 65536 (655.36).
constexpr long kMinZoom = 0x10000 / 100;  // 0.01, as FixRatio(1, 100) gives it

// The welcome screen at `page`, brought to the front; nothing when the shell has none.
void show_welcome_screen(short page) {
  if (auto show = apple_event_targets().do_welcome_screen) show(page, true);
}

// Matches on the title text in the current language, so a menu is found when its title came from
// the same string. The first match wins; null means no string for the key or no bar menu with that
// title.
platform::Menu* menu_by_key(const char* key) {
  std::wstring title;
  if (!GetUIItemString(key, title)) return nullptr;
  for (platform::Menu* menu : platform::MenuList::instance().barMenus())
    if (menu->title() == w_to_utf8(title)) return menu;
  return nullptr;
}

// A null menu or item 0 is passed over, so undo_paste_enables can hand on a failed lookup without
// testing it first.
void set_item_text(platform::Menu* menu, short item, const std::wstring& text) {
  if (menu && item > 0) menu->setItemText(item, w_to_utf8(text));
}

// The item of `menu` that runs the command of that key; 0 for none.
short item_of_command(const platform::Menu* menu, const std::string& key) {
  if (!menu) return 0;
  for (short i = 1; i <= menu->itemCount(); ++i)
    if (command_key_of(menu->item(i)) == key) return i;
  return 0;
}

// A failed lookup is not reported: the caller gets the text as the lookup left it, and it started
// empty.
std::wstring label(const char* key) {
  std::wstring text;
  GetUIItemString(key, text);
  return text;
}

// Turns a C string into the length-prefixed form the menu call takes. The length goes into one
// byte, so a name must not be longer than 255 bytes.
void enable_by_name(const char* name, bool enable) {
  unsigned char pname[256];
  const std::size_t n = std::strlen(name);
  pname[0] = static_cast<unsigned char>(n);
  std::memcpy(pname + 1, name, n);
  disable_enable_menu_item_smart(pname, enable);
}

void zoom_current(bool in) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return;
  const long scale = doc->zoom;
  const long next = in ? zoom_in_step(scale) : zoom_out_step(scale);
  // At either limit the step functions return the scale they were given, so the window is not
  // zoomed again for nothing.
  if (next != scale) zoom_window(next, area, nullptr);
}

// The Help menu's item for a UI key: the last key recorded for the item.
const std::wstring* help_key_of(std::uint16_t item) {
  // The map is walked in key order, not in order of insertion, so if two keys held one item number
  // the greater key would win.
  const std::wstring* found = nullptr;
  for (const auto& [key, number] : help_menu_map())
    if (number == item) found = &key;
  return found;
}

}  // namespace

std::string command_key_of(const platform::MenuItem* item) {
  if (!item) return {};
  if (!item->commandKey.empty()) return item->commandKey;
  namespace Framework = Vonti::Tessary::Framework;
  // The property comes back as an untyped pointer, so the cast relies on an ItemData having been
  // stored under this creator and tag.
  if (const void* record = item->property(Framework::kItemDataCreator, Framework::kItemDataTag))
    return static_cast<const ItemData*>(record)->guid;
  return {};
}

LastEffects& last_effects() {
  static LastEffects effects;
  return effects;
}

std::map<std::wstring, std::uint16_t>& help_menu_map() {
  static std::map<std::wstring, std::uint16_t> map;
  return map;
}

// The result is cut to a whole number: 65536 (1.0) gives 72817, and 1000000 would give 1111111 but
// is held at 1048576. Because of the cut, a step in and a step out need not meet again: 72817
// steps out to 65535, not 65536.
long zoom_in_step(long scale) {
  if (scale > kMaxZoom - 1) return scale;
  return std::min(scale * 10 / 9, kMaxZoom);
}

// 65536 gives 58982, while 700 would give 630 and is held at 655. The test before the division
// also leaves a scale already below the limit alone, rather than raising it to the limit.
long zoom_out_step(long scale) {
  if (scale <= kMinZoom) return scale;
  return std::max(scale * 9 / 10, kMinZoom);
}

// The number is split by 16 bits, so 0x00850002 is menu 133, item 2; the cast to short brings back
// negative ids such as the Help menu's. The order of the branches matters: a menu with a record in
// the menu table never reaches the later ones, and an item with a command key is not judged by its
// menu's id. The tests for id 0 keep a choice with no menu from matching a templates or stroke
// menu whose id is 0.
void do_menu(long menu_and_item, short modifiers, palettes::palette_obj* object) {
  const short id = static_cast<short>(menu_and_item >> 16);
  const short item = static_cast<short>(menu_and_item & 0xFFFF);
  platform::Menu* menu = platform::MenuList::instance().find(id);
  const platform::MenuItem* chosen = menu ? menu->item(item) : nullptr;
  if (menu_table_item* record = get_menu_table_item(id)) {
    execute_menu_command(record, item, modifiers, object);
  } else if (const std::string key = command_key_of(chosen); !key.empty()) {
    // A framework item carries its command's key: the command table checks and runs it.
    CMDParams params(id, item, true);
    // Going through a signed 32-bit value extends the sign, so modifiers with the top bit set,
    // 0x8000, arrive as 0xFFFF8000.
    params.keyEvent.modifiers = static_cast<std::uint32_t>(static_cast<std::int32_t>(modifiers));
    execute_command(key, params);
  } else if (id == kApplicationMenuID) {
    // Item 4 asks for an update check: this system has no update service to ask.
    if (item == 1) show_welcome_screen(1);
    else if (item == 3) activate_prefs_dialog(1);
  } else if (id == kZoomMenuID) {
    if (item == 1) app::execute_recording();
    else if (item == 2 || item == 3) zoom_current(true);
    else if (item == 4) zoom_current(false);
  } else if (id == kHelpMenuID) {
    if (const std::wstring* key = help_key_of(static_cast<std::uint16_t>(item))) {
      // A page number of 0 means the key opens no page, and only then are the two keys with an
      // action of their own tried.
      if (const short page = help_page_of(w_to_utf8(*key))) do_html_help(kHelpPagesList, page, false);
      else if (*key == L"MenuHelp|Keyboard_Shortcuts") show_keyboard_shortcuts(id, item);
      else if (*key == L"MenuHelp|Welcome") show_welcome_screen(0);
    }
  } else if (id != 0 && id == app::templates_menu_id()) {
    app::open_template_file_from_menu(item);
  } else if (id != 0 && id == stroke_menu_id()) {
    open_stroke_resource(item, true);
  }
  if (need_DrawMenuBar) need_DrawMenuBar = false;  // the menu bar draws itself from the menus
}

void refresh_menus() {
  // While one of these flags is set the menus keep the state they have; set_menus_modal relies on
  // this during a modal dialog.
  if (full_playback || in_modal_menu_state || customizing_keys || tearing_off_menu || dont_flo_reset) return;
  complete_menu_update();
  update_cut_copy_paste_state();
  const LastEffects& last = last_effects();
  const struct {
    std::uint16_t menu_id, item;
    const char* name;
  } effects[] = {{last.last_menu_id, last.last_item_number, "Last Effect"},
                 {last.next_to_last_menu_id, last.next_to_last_item_number, "2nd Last Effect"}};
  // The two repeat items copy the enable state of the menu item that ran the effect, so this comes
  // after complete_menu_update. An id of 0xFFFF means no effect is remembered, and the repeat item
  // is then left as it is.
  for (const auto& effect : effects) {
    platform::Menu* menu = effect.menu_id == 0xFFFF
                               ? nullptr
                               : platform::MenuList::instance().find(static_cast<short>(effect.menu_id));
    if (!menu) continue;
    enable_by_name(effect.name, menu->enabled() && menu->isItemEnabled(static_cast<short>(effect.item)));
  }
  need_DrawMenuBar = true;
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (area && area->GetCanvas()) UpdateWindowModification(area->GetWindow(), area->GetCanvas()->changed);
}

CutCopyPasteState cut_copy_paste_enables() {
  const auto set = [](short category) { return get_update_cat_value(category) != 0; };
  CutCopyPasteState s;
  // With 27 at 1, 17 at 0 and 28 at 1, Copy is on and Cut is off. If 27 and 17 both have no value
  // they read 2, and 17 counting as set turns Copy off, and Cut with it.
  s.copy = set(27) && !set(17);
  s.cut = s.copy && get_update_cat_value(28) != 1;
  s.paste = set(2) && set(79);
  return s;
}

void update_cut_copy_paste_state() { set_cut_copy_paste_state(cut_copy_paste_enables()); }

void set_menus_modal(bool on) {
  using Vonti::Tessary::Framework::ItemFactory;
  namespace Messages = Vonti::Tessary::Framework::Messages;
  if (on) {
    disable_enable_all_menu_items(false);
    UpdateContainer("MainTessaryMenuBar", false);
    UpdateContainer("PaletteMenus", false);
    in_modal_menu_state = true;
    need_DrawMenuBar = true;
    // The interface's palettes step aside for the dialog.
    ItemFactory::instance()->notify(Messages::kShowModalDialog);
  } else {
    // The flag must be cleared before refresh_menus runs, since that returns at once while it is
    // set and the menus would stay as the dialog left them.
    in_modal_menu_state = false;
    UpdateContainer("MainTessaryMenuBar", true);
    UpdateContainer("PaletteMenus", true);
    refresh_menus();
    ItemFactory::instance()->notify(Messages::kCloseModalDialog);
    // The menu bar shows its menus enabled again now, not at the next click.
    if (auto backend = Vonti::Tessary::Framework::framework_host_hooks().backend)
      if (platform::Backend* b = backend()) b->present();
  }
}

void update_last_commands() {
  // An effect slot still at 0xFFFF leaves its category alone. The refresh comes last, so the
  // repeat items are worked out after both categories have been applied.
  if (last_effects().last_menu_id != 0xFFFF) apply_menu_category(115, 1);
  if (last_effects().next_to_last_menu_id != 0xFFFF) apply_menu_category(116, 1);
  refresh_menus();
}

short undo_name_token(short token, bool first_marker, bool second_marker) {
  // Token 64 becomes 8 when the first marker is set and the second is not; with both set it stays
  // 64. A token outside the table, such as 50, comes back unchanged.
  if (!first_marker || second_marker) return token;
  static constexpr std::pair<short, short> kNamedBy[] = {{31, 7}, {64, 8}, {93, 6},
                                                         {94, 4}, {95, 3}, {99, 5}};
  for (const auto& [from, to] : kNamedBy)
    if (from == token) return to;
  return token;
}

std::wstring undo_display_name(const undo_stack_entry& entry) {
  // The step's own text wins. Otherwise the token forms the string key, so token 7 is looked up as
  // "ScriptExtName|7".
  if (entry.menu_text[0]) return entry.menu_text;
  const short token = undo_name_token(entry.menu_text_id, false, false);
  return label(("ScriptExtName|" + std::to_string(token)).c_str());
}

void undo_paste_enables() {
  canvas* doc = canvas::main_buffer;
  platform::Menu* edit = menu_by_key("MenuEdit|Edit");
  // Nothing can be pasted until there is a clipboard of layers and text: both Paste items stay
  // disabled, in the text tool as elsewhere.
  enable_by_name("Paste In New Image", false);
  enable_by_name("Paste Normal", false);

  // The Undo and Redo items wherever the Edit menu's bar puts them; a menu whose items carry no
  // commands has them first, as the resource menus do.
  short undo = item_of_command(edit, "MenuEdit|Undo"), redo = item_of_command(edit, "MenuEdit|Redo");
  // Positions 1 and 2 are assumed only when neither command was found. If just one is missing, its
  // number stays 0 and the steps below leave that item alone.
  if (undo == 0 && redo == 0) undo = 1, redo = 2;
  if (doc && !emptyqueue(&doc->undo_list) && plugin_undo_allowed(doc)) {
    // The head's next link is the step that would be undone first. The cast holds because
    // emptyqueue has ruled out the list pointing back at its own head.
    const auto* entry = static_cast<const undo_stack_entry*>(doc->undo_list.next);
    if (edit && undo) edit->enableItem(undo);
    set_item_text(edit, undo, label("UndoPaste|Undo_") + L" " + undo_display_name(*entry));
    // A value other than 1 is applied as 0, including the 2 of a category that has no value.
    apply_menu_category(102, get_update_cat_value(102) == 1 ? 1 : 0);
  } else {
    set_item_text(edit, undo, label("UndoPaste|Cannot_Undo"));
  }
  if (doc && !emptyqueue(&doc->redo_list) && plugin_redo_allowed(doc)) {
    const auto* entry = static_cast<const undo_stack_entry*>(doc->redo_list.next);
    if (edit && redo) edit->enableItem(redo);
    set_item_text(edit, redo, label("UndoPaste|Redo_") + L" " + undo_display_name(*entry));
  } else {
    if (edit && redo) edit->disableItem(redo);
    set_item_text(edit, redo, label("UndoPaste|Cannot_Redo"));
  }
}

void UpdateWindowModification(platform::Window* window, bool modified) {
  // Leaving early when the mark already agrees spares a redraw, as refresh_menus calls this on
  // each pass.
  if (!window || window->modified() == modified) return;
  window->setModified(modified);
  // The mark is the close box's: only its square needs drawing again.
  const platform::Rect box = platform::frameStyle(*window).closeBox;
  // A frame without a close box has a width of 0 here, and nothing is redrawn.
  if (box.width > 0) window->invalidate(box);
}

void redo_windows_menu() {}

void load_help_menu() {
  help_menu_map().clear();
  auto& menus = platform::MenuList::instance();
  std::wstring title;
  GetUIItemString("MenuHelp|Help", title);
  menus.remove(kHelpMenuID);  // made anew: its title and items are this run's
  platform::Menu& help = menus.insert(kHelpMenuID, w_to_utf8(title), platform::MenuList::Placement::Bar);
  help.appendItem("-");
  // Whether a program opens pages is asked once for all the items (each asking walks the PATH).
  std::optional<bool> canOpen;
  for (const char* key : {"MenuHelp|Tech_Support", "MenuHelp|Guidebook", "MenuHelp|Keyboard_Shortcuts"}) {
    std::wstring text = UIItemResourceMap::strings().getString(key);
    // A text equal to its key is taken as a missing string, and the item is left out. That moves
    // the later items up, so the number recorded below is the one appendItem returned, not a fixed
    // position.
    if (text.empty() || text == mb_to_w(key)) continue;
    const short item = help.appendItem(w_to_utf8(text));
    help_menu_map()[mb_to_w(key)] = static_cast<std::uint16_t>(item);
    // An item with nothing to show is grey rather than doing nothing.
    const short page = help_page_of(key);
    // A key whose page number is 0, such as Keyboard_Shortcuts, takes neither branch and stays
    // enabled. CanOpenPages is asked at the first page that is really there, and not at all if
    // none is.
    if (page && help_page_there(page)) {
      if (!canOpen) canOpen = TKVPlatformUtilities::CanOpenPages();
      if (!*canOpen) help.disableItem(item);
    } else if (page) {
      help.disableItem(item);
    }
    if (std::strcmp(key, "MenuHelp|Tech_Support") == 0) help.appendItem("-");
  }
}

short help_page_of(const std::string& key) {
  if (key == "MenuHelp|Tech_Support") return 2;
  if (key == "MenuHelp|Guidebook") return 12;
  return 0;
}

bool help_page_there(short index) {
  std::wstring page;
  GetIndexString(page, kHelpPagesList, index);
  std::string path;
  // The path found is dropped, as only the success of the lookup counts; do_html_help looks the
  // page up again when it opens it.
  return !page.empty() && getLocalizedResource(w_to_utf8(page), path);
}

bool help_page_opens(short index) { return help_page_there(index) && TKVPlatformUtilities::CanOpenPages(); }

void show_keyboard_shortcuts(short menu, short item) {
  execute_command("MenuPreferences|Customize_Keys", CMDParams(menu, item, true));
}

void do_html_help(const std::string& page, bool is_address) {
  std::string address;
  if (is_address) {
    address = page;
  } else {
    std::string path;
    if (!getLocalizedResource(page, path)) return;
    address = "file://" + path;
    if (address.size() > 255) return;
  }
  if (!address.empty()) goto_kdw_online(address);
}

void do_html_help(short list, short index, bool is_address) {
  std::wstring page;
  GetIndexString(page, list, index);
  if (page.empty()) return;
  do_html_help(w_to_utf8(page), is_address);
}

std::string browser_address(const std::string& address) {
  std::string out;
  // The cut at 255 is made before escaping, so the result can grow to 765 characters at most. "a
  // b#c" becomes "a%20b%23c"; a '%' already there is kept, so an escaped space is not escaped
  // twice.
  for (char c : address.substr(0, 255)) {
    if (c == ' ') out += "%20";
    else if (c == '#') out += "%23";
    else out += c;
  }
  return out;
}

void goto_kdw_online(const std::string& address) {
  const std::string escaped = browser_address(address);
  // A page that did not open is said where the program's messages go, not passed over.
  if (const KVResult r = TKVPlatformUtilities::OpenPageInBrowser(TKVString1023(escaped.c_str()));
      r != kKVNoErr)
    platform::platform_log("The page " + escaped + " could not be opened: " + KVResultMeaning(r) + ".");
}
