/*
 * Offers the document's mask channels in a menu, runs a modal dialog, then turns the chosen menu
 * position back into a channel and loads or saves the selection with the chosen operation. The
 * load menu can start with the current layer's opacity; the save menu starts with a new channel
 * and a line. The positions hold because the rows are gathered once and appended to the menu in
 * the same order. The menu is a local lent to the dialog, so the choice is read, the menu detached
 * and the dialog destroyed before the work starts.
 */
#include "app/selection/LoadSaveSelectionDialogs.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/dialogs/DialogServices.h"
#include "app/dialogs/TextFormat.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/records/CanvasRecords.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/MaskList.h"
#include "selection/masks/MaskStore.h"

namespace {

// Items 5 to 8 are the combine operations, and an operation's number is its item less 5.
constexpr int kOk = 1, kCancel = 2, kSourceItem = 4, kFirstOpItem = 5, kLastOpItem = 8;
constexpr int kNameLabelItem = 10, kNameItem = 11;
// The save menu's items before the channels: the new channel (from the resources) and a line.
constexpr short kChannelsAfter = 2;
constexpr std::size_t kLongestName = 31;

// Mask names start with a length byte, followed by that many bytes of text without a terminator.
std::string NameOf(mask_entry const* row) {
  return std::string(reinterpret_cast<char const*>(row->name + 1), row->name[0]);
}

// The rows a selection can be loaded from or saved into: channels and the layer mask, in list order.
std::vector<mask_entry*> ChannelRows(canvas* doc) {
  std::vector<mask_entry*> rows;
  // A null row marks the end of the list. The vector holds pointers to the document's own rows, so
  // it is good only while that list stands unchanged.
  for (int i = 0; mask_entry* row = get_nth_mask(doc, i); ++i)
    if (mask_type_has_store(row->type)) rows.push_back(row);
  return rows;
}

// The current layer when its opacity can become the selection.
picture* OpacityLayer(canvas* doc) {
  cruiser* item = doc->current_layer;
  if (!item) return nullptr;
  LayerKind const& kind = kind_of(item);
  // The conditional covers the whole "or": either kind of layer gives the cast, other kinds give
  // null.
  return kind.real_picture || kind.media() ? static_cast<picture*>(item) : nullptr;
}

// Item 7 switched on gives operation 2; with none switched on the answer is replace.
short ChosenOp(platform::Dialog& d) {
  for (int item = kFirstOpItem; item <= kLastOpItem; ++item)
    if (d.itemValue(item)) return short(item - kFirstOpItem);
  return kCombineReplace;
}

void SetOp(platform::Dialog& d, short op) {
  for (int item = kFirstOpItem; item <= kLastOpItem; ++item) d.setItemValue(item, item - kFirstOpItem == op);
}

// Counts the bytes that start a character. UTF-8 continuation bytes have the form 10xxxxxx and are
// skipped, so an e with an acute accent (C3 A9) counts once.
std::size_t Characters(std::string const& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// The new-channel choice shows the name and fixes the operation at replace; a channel shows the
// four operations instead.
void ShowChoice(platform::Dialog& d, bool new_channel) {
  if (new_channel) SetOp(d, kCombineReplace);
  for (int item = kFirstOpItem; item <= kLastOpItem; ++item) d.setItemEnabled(item, !new_channel);
  d.setItemHidden(kNameLabelItem, !new_channel);
  d.setItemHidden(kNameItem, !new_channel);
  if (new_channel) d.setFocus(kNameItem);
}

// Only the first item's text is taken from the resource menu; when the menu or that item is
// missing, the plain word stands in.
std::string NewChannelText() {
  platform::Menu* resource =
      platform::MenuList::instance().load(kSaveSelectionMenu, platform::MenuList::Placement::Off);
  platform::MenuItem const* first = resource ? resource->item(1) : nullptr;
  return first ? first->text : std::string("New");
}

}  // namespace

bool do_load_selection(platform::DialogHost& host, canvas* doc) {
  if (!doc) return false;
  platform::Menu menu(kLoadSelectionMenu, "");
  picture* layer = OpacityLayer(doc);
  if (layer) {
    std::string const format = EntryText(kMaskStringList, kLayerOpacityItemString);
    // An empty format falls back to the bare layer name.
    menu.appendItem(FormatMessage(format.empty() ? "%s" : format, {std::string(layer->name)}));
  }
  std::vector<mask_entry*> const rows = ChannelRows(doc);
  for (mask_entry* row : rows) menu.appendItem(NameOf(row));
  // Neither a layer nor a channel to load, so no dialog is shown.
  if (menu.itemCount() == 0) return false;
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kLoadSelectionDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  d.setItemMenu(kSourceItem, &menu, kLoadSelectionMenu);
  d.setItemMaximum(kSourceItem, menu.itemCount());
  d.setItemValue(kSourceItem, 1);
  SetOp(d, kCombineReplace);
  set_arrow_cursor();
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  for (;;) {
    int const hit = d.modal(StandardModalFilter());
    if (hit == kOk) {
      accepted = true;
      break;
    }
    if (hit == kCancel || hit == 0) break;
  }
  short const op = ChosenOp(d);
  int const choice = d.itemValue(kSourceItem);
  d.setItemMenu(kSourceItem, nullptr, 0);
  dialog.reset();
  modal_menu_state(false);
  if (!accepted) return false;
  bool loaded = false;
  if (layer && choice == 1) {
    loaded = load_layer_to_selection(doc, layer, op);
  } else {
    // With a layer on top, choice 3 gives n = 2 and rows[1]; without one it gives rows[2]. The
    // range check also drops a choice of 0.
    int const n = choice - (layer ? 1 : 0);
    if (n >= 1 && n <= int(rows.size())) loaded = load_mask_to_selection(doc, rows[size_t(n - 1)], op);
  }
  if (loaded) doc->changed = true;
  return loaded;
}

bool do_save_selection(platform::DialogHost& host, canvas* doc) {
  if (!doc) return false;
  platform::Menu menu(kSaveSelectionMenu, "");
  menu.appendItem(NewChannelText());
  std::vector<mask_entry*> const rows = ChannelRows(doc);
  short const line = menu.appendItem("-");
  menu.disableItem(line);
  for (mask_entry* row : rows) menu.appendItem(NameOf(row));
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kSaveSelectionDialog);
  if (!dialog) return false;
  platform::Dialog& d = *dialog;
  d.setItemMenu(kSourceItem, &menu, kSaveSelectionMenu);
  d.setItemMaximum(kSourceItem, menu.itemCount());
  d.setItemValue(kSourceItem, 1);
  ShowChoice(d, true);
  set_arrow_cursor();
  d.show();
  modal_menu_state(true);
  bool accepted = false;
  bool was_new = true;
  for (;;) {
    int const hit = d.modal(StandardModalFilter());
    if (hit == kCancel || hit == 0) break;
    if (hit == kSourceItem) {
      bool const now_new = d.itemValue(kSourceItem) == 1;
      // The controls change only on crossing between the new channel and an existing one, so going
      // from channel to channel keeps the chosen operation.
      if (now_new != was_new) ShowChoice(d, now_new);
      was_new = now_new;
      continue;
    }
    if (hit != kOk) continue;
    // The limit matters just for a new channel; the name field is hidden for an existing one.
    if (was_new && Characters(d.itemText(kNameItem)) > kLongestName) {
      stop_alrt(kAlertNameTooLong);
      continue;  // the dialog stays for a shorter name
    }
    accepted = true;
    break;
  }
  short const op = ChosenOp(d);
  int const choice = d.itemValue(kSourceItem);
  std::string const typed = d.itemText(kNameItem);
  d.setItemMenu(kSourceItem, nullptr, 0);
  dialog.reset();
  modal_menu_state(false);
  if (!accepted) return false;
  if (choice == 1) {
    // Byte 0 holds the length, so at most 255 bytes of text fit. An accepted name of 31 characters
    // takes 124 bytes at most in UTF-8. An empty name is passed on as null.
    unsigned char name[256] = {};
    name[0] = static_cast<unsigned char>(std::min<std::size_t>(typed.size(), 255));
    std::copy_n(typed.data(), name[0], name + 1);
    return save_mask_from_selection(doc, nullptr, kCombineReplace, name[0] ? name : nullptr);
  }
  // Choice 3 is the first channel: n = 1, rows[0]. The line at choice 2 gives 0 and is refused.
  int const n = choice - kChannelsAfter;
  if (n < 1 || n > int(rows.size())) return false;
  return save_mask_from_selection(doc, rows[size_t(n - 1)], op, nullptr);
}

void CMDLoadSelection(const CMDParams&) {
  // Without a dialog host the command does nothing; a null main buffer is turned away inside
  // do_load_selection.
  platform::DialogHost* host = platform::DialogHost::current();
  if (host) do_load_selection(*host, canvas::main_buffer);
}

void CMDSaveSelection(const CMDParams&) {
  platform::DialogHost* host = platform::DialogHost::current();
  if (host) do_save_selection(*host, canvas::main_buffer);
}
