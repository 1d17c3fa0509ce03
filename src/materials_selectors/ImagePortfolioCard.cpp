/*
 * Connects the image portfolio card's controls to the list shown on it. The list is looked up
 * again at each call and no pointer to it is kept, so the card may be without one at any time.
 * Changes of the list's content or mode are announced through kImageListCategory, after the list
 * itself has changed.
 */
#include "materials_selectors/ImagePortfolioCard.h"

#include "materials_selectors/PortfolioLists.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/scorecards/CardLists.h"
#include "workspace/WorkspaceManager.h"

namespace {
constexpr const char* kListName = "Image List";
}  // namespace

// Null when the lookup finds nothing, and also when the buddy found is of another type.
CImageListBuddy* image_list_buddy_instance() {
  return dynamic_cast<CImageListBuddy*>(palettes::card_list_buddy(kImagePortfolioCard, kListName));
}

void reload_image_list(bool with_settings) {
  CImageListBuddy* list = image_list_buddy_instance();
  if (!list) return;
  // Settings come first, the list's own and then the workspace's, so that the rows are built with
  // them already loaded.
  if (with_settings) {
    list->ReadSettings();
    CWorkspaceManager::GetInstance().LoadCurrentWorkspaceSettings();
  }
  list->ResetData();
  palettes::update_void_dispatcher(kImageListCategory, true);
}

void image_set_current(short row) {
  if (CImageListBuddy* list = image_list_buddy_instance()) list->SetCurrent(row);
}

// The zeros are written first, so that without a list the bar gets an empty range rather than
// unset values.
void image_scroll_metrics(palettes::palette_obj*, short* minimum, short* rows, short* first, short* visible) {
  *minimum = *rows = *first = *visible = 0;
  if (CImageListBuddy* list = image_list_buddy_instance())
    list->GetScrollMetrics(minimum, rows, first, visible);
}

void image_scroll_hit(palettes::palette_obj* bar, const platform::Event* event) {
  palettes::track_card_list_scroll(image_list_buddy_instance(), bar, event, kImageListCategory);
}

// The first argument is ignored. An update is sent only when ChangeMode reports a change.
void image_list_mode(short, short mode) {
  CImageListBuddy* list = image_list_buddy_instance();
  if (list && list->ChangeMode(mode)) palettes::update_void_dispatcher(kImageListCategory, true);
}

// 0 is also the answer when there is no list.
short image_list_shown_mode() {
  CImageListBuddy* list = image_list_buddy_instance();
  return list ? list->GetMode() : 0;
}

void draw_image_preview(palettes::palette_obj* box, Rect* rect) {
  if (!box || !rect || !box->palette) return;
  palettes::draw_list_preview(image_list_buddy_instance(), box->palette->window, *rect);
}

bool get_portfolio_window_info(platform::Window** window, Rect* rect) {
  return palettes::card_window_info(kImagePortfolioCard, window, rect);
}

void register_image_portfolio_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::image_scroll_hit>(image_scroll_hit);
  palettes::register_control_procedure<ProcSlot::image_scroll_metrics>(image_scroll_metrics);
  palettes::register_control_procedure<ProcSlot::draw_image_preview>(draw_image_preview);
}
