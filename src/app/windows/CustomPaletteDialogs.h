// The custom palettes' two dialogs: the organizer (rename, delete, import and export palettes)
// and the dialog that adds a menu command, chosen from the menu bar or a palette's menu, to a
// custom palette or a new one. Their lists' and menus' workings stand apart from the dialogs.
#pragma once

#include <vector>

#include "app/commands/CommandsTypes.h"

namespace palettes {
class palette_obj;
class score_card_object;
}  // namespace palettes
namespace platform {
class DialogHost;
class Menu;
}  // namespace platform

constexpr short kCustomPaletteOrganizerDialog = 159;
constexpr short kAddCommandDialog = 526;
constexpr short kCustomPaletteTargetMenu = 524;
// Choices from this menu are never torn off.
constexpr short kUntearableMenu = 185;

// The organizer's list: one row a custom palette in slot order, any number selected.
class CustomPaletteList {
 public:
  void rebuild();
  int rows() const { return int(slots_.size()); }
  bool isSelected(int row) const { return row >= 0 && row < rows() && selected_[std::size_t(row)]; }
  // A press on `row` (-1: below the rows): alone it selects that row only, with shift the rows
  // from the last one pressed, with control (or command) it adds or takes the row.
  void click(int row, bool extend, bool toggle);
  palettes::score_card_object* card(int row) const;

 private:
  std::vector<short> slots_;
  std::vector<bool> selected_;
  int anchor_ = -1;
};

// Counts the selected rows and fills `cards` with up to `max` of their palettes (nothing filled
// when `cards` is null); the number of selected rows.
short GetSelectedScoreCards(const CustomPaletteList& list, palettes::score_card_object** cards, short max);

// Which of Rename, Delete and Export the organizer enables with `selected` rows selected.
struct OrganizerButtons {
  bool rename = false;
  bool remove = false;
  bool exportFile = false;
};
OrganizerButtons organizer_buttons(short selected);

void do_cust_pal_organizer(platform::DialogHost& host);

// Fills the target pop-up: its first item (a new palette), then a separator and one item a
// custom palette when there is any past slot 45.
void fill_target_menu(platform::Menu& menu);
// The custom palette of target item `value` (1 a new palette: null); null when there is none.
palettes::score_card_object* target_palette(short value);

// Runs the dialog that adds a command, starting with `choice` (menu × 65536 + item, or 0).
void do_tear_off_menu_dlog(platform::DialogHost& host, long choice);
// Adds a button for the menu item of `choice` to `card`, or to a new custom palette at (100,
// 100) when null; the button, or null when the item carries no command.
palettes::palette_obj* tear_off_menu(long choice, palettes::score_card_object* card);

void CMDCustomPaletteOrganizer(const CMDParams& params);
void CMDTearOffMenu(const CMDParams& params);
