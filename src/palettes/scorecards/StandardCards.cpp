/*
 * Turns the constant table of standard cards into live control objects held by the states of one
 * palette that is registered by number. build_standard_card_states makes a state for each table
 * entry and either fills it at once through add_standard_card_objects or notes it as pending.
 * add_standard_card_objects finds the entry by the state's number and walks its parts kind by
 * kind, handing one running id through the helpers so that ids follow on. Objects and radio groups
 * hang in the state's queues, and dispose_standard_card_states empties these before it frees the
 * states and the palette.
 */
#include "palettes/scorecards/StandardCards.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "palettes/controls/Buttons.h"
#include "palettes/controls/CheckBox.h"
#include "palettes/controls/TextObject.h"
#include "palettes/controls/Masked24Object.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/controls/ProgramRect.h"
#include "palettes/controls/QuickDrawRect.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/UpdateCategoryNames.h"
#include "palettes/UpdateTable.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/surfaces/TextState.h"

namespace palettes {
namespace {

// Writes a length byte followed by the characters, with no terminating zero. `size` counts the
// length byte, so a field of 32 bytes keeps at most 31 characters and longer text is cut. `text`
// must not be null, which is why callers test optional names first.
void set_text(unsigned char* field, std::size_t size, const char* text) {
  const std::size_t n = std::min(std::strlen(text), size - 1);
  field[0] = static_cast<unsigned char>(n);
  std::memcpy(field + 1, text, n);
}

// The list's rectangle (its buddy made from the category, else the procedures of its name draw it
// and take its clicks) and its scroll bar.
void add_list(const StandardList& l, short& id, palette* owner, palette_state* state) {
  auto* rect =
      new quickdraw_rect_object(id++, kClickable | kLeftStays | kTopStays | kRightFollows | kBottomFollows,
                                owner, state, l.list, l.category, l.category, l.category, l.tool_tip);
  rect->state_number = state->number;
  state->objects.PushBack(rect);
  // The bar takes the id after its list's, since `id` is a reference that each helper advances for
  // the next part.
  auto* bar = new scroll_bar_object(id++, kClickable | kRightFollows | kTopStays | kBottomFollows, owner,
                                    &l.bar, nullptr);
  bar->state = state;
  bar->state_number = state->number;
  set_text(bar->kind, sizeof bar->kind, l.category);
  set_text(bar->category, sizeof bar->category, l.category);
  // The category must be written into the bar before this call, which registers the bar under that
  // field.
  update_table_manager(true, bar->category, bar);
  state->objects.PushBack(bar);
}

// A rectangle whose procedures of its name draw it and take its clicks; the update category of
// that name redraws it.
void add_rect(const StandardRect& r, short& id, palette* owner, palette_state* state) {
  auto* rect = new quickdraw_rect_object(id++, kClickable | kLeftStays | kTopStays, owner, state, r.rect,
                                         r.name, r.name, r.name, r.tool_tip);
  rect->state_number = state->number;
  state->objects.PushBack(rect);
}

// An object that keeps its place at the card's top left, in the card's state.
constexpr std::int32_t kFixedCardObject = kClickable | kLeftStays | kTopStays;
// The state's queue holds the object from here on, and disposing of the states deletes it.
void add_fixed(palette_obj* o, palette_state* state) {
  o->state_number = state->number;
  state->objects.PushBack(o);
}

// A masked picture computed by its procedures, with its marker centred on its top left until the
// indicator procedure places it.
void add_masked(const StandardMasked& m, short& id, palette* owner, palette_state* state) {
  auto* o =
      new masked_24_bit_object(id++, kMasked24Type, kFixedCardObject, owner, state, nullptr, m.rect, true);
  o->set_procedures(m.procedures, m.procedures);
  o->set_category(m.category);
  set_text(o->tool_tip, sizeof o->tool_tip, m.tool_tip);
  o->proc_number = m.cursor;
  // Clearing the top byte of each pixel puts the whole rectangle inside the shape while the colour
  // bytes stay as they are. A missing picture is skipped.
  if (m.whole && o->picture) {
    std::uint32_t* pixels = pic_pixels(o->picture);
    const long count = long(pic_rows(o->picture)) * pic_columns(o->picture);
    for (long i = 0; i < count; ++i) pixels[i] &= 0x00FFFFFF;
  }
  if (m.marker > 0) {
    // Half the marker, rounded down, goes above and left of the corner. A marker of 9 gives r = 4,
    // so for a top left of (10, 140) the rectangle is {6, 136, 15, 145}, still 9 on a side.
    const short r = short(m.marker / 2);
    o->set_indicator(make_ring_marker(m.marker),
                     Rect{short(m.rect.top - r), short(m.rect.left - r), short(m.rect.top - r + m.marker),
                          short(m.rect.left - r + m.marker)});
  }
  add_fixed(o, state);
}

// The card's radio buttons, ids from `id` on, and their group in the state.
void add_radios(const StandardRadioGroup& g, short& id, palette* owner, palette_state* state) {
  auto* group = new rb_group();
  // Taken before the loop advances `id`, so it is the id of button 0, and button n has first_id +
  // n.
  group->first_id = id;
  group->group_kind = -1;
  group->value = -1;  // none selected until the owner sends a value
  state->rb_groups.PushBack(group);
  for (const StandardRadio& r : g.buttons)
    add_fixed(new radio_btn_object(id++, kFixedCardObject, owner, state, r.rect, group, r.label, g.category,
                                   g.procedure, g.double_click, r.tool_tip),
              state);
}

}  // namespace

// No record is written and read back between: start-up makes over a hundred of these.
slider_object* make_standard_slider(const StandardSlider& s, short id, palette* owner, palette_state* state) {
  // The slider is returned in no queue: the caller has to put it in the state's objects or free
  // it.
  auto* made = new slider_object();
  made->id = id;
  made->flags = kClickable | kLeftStays | kTopStays | kRightFollows;
  made->state_number = state->number;
  made->rect = made->update_rect = made->ro_rect = s.rect;
  // Only a readout with both a width and a height replaces the slider's own rectangle.
  if (s.readout.right > s.readout.left && s.readout.bottom > s.readout.top) made->ro_rect = s.readout;
  set_text(made->name, sizeof made->name, s.title);
  made->minimum = s.minimum;
  made->maximum = s.maximum;
  made->increment = s.increment;
  made->value = s.minimum;
  made->report_number = s.report;
  set_text(made->procedure, sizeof made->procedure, s.procedure);
  set_text(made->tool_tip, sizeof made->tool_tip, s.tool_tip);
  if (s.category) set_text(made->category, sizeof made->category, s.category);
  made->bind(owner);
  made->state = state;
  return made;
}

// Does nothing for a null state, a state without a palette or a number the table lacks. It does
// not look for objects already present, so call it once per state.
void add_standard_card_objects(palette_state* state) {
  palette* p = state ? state->palette : nullptr;
  const StandardCard* found = nullptr;
  for (const StandardCard& card : kStandardCards)
    if (p && card.number == state->number) found = &card;
  if (!found) return;
  const StandardCard& card = *found;
  // Each card gets a block of 100 ids. Card 30 starts at 3000: its slider is 3000, its list 3001,
  // the list's bar 3002 and its pop-ups 3003 and 3004. Reordering the loops below would renumber
  // the objects, and a card with more than 100 would run into the next number's block.
  short id = short(card.number * 100);
  for (const StandardSlider& s : card.sliders)
    if (slider_object* o = make_standard_slider(s, id++, p, state)) state->objects.PushBack(o);
  for (const StandardList& l : card.lists) add_list(l, id, p, state);
  for (const StandardRect& r : card.rects) add_rect(r, id, p, state);
  for (const StandardPicture& pic : card.pictures) {
    auto* o = new rect_program_object(id++, kFixedCardObject, p, state, pic.rect, pic.category, pic.command,
                                      pic.compute, pic.tool_tip);
    // The same length-byte layout as set_text; without a name the field stays as the constructor
    // left it.
    if (pic.name) {
      const std::size_t n = std::min(std::strlen(pic.name), sizeof o->name - 1);
      o->name[0] = static_cast<unsigned char>(n);
      std::memcpy(o->name + 1, pic.name, n);
    }
    add_fixed(o, state);
  }
  for (const StandardCheck& c : card.checks)
    add_fixed(new check_box_object(id++, kFixedCardObject, p, state, c.rect, c.label, c.category, c.procedure,
                                   c.tool_tip),
              state);
  for (const StandardPopup& m : card.popups) {
    auto* popup = new popup_object(id++, kFixedCardObject, p, state, m.rect, m.menu, m.category, m.procedure,
                                   m.tool_tip);
    if (m.stuffed) popup->stuff();
    add_fixed(popup, state);
  }
  for (const StandardMasked& m : card.masked) add_masked(m, id, p, state);
  for (const StandardButton& b : card.buttons) {
    auto* button =
        new push_btn_object(id++, kFixedCardObject, p, state, b.rect, b.label, b.procedure, b.tool_tip);
    if (b.category) {
      set_text(button->category, sizeof button->category, b.category);
      update_table_manager(true, button->category, button);
    }
    add_fixed(button, state);
  }
  if (card.radios) add_radios(*card.radios, id, p, state);
  // Labels leave out kClickable, unlike the other parts.
  for (const StandardLabel& l : card.labels)
    add_fixed(new text_object(id++, kLeftStays | kTopStays, p, state, l.rect, l.text, l.category, l.format),
              state);
}

// Gives each category once, in the order the parts first name it; an unknown card number gives an
// empty list.
std::vector<short> standard_card_categories(short number) {
  std::vector<short> out;
  auto join = [&out](const char* name) {
    // A null name counts as -1, and negative results are dropped, so parts without a category add
    // nothing.
    const short category = name ? short(NameToCategory(name)) : short(-1);
    if (category >= 0 && std::find(out.begin(), out.end(), category) == out.end()) out.push_back(category);
  };
  for (const StandardCard& card : kStandardCards) {
    if (card.number != number) continue;
    for (const StandardSlider& s : card.sliders) join(s.category);
    for (const StandardList& l : card.lists) join(l.category);
    for (const StandardRect& r : card.rects) join(r.name);
    for (const StandardPicture& pic : card.pictures) join(pic.category);
    for (const StandardCheck& c : card.checks) join(c.category);
    for (const StandardPopup& m : card.popups) join(m.category);
    for (const StandardMasked& m : card.masked) join(m.category);
    for (const StandardButton& b : card.buttons) join(b.category);
    if (card.radios) join(card.radios->category);
    for (const StandardLabel& l : card.labels) join(l.category);
  }
  return out;
}

// Returns null and changes nothing when the palette's slot is already taken.
palette* build_standard_card_states() {
  if (CPaletteMgr::GetAt(kStandardCardSource)) return nullptr;
  auto* p = new palette();
  p->index = kStandardCardSource;
  p->width = kCardWidth;
  p->height = 0;
  const bool later = card_controls_on_demand();
  for (const StandardCard& card : kStandardCards) {
    auto* state = new palette_state();
    state->number = card.number;
    // The number and the palette must be set before the controls are made, because
    // add_standard_card_objects finds its card and the owner through them.
    state->palette = p;
    state->width = kCardWidth;
    state->height = card.body;
    set_text(state->name, sizeof state->name, card.title);
    if (later) note_pending_controls(state);
    else add_standard_card_objects(state);
    p->states.PushBack(state);
  }
  // A slider made leaves the text state at font 0, 12 points: the same when none is made yet.
  if (later) {
    TextFont(0);
    TextSize(12);
  }
  CPaletteMgr::SetAt(kStandardCardSource, p);
  return p;
}

void dispose_standard_card_states() {
  palette* p = CPaletteMgr::GetAt(kStandardCardSource);
  // A palette that has a window is left alone.
  if (!p || p->window) return;
  // Pending notes were made with pointers to these states, so they go before the states are
  // deleted.
  forget_pending_controls();
  while (!p->states.Empty()) {
    auto* state = static_cast<palette_state*>(p->states.Begin());
    TQueue::Remove(state);
    // Objects go before the groups, since radio buttons were made with a pointer to their group.
    // Each pass unlinks the head before deleting it, so the queue never leads to a freed object.
    while (!state->objects.Empty()) {
      TQueue* o = state->objects.Begin();
      TQueue::Remove(o);
      delete o;
    }
    while (!state->rb_groups.Empty()) {
      TQueue* g = state->rb_groups.Begin();
      TQueue::Remove(g);
      delete static_cast<rb_group*>(g);
    }
    delete state;
  }
  // Emptying the slot first keeps a lookup from finding the freed palette and lets the states be
  // built again.
  CPaletteMgr::SetAt(kStandardCardSource, nullptr);
  delete p;
}

}  // namespace palettes
