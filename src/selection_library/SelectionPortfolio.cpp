#include "selection_library/SelectionPortfolio.h"

#include <algorithm>
#include <cstring>

#include "materials_selectors/PortfolioLists.h"
#include "palettes/ControlProcedures.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/WindowObjects.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Window.h"
#include "workspace/WorkspaceManager.h"

using namespace palettes;

namespace {

constexpr const char* kListName = "Selection List";
constexpr std::uint32_t kPreviewFrame = 0x999999;
constexpr int kUpArrow = 20, kDownArrow = 21, kPageUp = 22, kPageDown = 23;

bool named(const unsigned char* counted, const char* text) {
  const std::size_t n = std::strlen(text);
  return counted[0] == n && std::memcmp(counted + 1, text, n) == 0;
}

}  // namespace

CSelectionBuddy* selection_buddy_instance() {
  score_card_object* card = find_score_card(kSelectionPortfolioCard);
  if (!card) return nullptr;
  palettes::TPaletteObjectIterator walk;
  walk.Init(card->palette, nullptr, card);
  palettes::palette_obj* object = nullptr;
  while (walk.Next(object)) {
    if (object->type != palettes::kQuickDrawRectType) continue;
    auto* rect = dynamic_cast<quickdraw_rect_object*>(object);
    if (!rect || !named(rect->category, kListName)) continue;
    return dynamic_cast<CSelectionBuddy*>(rect->buddy.get());
  }
  return nullptr;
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

short sel_page_step(short maximum, short visible) {
  return std::max<short>(2, std::min<short>(short(maximum / 2), visible));
}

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
  return short(std::clamp<int>(wanted, 0, std::max<short>(maximum, 0)));
}

void sel_scroll_hit(palettes::palette_obj* object, const platform::Event* event) {
  CSelectionBuddy* list = selection_buddy_instance();
  if (!list) return;
  short minimum = 0, rows = 0, first = 0, visible = 0;
  list->GetScrollMetrics(&minimum, &rows, &first, &visible);
  auto page = [visible](short maximum) { return sel_page_step(maximum, visible); };
  palettes::track_list_scroll(object, event, page, first, [](short row) {
    sel_set_current(row);
    palettes::update_void_dispatcher(kSelectionListCategory, false);
  });
}

void sel_list_mode(short, short mode) {
  CSelectionBuddy* list = selection_buddy_instance();
  if (list && list->ChangeMode(mode)) palettes::update_void_dispatcher(kSelectionListCategory, true);
}

bool draw_selection_preview_into(platform::Window* window, const Rect& rect) {
  if (!window) return false;
  CSelectionBuddy* list = selection_buddy_instance();
  char** icon = list ? list->GetSelectedIcon() : nullptr;
  bool drawn = false;
  if (icon && pic_rows(icon) > 0 && pic_columns(icon) > 0) {
    const short h = pic_rows(icon), w = pic_columns(icon);
    const short top = short(rect.top + (rect.bottom - rect.top - h) / 2);
    const short left = short(rect.left + (rect.right - rect.left - w) / 2);
    palettes::AlphaBlit(window, icon, Rect{top, left, short(top + h), short(left + w)}, rect, false);
    drawn = true;
  }
  palettes::PalettePort cr(*window);
  palettes::frame_rect(cr, rect, kPreviewFrame);
  return drawn;
}

void draw_selection_preview(palettes::palette_obj* box, Rect* rect) {
  if (!box || !rect || !box->palette) return;
  draw_selection_preview_into(box->palette->window, *rect);
}

bool get_selection_window_info(platform::Window** window, Rect* rect) {
  score_card_object* card = find_score_card(kSelectionPortfolioCard);
  if (!card || !card->palette || !card->palette->window) return false;
  platform::Window* w = card->palette->window;
  const Rect port{0, 0, short(w->bounds().height), short(w->bounds().width)};
  Rect r = card->rect;
  r.top = std::max(r.top, port.top);
  r.left = std::max(r.left, port.left);
  r.bottom = std::min(r.bottom, port.bottom);
  r.right = std::min(r.right, port.right);
  if (window) *window = w;
  if (rect) *rect = r;
  return r.bottom > r.top && r.right > r.left;
}

void reload_selection_buddy(bool with_settings) {
  CSelectionBuddy* list = selection_buddy_instance();
  if (!list) return;
  if (with_settings) {
    list->ReadSettings();
    CWorkspaceManager::GetInstance().LoadCurrentWorkspaceSettings();
  }
  list->ResetData();
  palettes::update_void_dispatcher(kSelectionListCategory, true);
}

void register_selection_portfolio_procedures() {
  using palettes::ProcSlot;
  palettes::register_control_procedure<ProcSlot::sel_scroll_hit>(sel_scroll_hit);
  palettes::register_control_procedure<ProcSlot::sel_scroll_metrics>(sel_scroll_metrics);
  palettes::register_control_procedure<ProcSlot::draw_selection_preview>(draw_selection_preview);
}
