// The pop-up menus of the program's dialogs: a box drawn on a user item (frame, shadow, a
// downward triangle and the chosen item's text) that drops its menu when clicked and keeps its
// check marks in step with the caller's selection. A dialog's pop-ups are chained through its
// reference value, so that the default drawing and the tear-down find them.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>

#include "picture/hooks/PaletteHooks.h"
#include "platform/dialogs/Dialog.h"

namespace dialog_popup {

inline constexpr short kNoMenu = -1;  // 0xFFFF: no menu id, or the menu has gone
inline constexpr short kNoItem = -1;

void popup_initialize(platform::Dialog* dialog);
// Sets the record up on the dialog's user item `item`: the menu supplied (the caller keeps it) or,
// without one, menu `menu_id` of the menu texts (then owned by the menu list until removed); the
// drawing `draw` or, without one, popup_dialog_update; check marks put in step when asked.
void popup_install(popup_record* record, platform::Dialog* dialog, short item, short title_item,
                   short menu_id, platform::Menu* menu, short* selection, platform::UserItemDraw draw,
                   bool check_marks);
// Draws the box into `cr` (content coordinates).
void popup_update(popup_record* record, cairo_t* cr);
// The default drawing of a user item: the record of that dialog and item in the chain.
void popup_dialog_update(platform::Dialog& dialog, int item, cairo_t* cr);
// After a click in the item: drops the menu; true when another item was chosen (then stored in the
// caller's selection, the check moved and the box redrawn).
bool popup_respond(popup_record* record);
void recheck_popup(popup_record* record, bool invalidate);
void popup_enable(popup_record* record);
void popup_disable(popup_record* record);
void modify_popup_menu(popup_record* record);
void switch_popup_menu(popup_record* record, short menu_id, platform::Menu* menu);
void popup_remove(popup_record* record);
void popup_terminate(platform::Dialog* dialog);
std::string popup_get_selected_string(const popup_record* record);
inline void resize_popup(popup_record*) {}

// Where a pop-up's menu drops (content coordinates): at its left edge for a box wider than one and
// a half times its height, else to its right (an arrow-only pop-up, which shows no check marks).
platform::Point popup_menu_origin(const popup_record& record);
bool popup_is_arrow_only(const popup_record& record);

}  // namespace dialog_popup
