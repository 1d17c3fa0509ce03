// The least of the score cards that the update categories need: a card holds a list of objects,
// can be hidden or collapsed, and the card table lists every card by number (the first 46 are the
// built-in cards, later ones the custom palettes).
#pragma once

#include <vector>

#include "palettes/PaletteObj.h"

namespace palettes {

class score_card_object : public palette_obj {
 public:
  score_card_object() { type = kScoreCardType; }
  bool Visible() const { return hidden == 0; }

  TQueue objects;
  short hidden = 0;
  bool closed = false;  // collapsed
};

class CScoreCardMgr {
 public:
  static constexpr short kFirstCustomCard = 46;
  static score_card_object* GetAt(short index);
  static score_card_object* SetAt(short index, score_card_object* card);
  static short Add(score_card_object* card);
  static short GetCount();
  static void Reset();
};

}  // namespace palettes

using palettes::CScoreCardMgr;
using palettes::score_card_object;
