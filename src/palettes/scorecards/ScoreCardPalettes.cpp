/*
 * Builds palettes that hold score cards, moves controls between a palette state and a card, and
 * takes palettes and cards down again. Both builders make the record, window, scroll bar and
 * window object in turn, while add_score_card either moves an existing card in or makes one from a
 * palette state. Cards belong to the CScoreCardMgr table and not to the palette listing them:
 * DisposePalette only unlinks them, and dispose_all_score_cards deletes them. Whenever a card
 * changes lists, object_count, its palette fields and its children's palette must change with it.
 */
#include "palettes/scorecards/ScoreCardPalettes.h"

#include <cstring>
#include <memory>
#include <vector>

#include "palettes/windows/PaletteClicks.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "palettes/PaletteMgr.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/CardsOnDemand.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/scorecards/StandardCards.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr short kScroll = kPaletteScrollBarSize;

void report(const char* text) {
  if (auto error = window_object_hooks().error) error(text);
}

// One more than the highest id in the list, or 0 for an empty list.
short next_object_id(const palette* p) {
  short id = 0;
  for (const TQueue* q = p->objects.next; q != &p->objects; q = q->next)
    id = std::max<short>(id, short(static_cast<const palette_obj*>(q)->id + 1));
  return id;
}

// The successor is read before f runs, because callers unlink, move or delete the object they are
// given.
template <typename F>
void each(TQueue& list, F&& f) {
  for (TQueue* q = list.Begin(); q != &list;) {
    TQueue* next = q->next;
    f(static_cast<palette_obj*>(q));
    q = next;
  }
}

// Works out the outer frame from the wanted content rectangle, since the window is created by its
// frame.
platform::Rect frame_for(const platform::Rect& content) {
  return platform::structureForContent(
      platform::frameStyle(platform::WindowLayer::Floating, true, true, false), content);
}

// The window object of a palette: its menu item and menu cleared.
compiled_interface_object* make_window_object(palette* p) {
  auto* obj = new (std::nothrow) compiled_interface_object();
  if (!obj) return nullptr;
  blessD(obj, kCompiledInterfaceKind);
  obj->Init(obj, p->window);
  obj->palette_shown = p;
  obj->menu_item = 0;
  obj->menu = nullptr;
  return obj;
}

// Null leaves the palette unchanged. The bar is made even if the palette does not show one, and is
// then hidden.
scroll_bar_object* add_scroll_bar(palette* p, const Rect& r) {
  auto* bar = new (std::nothrow) scroll_bar_object(next_object_id(p), kClickable, p, &r, kPaletteScrollKind);
  if (!bar) return nullptr;
  p->objects.PushBack(bar);
  ++p->object_count;
  bar->make_control(true, 0, 0, 1);
  std::memcpy(bar->kind, kPaletteScrollKind, sizeof kPaletteScrollKind);
  bar->Update(false);
  if (!(p->flags & kPaletteScrollBar)) bar->ShowHide(false);
  return bar;
}

void close_window(palette* p) {
  if (!p->window) return;
  if (platform::Backend* backend = window_object_hooks().backend)
    backend->screen().closeWindow(p->window->id());
  // Cleared even without a backend, so that later tests of p->window see that there is none.
  p->window = nullptr;
}

}  // namespace

SectionType GetSectionType(short number) {
  if (number > kLastStandardCard) return kSectionCustom;
  switch (number) {
    case 9:
    case 30:
    case 31:
    case 32:
    case 33:
    case 34:
    case 37:
      return kSectionResizable;
    default:
      return kSectionFixed;
  }
}

// Custom cards count as resizable along with the listed standard ones.
bool IsSectionResizable(short number) { return GetSectionType(number) != kSectionFixed; }

score_card_object* find_score_card(short number) { return CScoreCardMgr::GetAt(number); }

// Looks only at the palette's own list, so a scroll bar among a card's children is not found. The
// type is compared first, and the cast still yields null if the object is of another class.
scroll_bar_object* score_card_get_main_scroll_bar(palette* p) {
  if (!p) return nullptr;
  for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next)
    if (static_cast<palette_obj*>(q)->type == kScrollBarType)
      return dynamic_cast<scroll_bar_object*>(static_cast<palette_obj*>(q));
  return nullptr;
}

// A saved layout entry gives position, size and visibility; without one the window is fitted to
// its cards and starts out shown. The palette is registered before the cards are added, and from
// then on a failure has to be undone by DisposePalette.
palette* build_new_score_card_palette(short number,
                                      std::span<const score_card_element_descriptor> descriptors) {
  if (descriptors.empty()) return nullptr;
  auto* p = new (std::nothrow) palette();
  if (!p) {
    report("no memory for palette record");
    return nullptr;
  }
  p->index = number;
  p->flags = kScoreCardPalette | kPaletteScrollBar;
  p->width = p->alt_width = short(202 + kScroll);
  // Room for the title bars only: three cards give 3 × 17 + 1 = 52, plus the strip.
  p->height = p->alt_height = short(short(descriptors.size()) * kCardTitleHeight + 1 + kScroll);
  PaletteLayoutEntry entry;
  // An entry whose rectangle is all zero counts as not saved.
  const bool saved = get_interface_palette_data(number, &entry) &&
                     (entry.rect.top || entry.rect.left || entry.rect.bottom || entry.rect.right);
  platform::Rect content{0, 0, p->width, p->height};
  if (saved) {
    Rect r = entry.rect;
    // Corrects the rectangle first; position and size are read from the result.
    verify_onscreen(r, entry.edges);
    p->width = short(r.right - r.left);
    p->height = short(r.bottom - r.top);
    content = {r.left, r.top, p->width, p->height};
  }
  p->window = create_floating_palette(frame_for(content), false, 0, nullptr, false);
  // The record is in no list or table yet, so deleting it is enough.
  if (!p->window) {
    delete p;
    return nullptr;
  }
  palettes.PushBack(p);
  CPaletteMgr::SetAt(number, p);
  p->index = number;
  // Runs down the stack: add_score_card puts a new card at y and advances it by the card's height.
  short y = 0;
  for (const score_card_element_descriptor& d : descriptors) {
    add_score_card(p, d.source_palette, d.card_number, d.tag, d.category, d.menu_id, d.open, d.shown,
                   d.height, y);
    if (d.open) p->flags |= kPaletteBottomStrip;
  }
  const platform::Rect port = platform::contentRect(*p->window);
  const Rect bar{0, short(port.width - kScroll), short(port.height - kScroll), short(port.width)};
  add_scroll_bar(p, bar);
  size_palette_content(p, p->width, p->height);
  p->window->invalidate();
  compiled_interface_object* obj = make_window_object(p);
  if (!obj) {
    report("insufficient memory to create compiled interface object");
    DisposePalette(p);
    return nullptr;
  }
  // Without a saved entry the palette starts shown and open.
  obj->shown = saved ? entry.visible : true;
  obj->open = saved ? entry.open : true;
  // A saved size is respected: the window is resized only when there was no entry.
  score_card_synch(p, !saved, false);
  if (!saved) score_card_auto_resize(p, nullptr, false);
  score_card_redo_scroll_bar(p, true);
  return p;
}

palette* create_empty_score_card_palette(const platform::Rect& rect) {
  auto* p = new (std::nothrow) palette();
  if (!p) {
    report("no memory for palette record");
    return nullptr;
  }
  // No number yet. DisposePalette clears a table slot only for an index of 0 or more.
  p->index = -1;
  p->flags = kScoreCardPalette | kPaletteScrollBar;
  p->width = p->alt_width = short(rect.width);
  p->height = short(rect.height);
  p->alt_height = 160;
  p->window = create_floating_palette(frame_for(rect), false, 0, nullptr, false);
  if (!p->window) {
    delete p;
    return nullptr;
  }
  // Takes the first free number after the fixed ones, or the one just past the end if all are in
  // use.
  short number = CPaletteMgr::kFixedPalettes;
  while (number < CPaletteMgr::GetCount() && CPaletteMgr::GetAt(number)) ++number;
  palettes.PushBack(p);
  CPaletteMgr::SetAt(number, p);
  p->index = number;
  const platform::Rect port = platform::contentRect(*p->window);
  const Rect bar{-1, short(port.width - 10), short(port.height - 10), short(port.width + 1)};
  if (!add_scroll_bar(p, bar)) {
    DisposePalette(p);
    return nullptr;
  }
  size_palette_content(p, p->width, p->height);
  p->window->invalidate();
  compiled_interface_object* obj = make_window_object(p);
  if (!obj) {
    report("insufficient memory to create compiled interface object");
    return nullptr;
  }
  p->window->setVisible(true);
  obj->open = obj->shown = true;
  return p;
}

// A card that exists is moved with its current state; otherwise one is made from the source
// palette's state. If there is no such state, nothing is added and y stays as it was.
void add_score_card(palette* p, short source_palette, short card_number, short tag, const char* category,
                    short menu_id, bool open, bool shown, short height, short& y) {
  if (!p) return;
  score_card_object* card = CScoreCardMgr::GetAt(card_number);
  if (card) {
    TQueue::Remove(card);
    // The old palette's count goes down before card->palette is overwritten; for a card already in
    // p the two changes cancel out.
    if (card->palette) --card->palette->object_count;
    p->objects.PushBack(card);
    ++p->object_count;
    if (card->palette != p) {
      card->palette = p;
      card->palette_number = p->index;
      each(card->children, [&](palette_obj* child) { child->MoveToPalette(p); });
    }
    if (card->card_number > kLastStandardCard) {
      card->LayoutCustomControls();
      if (!open) card->close(false);
    }
  } else {
    palette* source = nullptr;
    palette_state* state = nullptr;
    if (!find_palette_state_objects(source_palette, card_number, source, state)) return;
    Rect content{};
    palette_get_content_rect(p, content);
    const Rect bar{y, content.left, short(y + kCardTitleHeight), short(content.left + kCardWidth)};
    // A string with its length in the first byte, cut to 63 characters to fit: "abc" becomes 3, a,
    // b, c.
    unsigned char cat[64] = {};
    const std::size_t n = category ? std::min<std::size_t>(std::strlen(category), 63) : 0;
    cat[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(cat + 1, category, n);
    // The state's own name comes first, and the source palette's title stands in when it is empty.
    const unsigned char* title = state->name[0] ? state->name : source->title;
    card = new score_card_object(next_object_id(p), kScoreCardType, kClickable, p, &bar, title, tag, cat);
    card->palette_number = source_palette;
    card->card_number = card_number;
    card->menu_id = menu_id;
    if (menu_id != kNoMenu && std::uint16_t(menu_id) < 65535 && !card->menu)
      if (auto lookup = palette_layout_hooks().menu_for_id) card->menu = lookup(menu_id);
    card->closed = open ? 0 : 1;
    card->state_number = shown ? 0 : 1;
    p->objects.PushBack(card);
    ++p->object_count;
    if (controls_pending(state)) {
      // The objects are made when the card is first needed, where it then stands.
      card->pending_controls = state;
      // The height is needed for the layout before the objects exist, so it is computed as
      // move_state_to_score_card does: a state 150 high in a source with height 21 gives 129.
      card->open_height = card->min_height = short(state->height - source->height);
    } else {
      move_state_to_score_card(source, state, p, card);
    }
    if (open) {
      // The card was constructed with its title bar alone; an open one is extended by the body
      // below it.
      card->update_rect.bottom = short(card->update_rect.bottom + card->open_height);
      card->ro_rect = Rect{card->rect.bottom, card->rect.left, short(card->rect.bottom + card->open_height),
                           card->rect.right};
    }
  }
  y = short(y + kCardTitleHeight + (open ? card->open_height : 0));
  short dh = 0, dw = 0;
  // A requested height counts only above the card's minimum: with an open height and minimum of
  // 100, 140 gives dh = 40, while 80 is ignored.
  if (height != card->open_height && height > card->min_height) dh = short(height - card->open_height);
  Rect content{};
  palette_get_content_rect(p, content);
  const short width = short(content.right - content.left);
  if (width != card->rect.right - card->rect.left) dw = short(width - (card->rect.right - card->rect.left));
  if (dh || dw) card->OnParentResize(dw, dh);
  CScoreCardMgr::SetAt(card_number, card);
}

// Hands the state's objects and groups over to the card, leaving the state empty. Returns the
// height of the card's body, or 0 if an argument is null.
short move_state_to_score_card(palette* source, palette_state* state, palette* p, score_card_object* card) {
  if (!source || !state || !p || !card) return 0;
  each(state->objects, [&](palette_obj* o) {
    TQueue::Remove(o);
    card->children.PushBack(o);
    // Positions change from the source palette to the card, with source->height as the top of the
    // body. With a source height of 20 and a title bottom of 34, an object at 50 goes to 64, again
    // 30 below the top. For a closed card the vertical origin is 0, matching score_card_synch,
    // which shifts only the objects of open cards.
    if (source->index > 0)
      o->translate(card->rect.left, short((card->closed ? 0 : card->rect.bottom) - source->height));
    // An object belongs either to a state or to a card, so one reference is cleared as the other
    // is set.
    o->state = nullptr;
    o->score_card = card;
    o->state_number = card->closed ? 1 : 0;
    o->MoveToPalette(p);
    o->ShowHide(!card->closed);
  });
  // Taking groups from the front and appending them keeps their order; the loop ends when the list
  // is empty.
  while (state->rb_groups.Begin() != &state->rb_groups) {
    TQueue* g = state->rb_groups.Begin();
    TQueue::Remove(g);
    card->rb_groups.PushBack(g);
  }
  card->open_height = card->min_height = short(state->height - source->height);
  return card->open_height;
}

// The reverse of move_state_to_score_card, with the opposite shift. The card itself remains,
// without children.
short move_score_card_to_state(palette* p, score_card_object* card, palette* target, palette_state* state) {
  if (!p || !card || !target || !state) return 0;
  // Objects still pending must exist before the move, or they would not be among the children.
  card->MakeControls();
  each(card->children, [&](palette_obj* o) {
    TQueue::Remove(o);
    state->objects.PushBack(o);
    if (target->index > 0)
      o->translate(short(-card->rect.left), short(target->height - (card->closed ? 0 : card->rect.bottom)));
    o->state = state;
    o->score_card = nullptr;
    o->state_number = state->number;
    o->MoveToPalette(target);
  });
  while (card->rb_groups.Begin() != &card->rb_groups) {
    TQueue* g = card->rb_groups.Begin();
    TQueue::Remove(g);
    state->rb_groups.PushBack(g);
  }
  // Adds back what the other direction subtracted: a body of 129 and a target height of 21 give
  // 150.
  state->height = short(card->open_height + target->height);
  return state->height;
}

void handle_window_changed(palette_obj* object, platform::Window* window) {
  if (!object) return;
  // Pop-ups, picture menus, sliders and fields draw through their palette's window, which the
  // palette now names; they keep no window of their own here.
  (void)window;
}

// Objects held in the palette's states are shifted by the offset, and the states' sizes grow by
// it. Objects in p->objects stay where they are.
void set_palette_window_and_translate(palette* p, platform::Window* window, platform::Point offset) {
  if (!p || !window) return;
  p->window = window;
  const platform::Rect port = platform::contentRect(*window);
  p->width = short(port.width);
  p->height = short(port.height);
  for (TQueue* q = p->states.Begin(); q != &p->states; q = q->next) {
    auto* s = static_cast<palette_state*>(q);
    s->width = short(s->width + offset.x);
    s->height = short(s->height + offset.y);
    each(s->objects, [&](palette_obj* o) {
      o->translate(short(offset.x), short(offset.y));
      handle_window_changed(o, window);
    });
  }
  auto current = window_object_hooks().current_edit_window;
  // Redraws only if this window is the one currently being edited.
  if (current && current() == window) window->invalidate();
}

// The order matters: children let go of the palette, the window object goes while the window still
// exists, then the palette's own objects, and only then the window. The record is deleted last, so
// p is invalid after the call.
void DisposePalette(palette* p) {
  if (!p) return;
  // The cards' objects leave the palette while its window still stands: a scroll bar's control
  // lives in that window.
  each(p->objects, [&](palette_obj* o) {
    if (o->type == kScoreCardType)
      each(static_cast<score_card_object*>(o)->children, [](palette_obj* c) { c->MoveToPalette(nullptr); });
  });
  if (p->window) {
    OnPaletteVisibilityChange(p, false);
    p->window->setVisible(false);
    if (compiled_interface_object* obj = FindPaletteWindowObj(p)) {
      obj->Destroy(obj);
      delete obj;
    }
  }
  // The palette's own objects go with it; cards stay in the card table and are taken out of its list.
  each(p->objects, [&](palette_obj* o) {
    TQueue::Remove(o);
    if (o->type == kScoreCardType) {
      // Makes the card a lone node again, so that dispose_all_score_cards can later call Remove on
      // it. With palette null it can be placed in another palette.
      o->Init();
      o->palette = nullptr;
      return;
    }
    delete o;
  });
  close_window(p);
  // The slot is cleared only if it still names this palette, so another one registered under the
  // number keeps its entry.
  if (p->index >= 0 && CPaletteMgr::GetAt(p->index) == p) CPaletteMgr::SetAt(p->index, nullptr);
  TQueue::Remove(p);
  delete p;
}

void dispose_all_score_cards() {
  for (short i = 0; i < CScoreCardMgr::GetCount(); ++i) {
    // SetAt hands back the card it replaces, so the table no longer refers to it when it is
    // deleted.
    score_card_object* card = CScoreCardMgr::SetAt(i, nullptr);
    if (!card) continue;
    TQueue::Remove(card);  // a card of no palette is a lone node
    // The card's children and groups are unlinked and deleted one by one before the card that
    // lists them.
    each(card->children, [](palette_obj* o) {
      TQueue::Remove(o);
      delete o;
    });
    while (card->rb_groups.Begin() != &card->rb_groups) {
      TQueue* g = card->rb_groups.Begin();
      TQueue::Remove(g);
      delete static_cast<rb_group*>(g);
    }
    delete card;
  }
  CScoreCardMgr::Reset();
}

void dispose_palettes_of_cards() {
  // Collected first, because DisposePalette takes the palette out of the list being walked.
  std::vector<palette*> cards;
  for (TQueue* q = palettes.Begin(); q != &palettes; q = q->next)
    if (static_cast<palette*>(q)->flags & kScoreCardPalette) cards.push_back(static_cast<palette*>(q));
  for (palette* p : cards) DisposePalette(p);
  // Follows the palettes, which have only unlinked their cards. The standard cards' states go
  // last, as a card with pending controls still points to its state.
  dispose_all_score_cards();
  dispose_standard_card_states();
}

}  // namespace palettes
