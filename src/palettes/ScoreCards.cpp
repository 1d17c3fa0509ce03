/*
 * Keeps the score cards in a table indexed by card number, holding pointers without deleting any
 * card.
 */
#include "palettes/ScoreCards.h"

#include <utility>

#include "palettes/PalettesState.h"

namespace palettes {
namespace {

std::vector<score_card_object*>& cards() { return palettes_state.score_cards; }

}  // namespace

score_card_object* CScoreCardMgr::GetAt(short index) {
  return index >= 0 && std::size_t(index) < cards().size() ? cards()[std::size_t(index)] : nullptr;
}

score_card_object* CScoreCardMgr::SetAt(short index, score_card_object* card) {
  if (index < 0) return nullptr;
  // Skipped numbers become null: setting card 50 in an empty table makes 51 slots.
  if (std::size_t(index) >= cards().size()) cards().resize(std::size_t(index) + 1, nullptr);
  return std::exchange(cards()[std::size_t(index)], card);
}

short CScoreCardMgr::Add(score_card_object* card) {
  // Null slots count too, so gaps are not refilled.
  const short index = GetCount();
  SetAt(index, card);
  return index;
}

short CScoreCardMgr::GetCount() { return short(cards().size()); }

void CScoreCardMgr::Reset() { cards().clear(); }

}  // namespace palettes
