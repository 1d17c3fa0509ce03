/*
 * Ties score cards to the panels of the brush controls palette by their shared id, walking
 * arBLState so that its order, not the palette's, decides the result.
 */
#include "brushlab/creator/BLBrushPanels.h"

#include "palettes/PaletteMgr.h"
#include "palettes/PaletteRecords.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/scorecards/ScoreCards.h"

namespace BrushLab {

void init_palette_states(std::vector<palettes::palette_state*>& panels) {
  palettes::palette* p = palettes::CPaletteMgr::GetAt(kBrushControlsPalette);
  if (!p) return;
  for (short id : arBLState) {
    // The states form a ring whose head is the palette's own member, so reaching that address
    // again ends the search.
    for (palettes::TQueue* q = p->states.Begin(); q != &p->states; q = q->next) {
      auto* state = static_cast<palettes::palette_state*>(q);
      if (state->number != id) continue;
      panels.push_back(state);
      if (p->state == 0) {
        p->state = id;
        p->current_state = state;
      }
      break;
    }
  }
}

void move_brush_palettes(bool intoPanels) {
  for (short id : arBLState) {
    palettes::palette* p = nullptr;
    palettes::palette_state* state = nullptr;
    // A missing panel ends the whole walk, while a missing card only skips its id.
    if (!palettes::find_palette_state_objects(kBrushControlsPalette, id, p, state)) break;
    palettes::score_card_object* card = palettes::CScoreCardMgr::GetAt(id);
    if (!card) continue;
    if (intoPanels) {
      const short width = short(card->rect.right - card->rect.left);
      // Narrowed before its controls move: a card 230 wide gets a change of -30.
      if (width > kPanelWidth) card->OnParentResize(short(kPanelWidth - width), 0);
      palettes::move_score_card_to_state(card->palette, card, p, state);
    } else {
      palettes::move_state_to_score_card(p, state, card->palette, card);
    }
  }
}

}  // namespace BrushLab
