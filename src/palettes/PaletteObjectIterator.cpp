/*
 * Walks one list of palette objects in either direction. Start picks the list, and an Init method
 * has to run before the first Next. The list head doubles as the end marker, so reaching it ends
 * the walk.
 */
#include "palettes/PaletteObjectIterator.h"

#include "palettes/scorecards/ScoreCards.h"

namespace palettes {

void TPaletteObjectIterator::Start(palette* p, palette_state* s, score_card_object* c, bool forwards) {
  forward = forwards;
  owner = p;
  state = s;
  card = c;
  // The card's controls must exist before its children are listed; a given state takes precedence,
  // so they are not needed then.
  if (c && !s) c->MakeControls();
  list = s ? &s->objects : c ? &c->children : p ? &p->objects : nullptr;
  current = list ? (forwards ? list->Begin() : list->RBegin()) : nullptr;
}

void TPaletteObjectIterator::Init(palette* p, palette_state* s) { Start(p, s, nullptr, true); }
void TPaletteObjectIterator::Init(palette* p, palette_state* s, score_card_object* c) {
  Start(p, s, c, true);
}
void TPaletteObjectIterator::InitBackwards(palette* p, palette_state* s) { Start(p, s, nullptr, false); }
void TPaletteObjectIterator::InitBackwards(palette* p, palette_state* s, score_card_object* c) {
  Start(p, s, c, false);
}

bool TPaletteObjectIterator::Next(palette_obj*& object) {
  if (!list || current == list) {
    object = nullptr;
    return false;
  }
  object = static_cast<palette_obj*>(current);
  // Stepping on before the object is handed out lets the caller unlink that object without losing
  // the place. Unlinking the following one is not covered.
  current = forward ? current->next : current->prev;
  return true;
}

void TPaletteObjectIterator::Remove(palette_obj* object) {
  if (object) TQueue::Remove(object);
}

}  // namespace palettes
