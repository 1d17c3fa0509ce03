/*
 * Puts off making the objects of standard card states until something needs them. While a state
 * waits in the pending list, messages sent to update categories are recorded, the latest of each
 * kind. Making a state takes it off the list, collects the categories its objects join, moves the
 * objects into the card that waits for them if there is one, runs the callbacks due and then
 * replays the recorded messages. The lists, the record and the category lookup all live in
 * palettes_state.
 */
#include "palettes/scorecards/CardsOnDemand.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "palettes/PaletteObj.h"
#include "palettes/PaletteRecords.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/sliders/SliderControl.h"
#include "platform/surfaces/TextState.h"

namespace palettes {
namespace {

using Joined = std::vector<std::pair<short, palette_obj*>>;

constexpr short kHideOffset = 10000;  // as show_hide_objects_in_updt_cat moves a hidden object

std::vector<palette_state*>& pending() { return palettes_state.pending_controls; }

// Any kind other than the first two lands in slot 2, so callers check carries_text first.
std::size_t text_slot(CategoryMessage kind) {
  return kind == CategoryMessage::kText ? 0 : kind == CategoryMessage::kSliderTitle ? 1 : 2;
}

bool carries_text(CategoryMessage kind) {
  return kind == CategoryMessage::kText || kind == CategoryMessage::kSliderTitle ||
         kind == CategoryMessage::kSliderTip;
}

// The bytes hold a counted string with the length in front, so they must never be empty when they
// get here.
const unsigned char* text_of(const std::string& bytes) {
  return reinterpret_cast<const unsigned char*>(bytes.data());
}

// What the dispatcher of the kind does to each listed object, done to one.
void hand_over(palette_obj* o, CategoryMessage kind, long value, const std::string& text) {
  switch (kind) {
    case CategoryMessage::kVoid:
      o->Update(false);
      break;
    case CategoryMessage::kBool:
      o->SetBool(value != 0, false);
      break;
    case CategoryMessage::kShort:
      o->SetShort(short(value), false);
      break;
    case CategoryMessage::kFixed:
      o->SetFixed(value, false);
      break;
    case CategoryMessage::kPixel:
      o->SetPixel(static_cast<unsigned long>(value), false);
      break;
    case CategoryMessage::kText:
      o->SetString(text_of(text), false);
      break;
    case CategoryMessage::kEnable:
      o->Enable(value != 0, false);
      break;
    case CategoryMessage::kShow:
      // Only a hide has an effect. An object at left 40 goes to 10040; one already at 10000 or
      // beyond is left alone, so a repeated hide does not push it further. Update is called at
      // both the old and the new position.
      if (!value && o->update_rect.left <= kHideOffset - 1) {
        o->Update(false);
        o->translate(kHideOffset, 0);
        o->Update(false);
      }
      break;
    case CategoryMessage::kSliderTitle:
      if (auto* slider = dynamic_cast<slider_object*>(o); slider && o->type == kSliderType)
        slider->set_title(text_of(text));
      break;
    case CategoryMessage::kSliderTip:
      if (auto* slider = dynamic_cast<slider_object*>(o); slider && o->type == kSliderType) {
        // The tip keeps at most 63 characters after its length byte: a text of 80 is cut to 63 and
        // the length byte is written to match.
        const std::size_t n = std::min<std::size_t>(text_of(text)[0], 63);
        slider->tool_tip[0] = static_cast<unsigned char>(n);
        if (n) std::memcpy(slider->tool_tip + 1, text.data() + 1, n);
      }
      break;
  }
}

// Each object made is handed what its categories were sent, oldest first.
void hand_over_kept_messages(const Joined& joined) {
  for (const auto& [category, object] : joined) {
    // Slots count from one, so that zero can mean that nothing was kept for the category; slot 1
    // is category_messages[0].
    const std::int16_t slot = palettes_state.category_message_slot[std::size_t(category)];
    if (!slot) continue;
    const CategoryMessages& kept = palettes_state.category_messages[std::size_t(slot - 1)];
    std::vector<std::size_t> kinds;
    for (std::size_t k = 0; k < CategoryMessages::kKinds; ++k)
      if (kept.order[k]) kinds.push_back(k);
    // The order numbers come from one rising counter, and zero marks a kind that was never sent.
    // An enable kept as 3 is therefore replayed before a short kept as 5, although kShort is
    // handled by its own entry in the arrays.
    std::sort(kinds.begin(), kinds.end(),
              [&](std::size_t a, std::size_t b) { return kept.order[a] < kept.order[b]; });
    for (std::size_t k : kinds) {
      const auto kind = CategoryMessage(k);
      hand_over(object, kind, kept.value[k], carries_text(kind) ? kept.text[text_slot(kind)] : std::string());
    }
  }
}

// The state's objects, made as palette 4 would have made them; the text state of whoever asked
// stays as it was.
Joined make_objects(palette_state* state) {
  // The state leaves the list before its objects are made, so a request for the same state from
  // inside add_standard_card_objects finds it no longer pending and returns.
  pending().erase(std::remove(pending().begin(), pending().end(), state), pending().end());
  const platform::TextAndColourState text = platform::currentTextState();
  Joined joined;
  // The outer collector is put back afterwards, so a state made while another is being made
  // gathers its own pairs and does not mix them into the other's.
  Joined* const outer = std::exchange(palettes_state.joining, &joined);
  add_standard_card_objects(state);
  palettes_state.joining = outer;
  platform::currentTextState() = text;
  return joined;
}

// As add_score_card moves a made state into the card that takes it, where the card stands now:
// then the resizes the card had meanwhile, and the card's own hiding.
void move_into_card(palette_state* state, score_card_object* card,
                    const std::vector<std::pair<short, short>>& resizes) {
  const palette* source = state->palette;
  for (TQueue* q = state->objects.Begin(); q != &state->objects;) {
    // The successor is read first because PushBack relinks the object into the card's queue.
    TQueue* next = q->next;
    auto* o = static_cast<palette_obj*>(q);
    TQueue::Remove(o);
    card->children.PushBack(o);
    // Only objects from a palette with a positive index are shifted. For a source 120 high, a card
    // whose bottom is 300 moves them down by 180, while a closed card counts its bottom as 0 and
    // moves them by -120.
    if (source && source->index > 0)
      o->translate(card->rect.left, short((card->closed ? 0 : card->rect.bottom) - source->height));
    o->state = nullptr;
    o->score_card = card;
    o->state_number = card->closed ? 1 : 0;
    o->MoveToPalette(card->palette);
    o->ShowHide(!card->closed);
    q = next;
  }
  while (state->rb_groups.Begin() != &state->rb_groups) {
    TQueue* g = state->rb_groups.Begin();
    TQueue::Remove(g);
    card->rb_groups.PushBack(g);
  }
  // The resizes are replayed in the order they were kept, once all the objects are children of the
  // card and stand in their places.
  for (const auto& [dx, dy] : resizes)
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      static_cast<palette_obj*>(q)->OnParentResize(dx, dy);
  // This overrides the number set in the loop above: an open card whose own state number is not
  // zero still gives its children 1.
  if (card->state_number != 0)
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      static_cast<palette_obj*>(q)->state_number = 1;
}

// The categories the waiting states may join, sorted; some code asks on every pointer move, so
// the table of the cards is read once.
const std::vector<std::pair<short, palette_state*>>& pending_joins() {
  auto& joins = palettes_state.pending_joins;
  // The table is rebuilt only after a state was added or everything was forgotten. Making a state
  // leaves its pairs in place, so whoever reads the table must check controls_pending as well.
  if (!palettes_state.pending_joins_known) {
    joins.clear();
    for (palette_state* state : pending())
      for (short c : standard_card_categories(state->number)) joins.emplace_back(c, state);
    // Sorting by category first puts the pairs of one category side by side, which the binary
    // search below depends on.
    std::sort(joins.begin(), joins.end());
    palettes_state.pending_joins_known = true;
  }
  return joins;
}

// Calls f for each state still waiting that may join the category, until f returns true. The loop
// holds iterators into the shared table, so f must not do anything that could rebuild it.
template <class F>
void for_each_waiting_state(short category, F f) {
  const auto& joins = pending_joins();
  const auto first =
      std::lower_bound(joins.begin(), joins.end(), std::make_pair(category, (palette_state*)nullptr));
  for (auto it = first; it != joins.end() && it->first == category; ++it)
    if (controls_pending(it->second) && f(it->second)) return;
}

// The callers waiting for a category that an object just made joins.
void call_made(const Joined& joined) {
  auto& calls = palettes_state.category_made_calls;
  if (calls.empty()) return;
  // Due calls are taken out of the shared list before any of them runs, so a callback can register
  // again without disturbing the iteration.
  std::vector<std::pair<short, void (*)(short)>> due;
  for (auto it = calls.begin(); it != calls.end();) {
    const bool joins =
        std::any_of(joined.begin(), joined.end(), [&](const auto& j) { return j.first == it->first; });
    if (joins) {
      due.push_back(*it);
      it = calls.erase(it);
    } else {
      ++it;
    }
  }
  for (const auto& [category, made] : due) made(category);
}

// Null means that no card holds the state; its objects then stay in the state itself.
score_card_object* card_waiting_for(const palette_state* state) {
  for (short i = 0; i < CScoreCardMgr::GetCount(); ++i)
    if (score_card_object* card = CScoreCardMgr::GetAt(i); card && card->pending_controls == state)
      return card;
  return nullptr;
}

}  // namespace

void set_card_controls_on_demand(bool on) { palettes_state.card_controls_on_demand = on; }
bool card_controls_on_demand() { return palettes_state.card_controls_on_demand; }

// A null state or one already waiting is ignored, so a state is in the list at most once.
void note_pending_controls(palette_state* state) {
  if (!state || controls_pending(state)) return;
  pending().push_back(state);
  palettes_state.pending_joins_known = false;
}

bool controls_pending(const palette_state* state) {
  return std::find(pending().begin(), pending().end(), state) != pending().end();
}

// The messages and the slot table are cleared together, because a slot left behind would index
// into an emptied vector.
void forget_pending_controls() {
  for (short i = 0; i < CScoreCardMgr::GetCount(); ++i)
    if (score_card_object* card = CScoreCardMgr::GetAt(i)) card->pending_controls = nullptr;
  pending().clear();
  palettes_state.pending_joins.clear();
  palettes_state.pending_joins_known = false;
  palettes_state.category_messages.clear();
  palettes_state.category_message_slot.fill(0);
  palettes_state.category_made_calls.clear();
}

void score_card_object::MakeControls() {
  // Clearing the member first makes a nested call on the same card return at once.
  palette_state* state = std::exchange(pending_controls, nullptr);
  if (!state || !controls_pending(state)) return;
  const std::vector<std::pair<short, short>> resizes = std::exchange(pending_resizes, {});
  const Joined joined = make_objects(state);
  move_into_card(state, this, resizes);
  // By now the objects belong to the card, so callbacks find them in their final place. Kept
  // messages come last and so have the final say over values a callback set.
  call_made(joined);
  hand_over_kept_messages(joined);
}

void make_pending_controls(palette_state* state) {
  if (!controls_pending(state)) return;
  // A state held by a card goes through the card, which also moves the objects and applies the
  // kept resizes.
  if (score_card_object* card = card_waiting_for(state)) {
    card->MakeControls();
    return;
  }
  const Joined joined = make_objects(state);
  call_made(joined);
  hand_over_kept_messages(joined);
}

void make_controls_joining(short category) {
  if (pending().empty()) return;
  // The states are collected before any is made, since making one may change the pending list and
  // the table being walked. A state that was made meanwhile as a side effect of an earlier one is
  // skipped by make_pending_controls.
  std::vector<palette_state*> waiting;
  for_each_waiting_state(category, [&](palette_state* state) {
    waiting.push_back(state);
    return false;
  });
  for (palette_state* state : waiting) make_pending_controls(state);
}

// True only when no object has joined the category yet and a waiting state may join it. One object
// in the update table is enough for false, even if further states wait.
bool category_waits(short category) {
  if (pending().empty() || category < 0 || category >= kUpdateCategoryCount) return false;
  for (const palette_obj* o : palettes_state.update_table[std::size_t(category)])
    if (o) return false;
  bool waits = false;
  // The assignment is also the return value, so the search stops at the first state found.
  for_each_waiting_state(category, [&](palette_state*) { return waits = true; });
  return waits;
}

// The callback runs immediately when there is nothing to wait for. Otherwise it is kept and runs
// once, and registering the same function for the same category again adds nothing.
void when_category_made(short category, void (*made)(short category)) {
  if (!made) return;
  if (!category_waits(category)) {
    made(category);
    return;
  }
  auto& calls = palettes_state.category_made_calls;
  if (std::find(calls.begin(), calls.end(), std::make_pair(category, made)) == calls.end())
    calls.emplace_back(category, made);
}

// On false the value is left as the caller had it.
bool kept_short(short category, short& value) {
  if (category < 0 || category >= kUpdateCategoryCount) return false;
  const std::int16_t slot = palettes_state.category_message_slot[std::size_t(category)];
  if (!slot) return false;
  const CategoryMessages& kept = palettes_state.category_messages[std::size_t(slot - 1)];
  const auto k = std::size_t(CategoryMessage::kShort);
  if (!kept.order[k]) return false;
  value = short(kept.value[k]);
  return true;
}

// Messages are recorded only while some state is waiting. A later message of the same kind
// replaces the earlier one and takes a new order number, so it also moves to the end of the
// replay.
void remember_category_message(short category, CategoryMessage kind, long value, const unsigned char* text) {
  if (pending().empty() || category < 0 || category >= kUpdateCategoryCount) return;
  std::int16_t& slot = palettes_state.category_message_slot[std::size_t(category)];
  if (!slot) {
    palettes_state.category_messages.emplace_back();
    slot = std::int16_t(palettes_state.category_messages.size());
  }
  // The reference is taken after emplace_back, which may move the vector's elements.
  CategoryMessages& kept = palettes_state.category_messages[std::size_t(slot - 1)];
  const auto k = std::size_t(kind);
  kept.order[k] = ++palettes_state.category_message_count;
  kept.value[k] = value;
  if (carries_text(kind)) {
    std::string& bytes = kept.text[text_slot(kind)];
    // The length byte is stored too, so "abc" takes 4 bytes. A null text becomes a single zero
    // byte, an empty counted string.
    if (text) bytes.assign(reinterpret_cast<const char*>(text), std::size_t(text[0]) + 1);
    else bytes.assign(1, '\0');
  }
}

// Has an effect only while make_objects is collecting. An object that joins two categories is
// listed twice and receives the kept messages of both.
void note_joined_category(short category, palette_obj* object) {
  if (palettes_state.joining && object) palettes_state.joining->emplace_back(category, object);
}

}  // namespace palettes
