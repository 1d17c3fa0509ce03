/*
 * Connects the selection list on its score card to the palette controls: scroll bar, view commands
 * and preview box. Functions that need the list look it up afresh instead of keeping a pointer, so
 * a missing card shows up as null at the moment of the call. Those that reload the rows or switch
 * the view change the list first and then send an update for the list category. The palette
 * reaches the scroll and preview functions through slots, which the registration function at the
 * end has to fill.
 */
#include "selection_library/SelectionPortfolio.h"

#include <algorithm>

#include "materials_selectors/PortfolioLists.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/CardLists.h"
#include "workspace/WorkspaceManager.h"

using namespace palettes;

namespace {

constexpr const char* kListName = "Selection List";
constexpr int kUpArrow = 20, kDownArrow = 21, kPageUp = 22, kPageDown = 23;

}  // namespace

CSelectionBuddy* selection_buddy_instance() {
  // The cast also gives null when the buddy found under that name is of another class.
  return dynamic_cast<CSelectionBuddy*>(card_list_buddy(kSelectionPortfolioCard, kListName));
}

void redo_friskets() {
  CSelectionBuddy* list = selection_buddy_instance();
  if (!list) return;
  list->ResetData();
  palettes::update_void_dispatcher(kSelectionListCategory, true);
}

void sel_set_current(short row) {
  if (CSelectionBuddy* list = selection_buddy_instance()) list->SetCurrent(row);
}

void sel_scroll_metrics(palettes::palette_obj*, short* minimum, short* rows, short* first, short* visible) {
  *minimum = *rows = *first = *visible = 0;
  if (CSelectionBuddy* list = selection_buddy_instance())
    list->GetScrollMetrics(minimum, rows, first, visible);
}

short sel_page_step(short maximum, short visible) { return list_page_step(maximum, visible); }

// With value 5, maximum 30 and 8 visible rows a page is min(15, 8) = 8: page down leads to 13,
// page up to -3 and so to 0. The sum is kept in an int, so it cannot wrap before the clamp.
short sel_scroll_target(int part, short value, short maximum, short visible, short thumb) {
  const short page = sel_page_step(maximum, visible);
  int wanted = value;
  switch (part) {
    case kUpArrow:
      wanted = value - 1;
      break;
    case kDownArrow:
      wanted = value + 1;
      break;
    case kPageUp:
      wanted = value - page;
      break;
    case kPageDown:
      wanted = value + page;
      break;
    default:
      wanted = thumb;
      break;
  }
  // A negative maximum counts as 0, which keeps the upper bound from falling below the lower.
  return short(std::clamp<int>(wanted, 0, std::max<short>(maximum, 0)));
}

void sel_scroll_hit(palettes::palette_obj* object, const platform::Event* event) {
  track_card_list_scroll(selection_buddy_instance(), object, event, kSelectionListCategory);
}

void sel_list_mode(short, short mode) {
  CSelectionBuddy* list = selection_buddy_instance();
  if (list && list->ChangeMode(mode)) palettes::update_void_dispatcher(kSelectionListCategory, true);
}

bool draw_selection_preview_into(platform::Window* window, const Rect& rect) {
  return draw_list_preview(selection_buddy_instance(), window, rect);
}

void draw_selection_preview(palettes::palette_obj* box, Rect* rect) {
  if (!box || !rect || !box->palette) return;
  draw_selection_preview_into(box->palette->window, *rect);
}

bool get_selection_window_info(platform::Window** window, Rect* rect) {
  return card_window_info(kSelectionPortfolioCard, window, rect);
}

void reload_selection_buddy(bool with_settings) {
  CSelectionBuddy* list = selection_buddy_instance();
  if (!list) return;
  if (with_settings) {
    list->ReadSettings();
    CWorkspaceManager::GetInstance().LoadCurrentWorkspaceSettings();
  }
  // The rows are reset last, when the settings read above are already in place.
  list->ResetData();
  palettes::update_void_dispatcher(kSelectionListCategory, true);
}

void register_selection_portfolio_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::sel_scroll_hit>(sel_scroll_hit);
  palettes::register_control_procedure<ProcSlot::sel_scroll_metrics>(sel_scroll_metrics);
  palettes::register_control_procedure<ProcSlot::draw_selection_preview>(draw_selection_preview);
}
