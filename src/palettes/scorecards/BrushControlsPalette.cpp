/*
 * Rebuilds the saved card palettes and swaps the two colour cards between their places. The swap
 * changes queue position, card number, owning palette and the card manager's entries together,
 * since a card is looked up by number but drawn by its palette. The preference is written only
 * after a swap has succeeded.
 */
#include "palettes/scorecards/BrushControlsPalette.h"

#include <vector>

#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

void lay_out(palette* p, bool resize) {
  score_card_synch(p, resize, true);
  if (resize) {
    score_card_auto_resize(p, nullptr, false);
    score_card_redo_scroll_bar(p, true);
  }
  if (p->window) p->window->invalidate();
}

}  // namespace

std::uint8_t colour_form() {
  auto f = palette_layout_hooks().colour_form;
  return f ? std::uint8_t(f() & kColourFormMask) : std::uint8_t(0);
}

void build_new_brush_controls_palette() {
  const auto& data = palette_layout_state.interface_data;
  if (!data) return;
  for (const PaletteLayoutEntry& e : data->entries) {
    if (!e.score_card) continue;
    std::vector<score_card_element_descriptor> list;
    for (const SavedCard& c : e.cards) {
      if (list.size() >= kMaxSavedCards + 1) break;
      score_card_element_descriptor d;
      d.source_palette = kStandardCardSource;
      d.card_number = short(c.card_number);
      d.tag = -1;
      d.menu_id = c.menu_id;
      d.open = c.open;
      d.shown = c.shown;
      d.height = c.open_height;
      list.push_back(d);
    }
    if (!list.empty()) build_new_score_card_palette(e.number, list);
  }
  // Has to follow the loop, because the swap needs both cards to exist.
  if (colour_form() == kSmallColours) ToggleColorPalType(true);
}

bool ToggleColorPalType(bool resize) {
  score_card_object* a = find_score_card(kColourCard);
  score_card_object* b = find_score_card(kOtherColourCard);
  if (!a || !b || !a->palette || !b->palette) return false;
  palette* P = a->palette;
  palette* Q = b->palette;
  // `b` is put beside `a` before `a` is taken out, so it inherits that place in the queue;
  // removing `a` first would lose the spot. `a` then goes to the front of the other palette.
  TQueue::Remove(b);
  TQueue::Insert(a, b);
  TQueue::Remove(a);
  Q->objects.PushFront(a);
  a->card_number = kOtherColourCard;
  a->palette = Q;
  a->palette_number = Q->index;
  b->card_number = kColourCard;
  b->palette = P;
  b->palette_number = P->index;
  CScoreCardMgr::SetAt(kColourCard, b);
  CScoreCardMgr::SetAt(kOtherColourCard, a);
  if (P != Q) {
    for (TQueue* q = b->children.Begin(); q != &b->children; q = q->next)
      static_cast<palette_obj*>(q)->MoveToPalette(P);
    for (TQueue* q = a->children.Begin(); q != &a->children; q = q->next)
      static_cast<palette_obj*>(q)->MoveToPalette(Q);
    b->Show(false);
    b->open(false);
    lay_out(P, resize);
  }
  a->Hide(false);
  a->close(false);
  lay_out(Q, resize);
  return true;
}

bool set_small_colors() {
  // The form must be exactly 0 here and exactly 0x20 in set_standard_colors, so with bit 0x40 set
  // both refuse and nothing moves.
  if (colour_form() != 0 || !ToggleColorPalType(true)) return false;
  if (auto set = palette_layout_hooks().set_colour_form) set(kSmallColours);
  return true;
}

bool set_standard_colors() {
  if (colour_form() != kSmallColours || !ToggleColorPalType(true)) return false;
  if (auto set = palette_layout_hooks().set_colour_form) set(0);
  return true;
}

}  // namespace palettes
