/*
 * Keeps one rectangle and one pointer position for the whole program and passes changes on through
 * update categories. The setters only store, while the two rectangle updates store and then
 * dispatch if the current tool is one of theirs. The full refresh sets the icon states, then the
 * fields, and last invalidates the card.
 */
#include "palettes/layers/InfoReadout.h"

#include <algorithm>
#include <initializer_list>

#include "palettes/UpdateTable.h"
#include "palettes/scorecards/ScoreCards.h"
#include "picture/hooks/ToolTrackingHooks.h"
#include "platform/windows/Frame.h"

namespace palettes {
namespace {

// The Info palette's fields of the pointer position, the size and the two corners.
constexpr short kInfoFields[] = {367, 368, 369, 370};

Rect& shown_rect() {
  static Rect r{0, 0, 0, 0};
  return r;
}
Point& shown_point() {
  static Point p{0, 0};
  return p;
}

// Without the hook no tool matches, so rectangles are ignored and the corner icons show.
bool current_tool_in(std::initializer_list<short> tools) {
  auto current = tool_tracking_hooks().current_tool;
  if (!current) return false;
  short const tool = current();
  return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

// Stored before the dispatch, so a field that reads the rectangle while refreshing gets the new
// one.
void show(Rect r, bool redraw) {
  InfoPal_SetSelRect(r);
  for (short category : kInfoFields) update_void_dispatcher(category, redraw);
}

}  // namespace

void InfoPal_SetSelRect(Rect r) { shown_rect() = r; }
Rect InfoPal_GetSelRect() { return shown_rect(); }
void InfoPal_SetMousePt(Point pt) { shown_point() = pt; }
Point InfoPal_GetMousePt() { return shown_point(); }

void update_selection_rect_info(Rect r, bool redraw) {
  if (current_tool_in({3, 4, 7, 8})) show(r, redraw);
}

void update_floater_rect_info(Rect r, bool redraw) {
  if (current_tool_in({2, 11, 12})) show(r, redraw);
}

void UpdateInfoPalette() {
  score_card_object* card = CScoreCardMgr::GetAt(kInfoCard);
  if (!card) return;
  const bool colour = current_tool_in({kInfoColourTool});
  // A shown icon of a folded card stays folded with it.
  const short shown_state = card->closed || card->state_number != 0 ? 1 : 0;
  // With the card open in state 0 under tool 27, categories 371 and 372 get 0 and 373 and 374 get
  // -1.
  auto show = [shown_state](short category, bool shown) {
    if (palette_obj* o = get_next_obj_in_upd_cat(nullptr, category))
      o->state_number = shown ? shown_state : -1;
  };
  show(kInfoHSVIconCategory, colour);
  show(kInfoRGBIconCategory, colour);
  show(kInfoBRIconCategory, !colour);
  show(kInfoTLIconCategory, !colour);
  // Relies on categories 365 to 370 staying consecutive.
  for (short category = kInfoPreviewCategory; category <= kInfoBRCategory; ++category)
    update_void_dispatcher(category, true);
  if (card->palette && card->palette->window) {
    const Rect& r = card->update_rect;
    platform::invalidateContent(*card->palette->window, {r.left, r.top, r.right - r.left, r.bottom - r.top});
  }
}

}  // namespace palettes
