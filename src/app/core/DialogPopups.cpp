/*
 * Runs dialog pop-ups of two kinds: user items, drawn and tracked here, and pop-up button
 * controls, which get no drawing function and report their choice as the item's value.
 * popup_install decides the kind once and keeps it in the record's flags, by which the later calls
 * branch. The caller's records are linked, newest first, from the dialog's reference value, so
 * they must stay alive while linked. Call popup_initialize before the first popup_install, and
 * popup_terminate while the dialog and its records still exist.
 */
#include "app/core/DialogPopups.h"

#include <cmath>

#include "app/commands/CommandsLabels.h"
#include "palettes/sliders/PaletteControls.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "platform/surfaces/Text.h"

namespace dialog_popup {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kGrey = 0xFF808080;
constexpr platform::FontSpec kSmallLabelFont{9.0, platform::FontWeight::Regular};
constexpr int kSmallHeight = 15;

popup_record* Chain(platform::Dialog* dialog) {
  // The cast is unchecked: the dialog's reference value must hold a popup_record or null and serve
  // no other purpose.
  return dialog ? static_cast<popup_record*>(dialog->refCon()) : nullptr;
}

Rect ToRect(const platform::Rect& r) {
  // Turns origin and size into edges, in the order top, left, bottom, right: x 10, y 20, 100 wide
  // and 19 high gives 20, 10, 39, 110.
  return {short(r.y), short(r.x), short(r.y + r.height), short(r.x + r.width)};
}

void Invalidate(popup_record* record) {
  if (record && record->dialog && record->item > 0) record->dialog->drawItem(record->item);
}

// The flag bits: the item is a pop-up button control; the caller supplied that control's menu.
constexpr unsigned char kControl = 1, kSuppliedMenu = 2;

// True only with a dialog present, so callers may use record->dialog after it without a test of
// their own.
bool IsControl(const popup_record* record) { return record && (record->flags & kControl) && record->dialog; }
bool HasSuppliedMenu(const popup_record* record) { return record && (record->flags & kSuppliedMenu); }

// Gives the control the record's menu, its id and its number of items where they differ.
void GiveControlMenu(const popup_record* record) {
  platform::Dialog& dialog = *record->dialog;
  if (dialog.itemMenu(record->item) != record->menu || dialog.itemMenuId(record->item) != record->menu_id)
    dialog.setItemMenu(record->item, record->menu, record->menu_id);
  const int count = record->menu ? record->menu->itemCount() : 0;
  if (dialog.itemMaximum(record->item) != count) dialog.setItemMaximum(record->item, count);
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2) {
  // The half pixel puts a line of width one on pixel centres, so it fills one row or column.
  cairo_move_to(cr, x1 + 0.5, y1 + 0.5);
  cairo_line_to(cr, x2 + 0.5, y2 + 0.5);
}

// The caller's variable, when there is one, wins over the record's own value, so a change the
// caller makes there counts at the next call.
short Selection(const popup_record* record) { return record->selection ? *record->selection : record->value; }

}  // namespace

void popup_initialize(platform::Dialog* dialog) {
  // An empty chain is what popup_install expects to find before the first record.
  if (dialog) dialog->setRefCon(nullptr);
}

// The record must not be in the dialog's chain already, or the chain would loop. record->value is
// left alone, so a caller that passes no selection variable must have set it beforehand.
void popup_install(popup_record* record, platform::Dialog* dialog, short item, short title_item,
                   short menu_id, platform::Menu* menu, short* selection, platform::UserItemDraw draw,
                   bool check_marks) {
  if (!record) return;
  record->flags = 0;
  // The kind is settled before the menu is looked for, because a control without a supplied menu
  // uses the one it already has.
  if (dialog && item != kNoItem && dialog->itemType(item) == platform::DialogItemType::PopupButton) {
    record->flags |= kControl;
    if (menu && menu_id != kNoMenu) record->flags |= kSuppliedMenu;
  }
  if (!menu && (record->flags & kControl)) menu = dialog->itemMenu(item);
  // Last resort: the menu list by id, then the menu texts. A loaded menu is adopted by the list,
  // so later pop-ups with the same id find it there; if loading fails the record has no menu.
  if (!menu && menu_id != kNoMenu) {
    auto& list = platform::MenuList::instance();
    menu = list.find(menu_id);
    if (!menu) {
      if (auto loaded = palettes::load_popup_menu(menu_id, UIItemResourceMap::strings())) {
        list.adopt(std::move(loaded), platform::MenuList::Placement::Hierarchical);
        menu = list.find(menu_id);
      }
    }
  }
  record->item = item;
  record->title_item = title_item;
  record->menu_id = menu_id;
  record->menu = menu;
  record->active = 1;
  record->selection = selection;
  record->dialog = dialog;
  record->window = dialog ? &dialog->window() : nullptr;
  record->next = nullptr;
  if (dialog && item != kNoItem) {
    record->item_rect = ToRect(dialog->itemRect(item));
    // New records go to the head of the chain. One without a dialog or item stays out of it, and
    // popup_terminate will not reach it.
    record->next = Chain(dialog);
    dialog->setRefCon(record);
    if (!(record->flags & kControl))
      dialog->setUserItemDraw(item, draw ? std::move(draw) : platform::UserItemDraw(popup_dialog_update));
  }
  if (dialog && title_item != kNoItem) record->title_rect = ToRect(dialog->itemRect(title_item));
  // IsControl reads the record's flags and dialog, so this has to follow their assignment above.
  if (IsControl(record)) {
    GiveControlMenu(record);
    dialog->setItemValue(item, Selection(record));
  } else if (check_marks) {
    recheck_popup(record, false);
  }
}

void popup_update(popup_record* record, cairo_t* cr) {
  if (!record || !cr) return;
  // The rectangle was stored by popup_install; an item moved later is still drawn at the old
  // place.
  const Rect& q = record->item_rect;
  const double left = q.left, top = q.top, bottom = q.bottom, right = q.right;
  const bool enabled = record->active != 0;
  cairo_save(cr);
  cairo_set_line_width(cr, 1.0);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  // The box, one pixel in from the bottom and right, and its shadow along them.
  platform::setSourceArgb(cr, kWhite);
  // A box 100 wide and 19 high is filled 99 by 18, which leaves the last column and row to the
  // shadow.
  cairo_rectangle(cr, left, top, right - 1 - left, bottom - 1 - top);
  cairo_fill(cr);
  platform::setSourceArgb(cr, enabled ? kBlack : kGrey);
  cairo_rectangle(cr, left + 0.5, top + 0.5, right - 2 - left, bottom - 2 - top);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);  // the lines take in both end pixels
  Line(cr, left + 3, bottom - 1, right - 1, bottom - 1);
  Line(cr, right - 1, bottom - 1, right - 1, top + 3);
  cairo_stroke(cr);
  // A disabled pop-up ends with its grey frame and shadow: no triangle and no text.
  if (!enabled) {
    cairo_restore(cr);
    return;
  }
  const bool tall = bottom - top > kSmallHeight;
  platform::setSourceArgb(cr, kBlack);
  // Boxes over 15 high get a triangle 12 wide and 6 deep, lower ones 8 by 4.
  if (tall) {
    cairo_move_to(cr, right - 5, top + 6);
    cairo_line_to(cr, right - 17, top + 6);
    cairo_line_to(cr, right - 11, top + 12);
  } else {
    cairo_move_to(cr, right - 5, top + 5);
    cairo_line_to(cr, right - 13, top + 5);
    cairo_line_to(cr, right - 9, top + 9);
  }
  cairo_close_path(cr);
  cairo_fill(cr);
  // Boxes hardly wider than high have no room for text: at 19 high the text starts at a width of
  // 25.
  if (right - left - 5 > bottom - top) {
    const platform::FontSpec font = tall ? platform::kDialogFont : kSmallLabelFont;
    const double baseline = tall ? bottom - 6 : bottom - 4;
    std::string text = popup_get_selected_string(record);
    const double width = platform::textWidth(text, font);
    const double inner = right - left - 14;
    double x = 0;
    // For a box 100 wide `inner` is 86: text of 78 or more is cut to 78 and starts 5 from the
    // left. Text 40 wide is centred in the 86 and starts at 23.
    if (width >= inner - 8) {
      text = platform::truncateEnd(text, right - left - 22, font);
      x = left + 5;
    } else {
      x = std::floor((left + right - width - 14) / 2);
    }
    // The clip keeps glyphs off the shadow; the restore below lifts it again.
    cairo_rectangle(cr, left, top, right - 1 - left, bottom - 1 - top);
    cairo_clip(cr);
    platform::drawText(cr, text, x, baseline, font, kBlack);
  }
  cairo_restore(cr);
}

void popup_dialog_update(platform::Dialog& dialog, int item, cairo_t* cr) {
  for (popup_record* r = Chain(&dialog); r; r = r->next)
    if (r->item == item) return popup_update(r, cr);
}

bool popup_is_arrow_only(const popup_record& record) {
  const int width = record.item_rect.right - record.item_rect.left;
  const int height = record.item_rect.bottom - record.item_rect.top;
  // Integer division rounds the limit down: at a height of 15 it is 22, so a width of 22 is
  // arrow-only and 23 is not.
  return !(width > 3 * height / 2);
}

platform::Point popup_menu_origin(const popup_record& record) {
  if (popup_is_arrow_only(record)) return {record.item_rect.right + 1, record.item_rect.top};
  return {record.item_rect.left, record.item_rect.top};
}

// The caller's selection must still hold the old choice on entry, since it is what the new one is
// compared with.
bool popup_respond(popup_record* record) {
  if (!record || !record->active) return false;
  if (IsControl(record)) {
    // The control has tracked the click already: its value is the choice.
    const short chosen = short(record->dialog->itemValue(record->item));
    if (chosen == Selection(record)) return false;
    if (record->selection) *record->selection = chosen;
    record->value = chosen;
    return true;
  }
  if (!record->menu || !record->dialog) return false;
  platform::Dialog& dialog = *record->dialog;
  const platform::Rect content = dialog.contentBounds();
  const platform::Point local = popup_menu_origin(*record);
  // The origin is relative to the dialog's content, so the content's own position is added for the
  // menu.
  const platform::Point at{content.x + local.x, content.y + local.y};
  platform::Backend& backend = dialog.host().backend();
  const short current = Selection(record);
  const short chosen =
      platform::popUpMenuSelect(backend, *record->menu, at, current, backend.events().lastPointer());
  // Zero or less means nothing was chosen; picking the current item again counts as no change
  // either.
  if (chosen <= 0 || chosen == current) return false;
  if (!popup_is_arrow_only(*record)) {
    // Only two marks are touched, so the others must be right already; recheck_popup sets them
    // all.
    record->menu->checkItem(current, false);
    record->menu->checkItem(chosen, true);
  }
  if (record->selection) *record->selection = chosen;
  record->value = chosen;
  // Redrawing comes after the store, because popup_update takes its text from the selection.
  Invalidate(record);
  return true;
}

// For use after the caller has changed its selection variable. A control just gets the new value,
// and `invalidate` has no effect on it.
void recheck_popup(popup_record* record, bool invalidate) {
  if (!record) return;
  if (IsControl(record)) return record->dialog->setItemValue(record->item, Selection(record));
  if (record->menu) {
    const short selected = Selection(record);
    // Items count from 1, so a selection of 0 or beyond the last item leaves none checked.
    for (short i = 1; i <= record->menu->itemCount(); ++i) record->menu->checkItem(i, i == selected);
  }
  if (invalidate) Invalidate(record);
}

void popup_enable(popup_record* record) {
  // A pop-up that is active already is left alone, which saves a redraw.
  if (!record || record->active) return;
  record->active = 1;
  if (IsControl(record)) record->dialog->setItemEnabled(record->item, true);
  Invalidate(record);
}

void popup_disable(popup_record* record) {
  if (!record || !record->active) return;
  record->active = 0;
  if (IsControl(record)) record->dialog->setItemEnabled(record->item, false);
  Invalidate(record);
}

// For use after the items of the record's menu were changed in place: a control with a supplied
// menu gets its new item count, a user item is redrawn. A null record does nothing.
void modify_popup_menu(popup_record* record) {
  if (IsControl(record)) {
    if (!HasSuppliedMenu(record)) return;  // the control's own menu
    GiveControlMenu(record);
  }
  Invalidate(record);
}

// The selection and check marks are not adjusted to the new menu; recheck_popup does that. The
// replaced menu is not taken off the menu list here.
void switch_popup_menu(popup_record* record, short menu_id, platform::Menu* menu) {
  if (!record || menu_id == kNoMenu || !menu) return;
  if (IsControl(record) && !HasSuppliedMenu(record)) return;
  record->menu_id = menu_id;
  record->menu = menu;
  if (IsControl(record)) GiveControlMenu(record);
  Invalidate(record);
}

void popup_remove(popup_record* record) {
  if (!record) return;
  // A control's supplied menu belongs to the caller and stays; any other menu goes, the control
  // letting go of it first.
  if (record->menu_id != kNoMenu && IsControl(record)) {
    if (HasSuppliedMenu(record)) return;
    record->dialog->setItemMenu(record->item, nullptr, record->menu_id);  // the menu is going
  }
  if (record->menu_id != kNoMenu) {
    platform::MenuList& list = platform::MenuList::instance();
    // Compared by address as well as id, so a different menu listed under the same id is not
    // removed in its place.
    if (record->menu && list.find(record->menu->id()) == record->menu) list.remove(record->menu->id());
    record->menu = nullptr;
    // With the id gone, a second call does not try to remove the menu again.
    record->menu_id = kNoMenu;
  }
  if (record->dialog && record->item > 0) record->dialog->setUserItemDraw(record->item, {});
}

// The records are not freed: they belong to the caller, who may release them once the chain is
// cleared below.
void popup_terminate(platform::Dialog* dialog) {
  for (popup_record* r = Chain(dialog); r && r->dialog == dialog;) {
    popup_record* next = r->next;
    popup_remove(r);
    r = next;
  }
  if (dialog) dialog->setRefCon(nullptr);
}

// Returns a copy, so the text outlives later changes to the menu; without a record, menu or
// matching item it is empty.
std::string popup_get_selected_string(const popup_record* record) {
  if (!record || !record->menu) return {};
  const platform::MenuItem* item = record->menu->item(Selection(record));
  return item ? item->text : std::string();
}

}  // namespace dialog_popup
