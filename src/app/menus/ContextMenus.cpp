/*
 * Builds the context menus of the palette lists and runs the item chosen.
 * show_palette_context_menu makes a manager whose DoSelect creates the menu object for the kind
 * asked for, has GetCMenu load the menu and set its items, pops it up and passes the chosen number
 * to Dispatch. Item numbers tie the steps together: the enable tables, the lists given to apply
 * and the cases in Dispatch must agree on them. The loaded menu sits in the shared menu list only
 * until DoSelect ends.
 */
#include "app/menus/ContextMenus.h"

#include <codecvt>
#include <locale>
#include <string>

#include "app/commands/CommandTableHooks.h"
#include "app/commands/CommandsTypes.h"
#include "app/core/ToggleTitles.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/Cursor.h"
#include "app/layers/LayerMaskCommands.h"
#include "app/layers/LayerOptionsDialogs.h"
#include "app/selection/ChannelCommands.h"
#include "app/selection/MaskAttributeDialogs.h"
#include "app/menus/UpdateCategories.h"
#include "app/scripts/ScriptCommands.h"
#include "brushlab/BLTrackerBuddy.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/tools/ToolHooks.h"
#include "effects/masks/MaskCommands.h"
#include "palettes/WindowObjects.h"
#include "picture/commands/GeneralCommit.h"
#include "picture/commands/LayerDelete.h"
#include "picture/commands/LayerListCommands.h"
#include "picture/model/Canvas.h"
#include "picture/model/Cruiser.h"
#include "picture/records/CanvasRecords.h"
#include "selection/masks/LoadSaveSelection.h"
#include "selection/masks/MaskChannelCommands.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupMenu.h"
#include "plugins/CommitLayer.h"

namespace {

bool passes(short test) { return get_update_cat_value(test) != 0; }
// Stops at the first failing test, so later ones are not asked; an empty list passes.
bool all_pass(std::initializer_list<short> tests) {
  for (short t : tests)
    if (!passes(t)) return false;
  return true;
}

// Loading puts the menu into the shared list, and DoSelect takes it out again. A null result is
// passed on by each GetCMenu and ends in the alert there.
platform::Menu* load(short id) {
  return platform::MenuList::instance().load(id, platform::MenuList::Placement::Hierarchical);
}

// Enables item n of `menu` as `enables[n]`, for the items the table names.
template <std::size_t M>
void apply(platform::Menu* menu, const std::array<bool, M>& enables, std::initializer_list<short> items) {
  // The table is indexed by the item number itself and the lookup is unchecked, so each number
  // listed must be below M. Numbers left out, such as 2 and 7 in the layers menu, keep the state
  // they were loaded with.
  for (short item : items)
    if (enables[std::size_t(item)]) menu->enableItem(item);
    else menu->disableItem(item);
}

// The cast only removes const for emptyqueue's argument. A null document counts as one without
// layers.
bool has_layers(const canvas* doc) { return doc && !emptyqueue(const_cast<queue*>(&doc->members)); }

// Gives UTF-8: characters below 0x80 are copied as single bytes and others go through the
// converter, so U+00E9 becomes the two bytes C3 A9.
std::string narrow(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text) {
    if (c < 0x80) {
      out += char(c);
    } else {
      std::wstring_convert<std::codecvt_utf8<wchar_t>> convert;
      out += convert.to_bytes(c);
    }
  }
  return out;
}

// Either the slot or the pointer in it can be null. Both cases come out as a null tracker, which
// callers must test for.
BLTrackerBuddy* tracker() {
  BLTrackerBuddy** slot = get_tracker_buddy("main");
  return slot ? *slot : nullptr;
}

// The handler is looked up at the moment of saving, so the table installed then decides what runs;
// with no handler the call does nothing.
void save_variant_command() {
  if (CommandHandler save = installed_command_table().handler_named("CMDSaveVariant"))
    save(CMDParams(0, 0, true));
}

}  // namespace

// All entries start false and stay so without a document or without layers, which greys every item
// that apply is given.
ItemEnables<8> layers_menu_enables() {
  ItemEnables<8> e{};
  if (!has_layers(canvas::main_buffer)) return e;
  e[1] = all_pass({4, 32});
  e[3] = all_pass({32, 120});
  e[4] = all_pass({4, 32, 120});
  e[5] = all_pass({40, 3});
  e[6] = all_pass({2, 32, 38, 41, 78});
  // The one item that also needs tests to fail: with 2, 32 and 119 passing, a pass of 39 alone
  // still greys it.
  e[8] = all_pass({2, 32, 119}) && !passes(46) && !passes(39) && !passes(33);
  return e;
}

// No document, no selected mask or type 0 leaves every item grey. Type 1 enables items 1, 4, 5 and
// 7; type 4 adds item 2, which deletes; types 2 and 3 add both item 2 and item 9, the options.
ItemEnables<9> masks_menu_enables(const mask_entry* selected) {
  ItemEnables<9> e{};
  if (!canvas::main_buffer || !selected || selected->type == 0) return e;
  const int kind = selected->type;
  e[1] = e[4] = e[5] = e[7] = true;
  e[2] = kind == 2 || kind == 3 || kind == 4;
  e[9] = kind == 2 || kind == 3;
  return e;
}

// ---- the layers list --------------------------------------------------------------------------

platform::Menu* CLayerListPContextMenu::GetCMenu(const platform::Event&) {
  m_menu = load(kLayersContextMenu);
  if (!m_menu) return nullptr;
  ItemEnables<8> e = layers_menu_enables();
  apply(m_menu, e, {1, 3, 4, 5, 6, 8});
  return m_menu;
}

void CLayerListPContextMenu::Dispatch(const platform::Event& event, long item) {
  // The document is read again here, not remembered from when the menu was built; only m_layer
  // dates from the creation of the menu object.
  canvas* doc = canvas::main_buffer;
  switch (item) {
    case 1:
      if (doc) do_floater_options(m_layer ? m_layer : doc->current_layer);
      break;
    case 3:
      // Sends the tool hook a press at the point where the menu was opened, which is why Dispatch
      // needs the event. Without a hook the item does nothing.
      if (auto down = tool_hooks().ptr_down)
        down(DocEvent(nullptr, WinPoint(event.where.x, event.where.y), false, 0), false, false, false);
      break;
    case 4:
      delete_btn_proc(true);
      break;
    case 5:
      general_commit();
      break;
    case 6:
      pf_revert_to_original();
      break;
    case 8:
      // The layer is cast to a picture only when its kind has planes of its own, so this test must
      // stay in front of the cast.
      if (doc && doc->current_layer && kind_of(doc->current_layer).own_planes)
        select_layer_transparency(doc, static_cast<picture*>(doc->current_layer));
      break;
    default:
      break;
  }
}

// ---- the mask channels list -------------------------------------------------------------------

platform::Menu* CMaskListPContextMenu::GetCMenu(const platform::Event&) {
  platform::Menu* menu = load(kMasksContextMenu);
  if (!menu) return nullptr;
  // Without a document the selected mask is passed as null, and the table then greys every listed
  // item.
  ItemEnables<9> e = masks_menu_enables(canvas::main_buffer ? canvas::main_buffer->selected_mask : nullptr);
  apply(menu, e, {1, 2, 4, 5, 7, 9});
  return menu;
}

void CMaskListPContextMenu::Dispatch(const platform::Event&, long item) {
  // Only items 1 and 9 need the dialog host. Without one they do nothing, while the other four
  // still work.
  platform::DialogHost* host = platform::DialogHost::current();
  switch (item) {
    case 1:
      if (host) do_copy_mask(*host);
      break;
    case 2:
      do_delete_mask();
      break;
    case 9:
      if (host) do_mask_options(*host);
      break;
    case 4:
      clear_the_mask(false);
      break;
    case 5:
      invert_the_mask(false);
      break;
    case 7:
      feather_mask(false, false);
      break;
    default:
      break;
  }
}

// ---- the scripts list -------------------------------------------------------------------------

platform::Menu* CScriptListPContextMenu::GetCMenu(const platform::Event&) {
  platform::Menu* menu = load(kScriptsContextMenu);
  if (!menu) return nullptr;
  ItemEnables<7> e{};
  // Cut, copy, clear and deselect stand or fall with one test; paste and select all each have
  // their own.
  e[1] = e[2] = e[4] = e[7] = passes(56);
  e[3] = passes(57);
  e[6] = passes(55);
  apply(menu, e, {1, 2, 3, 4, 6, 7});
  return menu;
}

// The handlers are called directly, not through execute_command, so no enabled test comes in
// between: the greying done in GetCMenu is what holds a command back.
void CScriptListPContextMenu::Dispatch(const platform::Event&, long item) {
  const CMDParams params(0, 0, true);
  switch (item) {
    case 1:
      CMDCutScriptListItem(params);
      break;
    case 2:
      CMDCopyScriptListItem(params);
      break;
    case 3:
      CMDPasteScriptListItem(params);
      break;
    case 4:
      CMDClearScriptListItem(params);
      break;
    case 6:
      CMDSelectAllScriptListItems(params);
      break;
    case 7:
      CMDDeselectScriptListItem(params);
      break;
    default:
      break;
  }
}

// ---- a layer's mask ---------------------------------------------------------------------------

platform::Menu* CLayerListPLayerMaskContextMenu::GetCMenu(const platform::Event&) {
  platform::Menu* menu = load(kLayerMaskContextMenu);
  if (!menu) return nullptr;
  canvas* doc = canvas::main_buffer;
  // A layer given at creation wins over the document's current one. With neither, layer is null
  // and every listed item is greyed.
  cruiser* layer = m_layer ? m_layer : doc ? doc->current_layer : nullptr;
  const bool mask = layer && layer->layer_mask;
  std::wstring title;
  reset_enable_disable_layer_mask(title, layer);
  // An empty title leaves the wording the menu was loaded with.
  if (!title.empty()) menu->setItemText(3, narrow(title));
  ItemEnables<5> e{};
  e[1] = e[3] = e[5] = mask;
  // Deleting also depends on an installed hook; Dispatch asks for the hook again before calling
  // it.
  e[4] = mask && layer_command_hooks().layer_mask_delete;
  apply(menu, e, {1, 3, 4, 5});
  return menu;
}

void CLayerListPLayerMaskContextMenu::Dispatch(const platform::Event&, long item) {
  // The menu is the current layer's: the commands work on it.
  if (item == 1) layer_mask_to_selection();
  else if (item == 3) layer_mask_enable();
  else if (item == 5) layer_mask_apply();
  else if (item == 4)
    if (auto remove = layer_command_hooks().layer_mask_delete) remove();
}

// ---- the brush tracker ------------------------------------------------------------------------

platform::Menu* CTrackerListPContextMenu::GetCMenu(const platform::Event&) {
  platform::Menu* menu = load(kTrackerContextMenu);
  if (!menu) return nullptr;
  BLTrackerBuddy* list = tracker();
  // Without a tracker there is no selection to judge by, so the menu is shown as loaded, and
  // Dispatch then ignores the choice.
  if (!list) return menu;
  // Selection numbers count from 1. With three entries, 1 to 3 enable the items, while 0 or 4
  // greys them.
  const bool selected = list->GetSelected() >= 1 && list->GetSelected() <= list->Count();
  for (short item : {1, 3, 4})
    if (selected) menu->enableItem(item);
    else menu->disableItem(item);
  list->AdjustLockVariantWording(menu, 3);
  return menu;
}

void CTrackerListPContextMenu::Dispatch(const platform::Event&, long item) {
  BLTrackerBuddy* list = tracker();
  if (!list) return;
  switch (item) {
    case 1:
      list->clearSelected();
      break;
    case 3:
      list->SelectedToggleLock();
      break;
    case 4:
      // Saving is handed over as a callback, which leaves it to the tracker when to run it.
      list->saveVariant(save_variant_command);
      break;
    default:
      break;
  }
  // Runs after the switch whichever item was chosen, so clearing, locking and saving share one
  // notification.
  list->NotifyUserInterface();
}

// ---- the managers -----------------------------------------------------------------------------

std::unique_ptr<CPaletteContextMMngr> CPaletteContextMMngr::Create() {
  return std::make_unique<CPaletteContextMMngr>();
}
std::unique_ptr<CPaletteContextMMngr> CPaletteContextMMngr::Create(cruiser* layer) {
  auto m = Create();
  m->m_layer = layer;
  return m;
}
std::unique_ptr<CPaletteContextMMngr> CPaletteContextMMngr::Create(mask_entry* entry) {
  auto m = Create();
  m->m_entry = entry;
  return m;
}

// Only the two layer kinds receive the layer. A kind without a case gives null, on which DoSelect
// returns without an alert.
std::unique_ptr<CContextMenu> CPaletteContextMMngr::CreateCMenu(EPaletteType kind) const {
  switch (kind) {
    case kContextLayers:
      return std::make_unique<CLayerListPContextMenu>(m_layer);
    case kContextMasks:
      return std::make_unique<CMaskListPContextMenu>();
    case kContextScripts:
      return std::make_unique<CScriptListPContextMenu>();
    case kContextLayerMask:
      return std::make_unique<CLayerListPLayerMaskContextMenu>(m_layer);
    case kContextTracker:
      return std::make_unique<CTrackerListPContextMenu>();
  }
  return nullptr;
}

void CPaletteContextMMngr::DoSelect(const platform::Event& event, EPaletteType kind, bool show) {
  // The menu object is kept until Release, so kind counts only on the first call: asking for masks
  // after layers without a Release in between would bring up the layers menu again.
  if (!m_menu) m_menu = CreateCMenu(kind);
  if (!m_menu) return;
  platform::Menu* menu = m_menu->GetCMenu(event);
  // Leaves before the cursor is changed and with no menu loaded, so there is nothing to undo.
  if (!menu) {
    caution_alert(kNoContextMenuMessage);
    return;
  }
  CCursor::set_cursor(kContextMenuCursor);
  platform::Backend* backend = window_object_hooks().backend;
  if (show && backend) {
    // m_lastItem is cut to 16 bits to fit the short parameter. It changes only on a real choice: a
    // result of 0 or less keeps the old value and dispatches nothing.
    const short chosen =
        platform::popUpMenuSelect(*backend, *menu, event.where, short(m_lastItem & 0xFFFF), event.where);
    if (chosen > 0) {
      m_lastItem = chosen;
      m_menu->Dispatch(event, chosen);
    }
  }
  CCursor::set_cursor(CCursor::kArrow);
  // Reached also when nothing was shown or chosen, so the menu that GetCMenu loaded does not stay
  // behind in the list.
  platform::MenuList::instance().remove(m_menu->GetMenuNumber());
}

void CPaletteContextMMngr::Release() { m_menu.reset(); }

std::unique_ptr<CToolContextMMngr> CToolContextMMngr::Create() {
  return std::make_unique<CToolContextMMngr>();
}
std::unique_ptr<CContextMenu> CToolContextMMngr::CreateCMenu(short) const { return nullptr; }
void CToolContextMMngr::DoSelect(const platform::Event&, short tool) {
  if (!m_menu) m_menu = CreateCMenu(tool);
  if (!m_menu) return;
}
void CToolContextMMngr::Release() { m_menu.reset(); }

// Each call has a manager of its own, so no last item carries over from one menu to the next. With
// a null layer the layer menus fall back to the document's current one.
void show_palette_context_menu(EPaletteType kind, const platform::Event& event, cruiser* layer) {
  auto manager = CPaletteContextMMngr::Create(layer);
  manager->DoSelect(event, kind, true);
  manager->Release();
}
