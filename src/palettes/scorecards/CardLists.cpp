/*
 * Connects a score card to the list shown on it: the buddy is looked up through the card's
 * objects, and its scroll metrics and selected icon then drive scrolling and preview drawing.
 * Nothing is cached here, so each call works from the card and list as they are at that moment.
 */
#include "palettes/scorecards/CardLists.h"

#include <algorithm>
#include <cstring>

#include "palettes/PaletteObjectIterator.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/ListBuddy.h"
#include "palettes/controls/ListScrollTrack.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr std::uint32_t kPreviewFrame = 0x999999;

// Compares a counted string, whose first byte is its length, with a C string: "ab" matches the
// bytes 2, 'a', 'b'.
bool named(const unsigned char* counted, const char* text) {
  const std::size_t n = std::strlen(text);
  return counted[0] == n && std::memcmp(counted + 1, text, n) == 0;
}

}  // namespace

// The name is compared with the rect's category field. The first match ends the walk, so the
// answer is null when that object's buddy is not a CListBuddy, even if a later object would match.
CListBuddy* card_list_buddy(short number, const char* list) {
  score_card_object* card = find_score_card(number);
  if (!card) return nullptr;
  TPaletteObjectIterator walk;
  walk.Init(card->palette, nullptr, card);
  palette_obj* object = nullptr;
  while (walk.Next(object)) {
    if (object->type != kQuickDrawRectType) continue;
    auto* rect = dynamic_cast<quickdraw_rect_object*>(object);
    if (!rect || !named(rect->category, list)) continue;
    return dynamic_cast<CListBuddy*>(rect->buddy.get());
  }
  return nullptr;
}

// With a maximum of 10 and 8 visible rows the step is 5; with a maximum of 3 the half is 1, which
// is raised to 2.
short list_page_step(short maximum, short visible) {
  return std::max<short>(2, std::min<short>(short(maximum / 2), visible));
}

void track_card_list_scroll(CListBuddy* list, palette_obj* bar, const platform::Event* event,
                            short category) {
  if (!list) return;
  short minimum = 0, rows = 0, first = 0, visible = 0;
  list->GetScrollMetrics(&minimum, &rows, &first, &visible);
  auto page = [visible](short maximum) { return list_page_step(maximum, visible); };
  track_list_scroll(bar, event, page, first, [list, category](short row) {
    list->SetCurrent(row);
    update_void_dispatcher(category, false);
  });
}

bool draw_list_preview(CListBuddy* list, platform::Window* window, const Rect& rect) {
  if (!window) return false;
  char** icon = list ? list->GetSelectedIcon() : nullptr;
  bool drawn = false;
  if (icon && pic_rows(icon) > 0 && pic_columns(icon) > 0) {
    const short h = pic_rows(icon), w = pic_columns(icon);
    // A box from 10 to 50 and a picture 20 high give 10 + (40 - 20) / 2 = 20.
    const short top = short(rect.top + (rect.bottom - rect.top - h) / 2);
    const short left = short(rect.left + (rect.right - rect.left - w) / 2);
    AlphaBlit(window, icon, Rect{top, left, short(top + h), short(left + w)}, rect, false);
    drawn = true;
  }
  // The frame is drawn after the picture, so it stays visible where the two overlap.
  PalettePort cr(*window);
  frame_rect(cr, rect, kPreviewFrame);
  return drawn;
}

// Either output pointer may be null. Without a card or window the outputs are left untouched, but
// a card clipped to nothing still fills them in and answers false.
bool card_window_info(short number, platform::Window** window, Rect* rect) {
  score_card_object* card = find_score_card(number);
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

}  // namespace palettes
