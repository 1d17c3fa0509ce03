/*
 * Runs two modal dialogs for custom palettes: an organizer that renames, deletes, imports and
 * exports them, and one that puts a menu command on a palette as a button. The organizer works on
 * CustomPaletteList, which keeps card numbers and must be rebuilt after the cards change. The
 * second dialog collects a choice from the menu bar or from a palette's menu, then hands it to
 * tear_off_menu with the chosen card. A choice packs the menu's id in its high 16 bits and the
 * item number in its low 16.
 */
#include "app/windows/CustomPaletteDialogs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/commands/CommandsLabels.h"
#include "app/commands/CommandsMenuState.h"
#include "app/core/CommandsShortcuts.h"
#include "app/core/FileDialogs.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/PaletteLayoutDialogs.h"
#include "documents/files/SavedSFState.h"
#include "framework/controls/Menu.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/PaletteObj.h"
#include "palettes/controls/Buttons.h"
#include "palettes/WindowObjects.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

namespace {

using palettes::CScoreCardMgr;
using palettes::score_card_object;
using Vonti::Tessary::UI::Palettes::CustomPalettes;

constexpr int kDone = 1;
constexpr int kPaletteList = 4;
constexpr int kRename = 5;
constexpr int kDelete = 6;
constexpr int kImport = 7;
constexpr int kExport = 8;
constexpr short kMostSelected = 256;
constexpr int kRowHeight = 16;
constexpr int kScrollBarWidth = 15;

constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kCommandText = 5;
constexpr int kTarget = 7;
constexpr int kFrame = 8;

constexpr std::uint32_t kPaletteFileType = 0x50414C46;  // 'PALF'
constexpr short kFileDialogList = 50;
constexpr short kExportPrompt = 3;
constexpr short kImportPrompt = 4;
constexpr short kTitleMax = 31;
constexpr Rect kTearOffRect{100, 100, 200, 200};

std::string title_of(const score_card_object* card) {
  // The name is a length byte followed by that many characters, with no need for a terminator: 3,
  // 'A', 'b', 'c' gives "Abc".
  return std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]);
}

bool GetSaveFilePath(std::string& path) {
  return PSaveFileDialog(&path, EntryText(kFileDialogList, kExportPrompt), EntryText(1, 6), kPaletteFileType,
                         SavedSFState::CustomPalettes());
}

bool GetOpenFilePath(std::string& path) {
  std::uint32_t type = 0;
  const std::uint32_t types[] = {kPaletteFileType};
  return POpenFileDialog(&path, type, EntryText(kFileDialogList, kImportPrompt), 1, types,
                         SavedSFState::CustomPalettes());
}

// The list inside item 4, 15 pixels narrower for the scroll bar's room.
platform::Rect list_rect(const platform::Dialog& dialog) {
  platform::Rect r = dialog.itemRect(kPaletteList);
  r.width -= kScrollBarWidth;
  return r;
}

void draw_list(const CustomPaletteList& list, const platform::Dialog& dialog, cairo_t* cr) {
  const platform::Rect r = list_rect(dialog);
  cairo_save(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset puts the one-pixel line just outside the list: with r.x 20 it is centred
  // on 19.5 and covers 19 to 20. It is stroked before the clip is set, which would cut it off.
  cairo_rectangle(cr, r.x - 0.5, r.y - 0.5, r.width + 1, r.height + 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_clip(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (int row = 0; row < list.rows(); ++row) {
    const int top = r.y + row * kRowHeight;
    // Rows that start below the list are not drawn; one that starts inside but runs over the edge
    // is cut by the clip.
    if (top >= r.y + r.height) break;
    if (list.isSelected(row)) {
      cairo_set_source_rgb(cr, 0.2, 0.4, 0.8);
      cairo_rectangle(cr, r.x, top, r.width, kRowHeight);
      cairo_fill(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
    } else {
      cairo_set_source_rgb(cr, 0, 0, 0);
    }
    cairo_move_to(cr, r.x + 4, top + 12);
    cairo_show_text(cr, title_of(list.card(row)).c_str());
  }
  cairo_restore(cr);
}

void set_buttons(platform::Dialog& dialog, short selected) {
  const OrganizerButtons b = organizer_buttons(selected);
  dialog.setItemEnabled(kRename, b.rename);
  dialog.setItemEnabled(kDelete, b.remove);
  dialog.setItemEnabled(kExport, b.exportFile);
}

std::string menu_item_text(long choice) {
  // For example, 0x00D20003 is item 3 of menu 210. A menu or item that is not found gives an empty
  // text.
  platform::Menu* menu = platform::MenuList::instance().find(short(choice >> 16));
  const platform::MenuItem* item = menu ? menu->item(short(choice & 0xFFFF)) : nullptr;
  return item ? item->text : std::string();
}

}  // namespace

// ---- the organizer --------------------------------------------------------------------------

void CustomPaletteList::rebuild() {
  // Empty card places are skipped, so a row number is not a card number: with cards at the first
  // and third custom places, row 1 stands for the third. `selected_` runs parallel to `slots_` and
  // must keep its size.
  slots_.clear();
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n)
    if (CScoreCardMgr::GetAt(n)) slots_.push_back(n);
  selected_.assign(slots_.size(), false);
  anchor_ = -1;
}

// A toggle wins over an extend when both are set, and an extend without an anchor acts as a plain
// click. A plain click outside the rows clears the selection but leaves the anchor.
void CustomPaletteList::click(int row, bool extend, bool toggle) {
  if (row < 0 || row >= rows()) {
    if (!extend && !toggle) selected_.assign(slots_.size(), false);
    return;
  }
  if (toggle) {
    selected_[std::size_t(row)] = !selected_[std::size_t(row)];
  } else if (extend && anchor_ >= 0) {
    selected_.assign(slots_.size(), false);
    for (int r = std::min(anchor_, row); r <= std::max(anchor_, row); ++r) selected_[std::size_t(r)] = true;
    // The anchor stays put, so later ranges start from the same row: with anchor 2, extending to 5
    // selects 2 to 5, and then extending to 1 selects 1 to 2.
    return;
  } else {
    selected_.assign(slots_.size(), false);
    selected_[std::size_t(row)] = true;
  }
  anchor_ = row;
}

score_card_object* CustomPaletteList::card(int row) const {
  return row >= 0 && row < rows() ? CScoreCardMgr::GetAt(slots_[std::size_t(row)]) : nullptr;
}

// Counts all selected rows but stores no more than `max` cards, so the answer can exceed what was
// stored. A null `cards` just counts.
short GetSelectedScoreCards(const CustomPaletteList& list, score_card_object** cards, short max) {
  short count = 0;
  for (int row = 0; row < list.rows(); ++row) {
    if (!list.isSelected(row)) continue;
    if (cards && count < max) cards[count] = list.card(row);
    ++count;
  }
  return count;
}

// Renaming needs exactly one palette; deleting and exporting take one or more.
OrganizerButtons organizer_buttons(short selected) { return {selected == 1, selected > 0, selected > 0}; }

void do_cust_pal_organizer(platform::DialogHost& host) {
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kCustomPaletteOrganizerDialog);
  if (!dialog) return;
  CustomPaletteList list;
  list.rebuild();
  dialog->setUserItemDraw(kPaletteList,
                          [&](platform::Dialog& d, int, cairo_t* cr) { draw_list(list, d, cr); });
  set_buttons(*dialog, 0);
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
    if (event.type == platform::EventType::MouseDown) {
      const platform::Rect content = d.contentBounds();
      // Item rectangles are relative to the dialog's content, so the screen position is converted
      // before the test.
      const platform::Point at{event.where.x - content.x, event.where.y - content.y};
      const platform::Rect r = list_rect(d);
      if (r.contains(at)) {
        const int row = (at.y - r.y) / kRowHeight;
        // The space below the last row is passed as -1, so that a plain click there clears the
        // selection. With the list's top at 40, a press at 75 is 35 down and falls in row 2.
        list.click(row < list.rows() ? row : -1, (event.modifiers & platform::kShift) != 0,
                   (event.modifiers & (platform::kControl | platform::kCommand)) != 0);
        set_buttons(d, GetSelectedScoreCards(list, nullptr, 0));
        d.drawItem(kPaletteList);
        hit = 0;
        return true;
      }
    }
    return standard ? standard(d, event, hit) : false;
  };
  const auto refresh = [&] {
    // Rebuilding drops the selection along with the old card numbers, which is why the buttons are
    // set for zero selected.
    list.rebuild();
    set_buttons(*dialog, 0);
    dialog->drawItem(kPaletteList);
    CustomPalettes::RebuildCustomPalettesMenu();
  };
  set_arrow_cursor();
  dialog->show();
  ModalMenus modal;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kDone || hit <= 0) break;
    score_card_object* cards[kMostSelected] = {};
    // The count may be higher than the array holds, so it is limited to 256 before it is used with
    // `cards`.
    const short selected = std::min(GetSelectedScoreCards(list, cards, kMostSelected), kMostSelected);
    switch (hit) {
      case kRename: {
        if (selected != 1 || !cards[0]) break;
        std::string name = title_of(cards[0]);
        if (!do_palette_name_dlog(host, name, 0)) break;
        const std::string cut = Vonti::Tessary::Commands::cut_text(name, kTitleMax);
        // The length byte and the characters must change together, since readers of the name rely
        // on the length alone.
        cards[0]->name[0] = static_cast<unsigned char>(cut.size());
        std::copy(cut.begin(), cut.end(), cards[0]->name + 1);
        refresh();
        // Uses the card fetched before refresh, as the list no longer has a selection to fetch it
        // from.
        cards[0]->Update(false);
        break;
      }
      case kDelete:
        if (selected == 0) break;
        CustomPalettes::DeleteCustomPalettes(cards, selected);
        // Must follow the deletion, because the list still holds numbers taken while the deleted
        // cards were there.
        refresh();
        break;
      case kImport: {
        std::string path;
        if (!GetOpenFilePath(path)) break;
        CustomPalettes::LoadCustomPalettes(path.c_str());
        refresh();
        break;
      }
      case kExport: {
        std::string path;
        // The selection is tested first, so no file dialog opens when there is nothing to write.
        if (selected == 0 || !GetSaveFilePath(path)) break;
        CustomPalettes::SaveCustomPalettes(path.c_str(), cards, selected);
        break;
      }
      default:
        break;
    }
  }
}

// ---- adding a menu command ------------------------------------------------------------------

void fill_target_menu(platform::Menu& menu) {
  while (menu.itemCount() > 1) menu.removeItem(menu.itemCount());
  // Item 1, the entry for a new palette, is kept. A separator becomes item 2 and the cards follow
  // from item 3; target_palette counts on this layout. Without custom cards there is no separator
  // either.
  if (CScoreCardMgr::GetCount() <= CScoreCardMgr::kFirstCustomCard) return;
  menu.appendItem("-");
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n)
    if (const score_card_object* card = CScoreCardMgr::GetAt(n)) menu.appendItem(title_of(card));
}

// Undoes fill_target_menu's numbering and must skip empty places as it does. Value 3 gives the
// first card and 5 the third. The separator's value 2 starts at -1, never reaches 0 and so answers
// null, like item 1.
score_card_object* target_palette(short value) {
  if (value <= 1) return nullptr;
  short wanted = short(value - 3);
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n) {
    score_card_object* card = CScoreCardMgr::GetAt(n);
    if (!card) continue;
    if (wanted == 0) return card;
    --wanted;
  }
  return nullptr;
}

palettes::palette_obj* tear_off_menu(long choice, score_card_object* card) {
  if (!card) {
    card = CustomPalettes::Create(kTearOffRect, -1, nullptr,
                                  Vonti::Tessary::UI::Palettes::kNewPaletteBodyHeight, true);
    if (!card) return nullptr;
  }
  platform::Menu* menu = platform::MenuList::instance().find(short(choice >> 16));
  const short item = short(choice & 0xFFFF);
  const auto* data =
      menu ? static_cast<const ItemData*>(menu->itemProperty(
                 item, Vonti::Tessary::Framework::kItemDataCreator, Vonti::Tessary::Framework::kItemDataTag))
           : nullptr;
  // `data` can be set only if the menu was found, so `menu` may be used without a test from here
  // on. An item without a guid has no command to put on a button.
  if (!data || data->guid.empty()) return nullptr;
  std::wstring label;
  GetUIItemString(data->guid, label);
  const std::string text = Vonti::Tessary::Commands::cut_text(TKVStringUTF8(label).ToUTF8(), kTitleMax);
  palettes::palette_obj* button =
      CustomPalettes::AddMenuCommand(card, text.c_str(), text.c_str(), data->guid.c_str());
  if (!button) return nullptr;
  // The button takes over the menu item's state at this moment: it starts disabled if either the
  // item or its whole menu is.
  if (!menu->enabled() || !menu->isItemEnabled(item)) button->Enable(false, false);
  if (auto* push = dynamic_cast<push_btn_object*>(button))
    push->font = push->font_style = push->font_size = -1;
  CustomPalettes::RefreshPalette(card->palette);
  return button;
}

void do_tear_off_menu_dlog(platform::DialogHost& host, long choice) {
  constexpr short kAppleMenu = 1;
  const short start_menu = short(choice >> 16);
  // Refused before the shared flag is raised or a dialog is made. A choice of 0 is allowed and
  // starts the dialog with nothing chosen.
  if (choice && (start_menu == kAppleMenu || start_menu == kUntearableMenu)) return;
  tear_off_menu_result = 0;
  // Shared with the palettes' menus for as long as the dialog runs, so each way out from here must
  // lower it again.
  tearing_off_menu = true;
  // A local copy of the loaded menu's texts, so adding palettes does not alter the loaded one. It
  // is declared before the dialog that uses it and therefore outlives it.
  platform::Menu targets(kCustomPaletteTargetMenu, "Add To");
  if (platform::Menu* loaded = platform::MenuList::instance().find(kCustomPaletteTargetMenu)) {
    for (short i = 1; i <= loaded->itemCount(); ++i) targets.appendItem(loaded->item(i)->text);
  }
  // fill_target_menu keeps item 1 as the new-palette entry, so there must be one before it runs.
  if (targets.itemCount() == 0) targets.appendItem("New Custom Palette");
  fill_target_menu(targets);
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kAddCommandDialog);
  if (!dialog) {
    tearing_off_menu = false;
    return;
  }
  dialog->setItemMenu(kTarget, &targets, kCustomPaletteTargetMenu);
  dialog->setItemValue(kTarget, 1);
  dialog->setUserItemDraw(kFrame, [](platform::Dialog& d, int item, cairo_t* cr) {
    frame_the_titled_box(d, cr, d.itemRect(item), item, true);
  });
  long chosen = choice;
  // Shows the text of `chosen` and allows OK only once there is a choice. It reads `chosen` by
  // reference, so it must be called after each change.
  const auto show_choice = [&] {
    dialog->setItemText(kCommandText, chosen ? menu_item_text(chosen) : std::string());
    dialog->setItemEnabled(kOk, chosen != 0);
  };
  show_choice();
  menu_update();
  platform::Backend* backend = window_object_hooks().backend;
  const platform::ModalFilter standard = StandardModalFilter();
  const platform::ModalFilter filter = [&](platform::Dialog& d, platform::Event& event, int& hit) {
    // Without a backend neither the menu bar nor the palettes can be picked from, and the event
    // goes straight to the standard filter.
    if (event.type == platform::EventType::MouseDown && backend) {
      if (platform::inMenuBar(backend->screen(), event.where)) {
        set_arrow_cursor();
        long picked = platform::MenuSelect(*backend, event.where);
        platform::setMenuBarHilite(0);
        if ((picked >> 16) == kUntearableMenu) picked = 0;
        // A press that picks nothing, or picks from the untearable menu, leaves the earlier choice
        // standing.
        if (picked) chosen = picked;
        show_choice();
        hit = 0;
        return true;
      }
      const platform::WindowHit under = platform::findWindow(backend->screen(), event.where);
      if (under.window && under.window != &d.window() && under.part == platform::WindowPart::Content)
        if (window_obj* object = find_object(under.window); object && object->mouse_down_event) {
          // A palette's menus hand their choice back here instead of running it.
          tear_off_menu_result = 0;
          // The palette's handler is given the position relative to its own window's content,
          // through a copy, so `event` stays as it was.
          const platform::Rect content = platform::contentRect(*under.window);
          platform::Event local = event;
          local.where = {event.where.x - content.x, event.where.y - content.y};
          object->mouse_down_event(object, local);
          // The result was zeroed before the call, so a value here comes from this press and not
          // from an earlier one.
          if (tear_off_menu_result && (tear_off_menu_result >> 16) != kUntearableMenu)
            chosen = tear_off_menu_result;
          show_choice();
          hit = 0;
          return true;
        }
    }
    return standard ? standard(d, event, hit) : false;
  };
  set_arrow_cursor();
  dialog->show();
  bool confirmed = false;
  for (;;) {
    const int hit = dialog->modal(filter);
    if (hit == kCancel || hit <= 0) break;
    if (hit == kOk && chosen) {
      confirmed = true;
      break;
    }
  }
  // The target must be read while the dialog still exists.
  const short value = short(dialog->itemValue(kTarget));
  dialog.reset();
  // Lowered before the menus are updated and the button is made, so neither runs in the picking
  // state.
  tearing_off_menu = false;
  menu_update();
  if (confirmed) tear_off_menu(chosen, target_palette(value));
}

void CMDCustomPaletteOrganizer(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) do_cust_pal_organizer(*host);
}

void CMDTearOffMenu(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) do_tear_off_menu_dlog(*host, 0);
}
