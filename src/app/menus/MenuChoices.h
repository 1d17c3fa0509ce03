// Menu choices and the menus' state: routing a chosen item to what performs it, bringing the menus
// up to date after a command, switching them off around modal dialogs, the Edit menu's Undo, Redo
// and Paste items, a document window's modified mark, and the Help menu and its pages.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/brushes/clone/CloneSource.h"
#include "app/commands/CommandsMenuState.h"

class canvas;
struct CutCopyPasteState;
struct undo_stack_entry;
namespace palettes {
class palette_obj;
}
namespace platform {
class Window;
struct MenuItem;
}  // namespace platform

// The Help menu: the last menu of the bar.
inline constexpr short kHelpMenuID = -16490;
// The string list of the help pages: Tech_Support 2, Guidebook 12.
inline constexpr short kHelpPagesList = 601;

// `menu_and_item`: the menu id in the high 16 bits, the item in the low 16.
void do_menu(long menu_and_item, short modifiers, palettes::palette_obj* object);
// The command key an item stands for: its own, else the one of the command record it carries
// (creator 'QLRD', tag 'GUID'); empty for none.
std::string command_key_of(const platform::MenuItem* item);
void update_last_commands();
// The menu layer's forms of menu_update and modal_menu_state (app/commands/CommandsMenuState.h),
// which the command table's hooks carry to the layers below.
void refresh_menus();
void set_menus_modal(bool on);
void undo_paste_enables();
// The Edit menu's enable states from the menu update categories: Copy when 27 (a selection or a
// current layer) has a value other than 0 and 17 (several layers selected) is 0; Cut when Copy is
// and 28 is not 1; Paste when 2 (a document is open) and 79 (the scrap holds something) are not
// 0. A category with no value (2) counts as not 0.
CutCopyPasteState cut_copy_paste_enables();
// Publishes those states in "enable-cut", "enable-copy" and "enable-paste".
void update_cut_copy_paste_state();
void UpdateWindowModification(platform::Window* window, bool modified);
void redo_windows_menu();

// The Help menu's items by UI key; filled by load_help_menu.
std::map<std::wstring, std::uint16_t>& help_menu_map();
// Builds the Help menu; a page item whose page is missing, or that no program could open, is grey.
void load_help_menu();
// The entry of the help pages list that a Help item opens (Tech_Support 2, Guidebook 12); 0 for an
// item that opens no page.
short help_page_of(const std::string& key);
// Whether that page is there (help_page_there), and there is a program to open it as well.
bool help_page_there(short index);
bool help_page_opens(short index);
// Help > Keyboard Shortcuts: the shortcuts dialog, as Customize Keys opens it.
void show_keyboard_shortcuts(short menu, short item);
void do_html_help(const std::string& page, bool is_address);
void do_html_help(short list, short index, bool is_address);
// Opens an address in the user's browser, spaces written "%20" and '#' "%23".
void goto_kdw_online(const std::string& address);
// The address as goto_kdw_online hands it to the browser.
std::string browser_address(const std::string& address);

// The zoom steps of the View menu (16.16 scales): in by 10/9 up to 16.0, out by 9/10 down to
// 0.01; the scale unchanged when it is at the limit already.
long zoom_in_step(long scale);
long zoom_out_step(long scale);

// What an undo step is called in the Edit menu ("Brush Stroke"): its own text, else the name of
// its operation's token (ScriptExtName|token).
std::wstring undo_display_name(const undo_stack_entry& entry);
// The token whose name titles a step: a step marked first and not second is named by the
// operation it stands for (tokens 31, 64, 93, 94, 95 and 99 as 7, 8, 6, 4, 3 and 5). Steps carry no
// such marks yet, so their own token names them.
short undo_name_token(short token, bool first_marker, bool second_marker);

// The last two effects run, as menu choices (menu id, item); 0xFFFF none.
struct LastEffects {
  std::uint16_t last_menu_id = 0xFFFF;
  std::uint16_t last_item_number = 0xFFFF;
  std::uint16_t next_to_last_menu_id = 0xFFFF;
  std::uint16_t next_to_last_item_number = 0xFFFF;
};
LastEffects& last_effects();
