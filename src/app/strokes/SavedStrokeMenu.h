// The saved strokes: the kept stroke stored under a name as a 'STRK' resource of the user's
// presets file, the Strokes submenu of the brush selector bar's menu that lists them (a choice
// makes it the kept stroke again and carries the check mark), Save Stroke and Delete Stroke.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "app/commands/CommandsTypes.h"
#include "base/ResourceMap.h"
#include "base/ReverseLookup.h"

namespace platform {
class Menu;
}

constexpr platform::ResType kStrokeResType = platform::MakeResType("STRK");
constexpr short kStrokeNameDialog = 318;
constexpr short kStrokeReplaceAlert = 319;
constexpr short kStrokeDeleteAlert = 529;
inline constexpr const char* kStrokesMenuKey = "MenuBrushPalette|Strokes";

struct SavedStrokesState {
  platform::Menu* stroke_resource_menu = nullptr;
  short last_checked_stroke_item = 0;  // the item with the check mark (from 1); 0 none
  std::string stroke_name;             // proposed for the next stroke saved
  CReverseLookup strokeKeyLookup;      // the menu's names back to the stored names
};
SavedStrokesState& saved_strokes_state();

// At start-up, once the menus are built: the menu, and string 6 of list 1 as the proposed name.
void init_stroke_menu();
// Lists the saved strokes in the Strokes submenu, in the presets file's order, by display name.
void redo_stroke_menu();
// The Strokes submenu's id; 0 while there is none.
short stroke_menu_id();
// A choice of the Strokes submenu: loads that stroke and, with `check`, moves the check mark to it.
void open_stroke_resource(short item, bool check);
// Makes the saved stroke shown as `display` the kept stroke; false (the kept stroke as it was)
// when there is none or it cannot be read.
bool set_stroke(const std::string& display);
// Save Stroke: asks for a name and stores the kept stroke; nothing without a kept point.
void save_stroke_resource();
// Asks for a name with dialog `dialog` (proposing `name`, which takes the name chosen) and stores
// `data` under it in `file`; alert `alert` asks before a resource of that name is replaced, which
// happens only once the new one is written. False when cancelled, declined or not stored.
bool save_handle_to_resource(std::span<const std::uint8_t> data, std::int16_t file, platform::ResType type,
                             std::string& name, short dialog, short alert);
// Checks the item of `menu` whose text is `name` and unchecks the others of the type's count;
// the item checked, 0 for none.
short recheck_resource_menu(platform::Menu* menu, platform::ResType type, const std::string& name);
// Deletes the saved stroke shown by `item` of `menu` after alert 529 asks.
void delete_stroke_resource(platform::Menu* menu, short item);
// Whether Delete Stroke has a stroke to delete: the one with the check mark.
bool saved_strokes_listed();

void CMDSaveStroke(const CMDParams& params);
void CMDDeleteStroke(const CMDParams& params);
