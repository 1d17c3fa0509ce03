// Walks the objects of a palette, of one of its states or of a score card, either way. `Next`
// steps past the node it returns, so the caller may remove that node during the walk.
#pragma once

#include "palettes/PaletteObj.h"

namespace palettes {

class TPaletteObjectIterator {
 public:
  // The state's objects, or the palette's when `state` is null.
  void Init(palette* p, palette_state* state);
  // The state's objects; without a state the card's; without both the palette's.
  void Init(palette* p, palette_state* state, score_card_object* card);
  void InitBackwards(palette* p, palette_state* state);
  void InitBackwards(palette* p, palette_state* state, score_card_object* card);
  // False, with `object` null, once the walk is over.
  bool Next(palette_obj*& object);
  // Unlinks the object from the list being walked; null is ignored.
  void Remove(palette_obj* object);

  bool forward = true;
  TQueue* list = nullptr;
  TQueue* current = nullptr;
  palette* owner = nullptr;
  palette_state* state = nullptr;
  score_card_object* card = nullptr;

 private:
  void Start(palette* p, palette_state* s, score_card_object* c, bool forwards);
};

}  // namespace palettes

using palettes::TPaletteObjectIterator;
