/*
 * Stacks a palette's visible cards under one another, fits the window to the stack and scrolls it,
 * and handles dragging, saving, restoring and showing cards. score_card_synch sets flags and card
 * rectangles, score_card_auto_resize then changes the window height by the difference between
 * stack and view, and score_card_redo_scroll_bar settles the bar; callers run them in that order.
 * Card rectangles are stored already shifted by p->scroll_offset, so a new offset must either go
 * through score_card_set_scroll_translate or be followed by a synch. The file-wide tracking and
 * drag records describe one mouse gesture and are cleared when it ends.
 */
#include "palettes/scorecards/ScoreCardLayout.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "palettes/objects/BrowserObject.h"
#include "palettes/ControlProcedures.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/PaletteMgr.h"
#include "palettes/windows/PaletteResizing.h"
#include "palettes/controls/PaletteScrollBar.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/windows/OutlineDrag.h"
#include "platform/windows/Screen.h"
#include "platform/windows/ScreenOverlay.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

constexpr short kScroll = kPaletteScrollBarSize;

// Reads the successor before calling f, so f may unlink the card it is given. Objects of other
// types in the list, such as the scroll bar, are passed over.
template <typename F>
void each_card(const palette* p, F&& f) {
  for (TQueue* q = p->objects.Begin(); q != &p->objects;) {
    TQueue* next = q->next;
    auto* o = static_cast<palette_obj*>(q);
    if (o->type == kScoreCardType) f(static_cast<score_card_object*>(o));
    q = next;
  }
}

short content_height(const palette* p) {
  Rect c{};
  palette_get_content_rect(p, c);
  return short(c.bottom - c.top);
}

// Global rectangles of a window's content and structure.
Rect global_content(const platform::Window& w) {
  const platform::Rect c = platform::contentRect(w);
  return Rect{short(c.y), short(c.x), short(c.y + c.height), short(c.x + c.width)};
}
Rect global_structure(const platform::Window& w) {
  const platform::Rect b = w.bounds();
  return Rect{short(b.y), short(b.x), short(b.y + b.height), short(b.x + b.width)};
}

platform::Backend* backend() { return window_object_hooks().backend; }

// Without a hook the bar counts as 0 high, so limits derived from it start at the top of the
// screen.
short menu_bar_height() {
  auto f = palette_layout_hooks().menu_bar_height;
  return f ? f() : 0;
}

// Positive dy moves down. A zero distance or a palette without a window does nothing, so callers
// need not test for either.
void move_window_by(palette* p, int dy) {
  if (!p->window || !dy) return;
  const platform::Rect b = p->window->bounds();
  p->window->moveTo({b.x, b.y + dy});
  browsers_follow_palette(p);
}

// Synch runs with lay_out false: it refreshes flags and rectangles but leaves the window's size to
// score_card_auto_resize, which reads the card's fresh update_rect. The scroll bar comes last
// because its position and the clamped offset depend on the final height.
void lay_out_again(palette* p, score_card_object* card, bool clamp) {
  score_card_synch(p, false, true);
  score_card_auto_resize(p, card, false);
  score_card_redo_scroll_bar(p, clamp);
  if (p->window) p->window->invalidate();
}

// The scroll tracking state of one tracked click.
struct ScrollTracking {
  scroll_bar_object* trk_sb = nullptr;
  platform::ControlPart trk_part = 0;
  short trk_delta = 0;
  // The control's value when the press began.
  int trk_current = 0;
};
ScrollTracking tracking;

// The drag state of one reorder drag.
struct CardDrag {
  score_card_object* scd_pSCDrag = nullptr;
  // The drop neighbour found at the last step. It is kept because the line drawn at it can only be
  // removed by drawing the same line again.
  score_card_object* scd_pTrackSC = nullptr;
  bool scd_bTrackSCBefore = false;
};
CardDrag drag;

}  // namespace

// A closed card counts 17 and an open one 17 plus its open height: one closed card and one open by
// 100 give 134, or 133 with the bottom strip. The arguments stay as they were for a null palette,
// so callers start them at 0.
void score_card_list_metrics(const palette* p, short& min, short& total, short& offset, short& view) {
  if (!p) return;
  min = 0;
  int sum = 0;
  each_card(p, [&](score_card_object* card) {
    if (!card->Visible()) return;
    sum += kCardTitleHeight + (card->closed ? 0 : card->open_height);
  });
  // The test for a positive sum keeps a stack without visible cards at 0 instead of -1.
  if (sum > 0 && (p->flags & kPaletteBottomStrip)) --sum;
  total = short(sum);
  offset = p->scroll_offset;
  view = content_height(p);
}

void scr_scroll_palette(palette_obj* scroll_bar, short* min, short* total, short* offset, short* view) {
  if (!scroll_bar || !min || !total || !offset || !view) return;
  score_card_list_metrics(scroll_bar->palette, *min, *total, *offset, *view);
}

// Works in two passes: the first counts the cards, settles the flags and takes open cards' objects
// back to a neutral origin; the second gives the visible cards their new places. Between them the
// window is shown or hidden and, with lay_out, resized. Cards that are hidden keep their place in
// the list but take no room.
bool score_card_synch(palette* p, bool lay_out, bool show_window) {
  if (!p) return true;
  Rect content{};
  palette_get_content_rect(p, content);
  const std::uint32_t flags_before = p->flags;
  int cards = 0, shown = 0;
  bool any_open = false;
  score_card_object* only = nullptr;
  each_card(p, [&](score_card_object* card) {
    ++cards;
    if (!card->Visible()) return;
    ++shown;
    only = card;
    if ((card->flags & kHoldsCustomButtons) && lay_out) card->LayoutCustomControls();
    if (!card->closed) {
      any_open = true;
      // Shifts the objects so that the bottom left corner of the title bar becomes their origin;
      // the second pass adds the new corner. A title bottom going from 17 to 34 gives -17, then
      // +34, a net move of 17 down. The rectangle must therefore still hold the old position here.
      card->translatedeep(short(-card->rect.left), short(-card->rect.bottom));
    }
  });
  // The grow box and the bottom strip exist only while some visible card is open. This has to be
  // settled before the height is worked out below, since the strip adds to it.
  if (any_open) p->flags |= kPaletteGrowBox | kPaletteBottomStrip;
  else p->flags &= ~std::uint32_t(kPaletteGrowBox | kPaletteBottomStrip);
  p->flags |= kPaletteScrollBar;
  // False tells the caller that the palette is empty; score_card_reorder disposes of it then.
  if (!cards) return false;
  // With cards but none visible, the window is hidden and the placing skipped. No objects were
  // shifted above in this case, so none are left at the neutral origin.
  if (!shown) {
    ShowHidePaletteWindow(p, false, true, false);
    return true;
  }
  short want_w = short(content.right - content.left), want_h = short(content.bottom - content.top);
  // A lone card determines the content size by itself and needs no scrolling, so the offset
  // returns to 0. An open card's height is computed from open_height, because its update_rect is
  // only set in the second pass.
  if (shown == 1) {
    want_w = short(only->update_rect.right - only->update_rect.left);
    want_h = short(only->update_rect.bottom - only->update_rect.top);
    if (!only->closed) want_h = short(kCardTitleHeight + only->open_height);
    p->scroll_offset = 0;
    // A lone open card of fixed size leaves nothing to resize, so the grow box set above is taken
    // away again.
    if (!only->closed && !IsSectionResizable(only->card_number)) p->flags &= ~std::uint32_t(kPaletteGrowBox);
  }
  if (show_window) ShowHidePaletteWindow(p, true, true, false);
  want_w = std::max<short>(want_w, kCardWidth);
  // Changed flags count as well as a changed size: when the bottom strip comes or goes, the port
  // height differs by kScroll even if the wanted content height is the same.
  if (lay_out && p->window &&
      (want_w != content.right - content.left || want_h != content.bottom - content.top ||
       p->flags != flags_before)) {
    // The port is the content plus the card palette's edges and scroll bar column.
    p->width = short(want_w + 2 + kScroll);
    p->height = short(want_h + ((p->flags & kPaletteBottomStrip) ? kScroll : 0));
    size_palette_content(p, p->width, p->height);
    const Rect structure = global_structure(*p->window);
    // Keeps the window's frame from lying under the menu bar. With a bar 20 high and a frame top
    // at 5, the window moves down by 15.
    if (structure.top < menu_bar_height()) move_window_by(p, menu_bar_height() - structure.top);
  }
  // Read again because the resize above may have changed it; the cards take their left and right
  // edges from it.
  palette_get_content_rect(p, content);
  const short width = short(content.right - content.left);
  // The stack starts above the view by the scroll offset: at offset 30 the first title bar runs
  // from -30 to -13.
  short top = short(-p->scroll_offset);
  each_card(p, [&](score_card_object* card) {
    // Comes before the test for visibility, so hidden cards are told of the width change too. It
    // compares with the old rectangle and must precede the assignment of the new one.
    card->OnParentResize(short(width - (card->rect.right - card->rect.left)), 0);
    if (!card->Visible()) return;
    card->rect = Rect{top, content.left, short(top + kCardTitleHeight), content.right};
    // A closed card is its title bar alone, with an empty ro_rect.
    if (card->closed) {
      card->update_rect = card->rect;
      card->ro_rect = Rect{0, 0, 0, 0};
      top = short(top + kCardTitleHeight);
    } else {
      card->update_rect = Rect{card->rect.top, card->rect.left, short(card->rect.bottom + card->open_height),
                               card->rect.right};
      // ro_rect is the body below the title bar. At top 0 with an open height of 100, rect covers
      // 0 to 17, update_rect 0 to 117 and ro_rect 17 to 117.
      card->ro_rect = Rect{card->rect.bottom, card->rect.left, card->update_rect.bottom, card->rect.right};
      card->translatedeep(card->rect.left, card->rect.bottom);
      top = short(top + kCardTitleHeight + card->open_height);
    }
    // Custom controls are laid out after the card has its final rectangles, and here regardless of
    // lay_out.
    if (card->card_number > kLastStandardCard) card->LayoutCustomControls();
  });
  if (p->window) p->window->invalidate();
  return true;
}

// Starts from the limits of the screen and narrows them by visible palettes in the same column. If
// another palette ends at 200 and the own top frame is 12, content may rise to 212; content
// starting at 250 then has up = 38. The results can be negative when the window already lies past
// a limit, so callers must test the sign.
void score_card_get_max_grow(const palette* p, short& up, short& down, short& room) {
  up = down = room = 0;
  if (!p || !p->window || !backend()) return;
  const Rect content = global_content(*p->window);
  const Rect structure = global_structure(*p->window);
  const short top_frame = short(content.top - structure.top);
  const short bottom_frame = short(structure.bottom - content.bottom);
  const platform::Screen& screen = backend()->screen();
  int lowest = screen.height() - bottom_frame;
  int highest = menu_bar_height() + top_frame;
  room = short(lowest - content.bottom);
  for (TQueue* q = palettes.Begin(); q != &palettes; q = q->next) {
    auto* other = static_cast<palette*>(q);
    if (other == p || !other->window || !other->window->visible()) continue;
    const Rect o = global_structure(*other->window);
    // Two palettes share a column when their left or their right edges agree exactly; others do
    // not limit the growth.
    if (o.left != structure.left && o.right != structure.right) continue;
    // Only a window wholly above or wholly below counts. One that overlaps this window vertically
    // sets no limit.
    if (o.bottom <= structure.top && o.bottom + top_frame > highest) highest = o.bottom + top_frame;
    else if (o.top >= structure.bottom && o.top - bottom_frame < lowest) lowest = o.top - bottom_frame;
  }
  up = short(content.top - highest);
  down = short(lowest - content.bottom);
}

// Height changes come first and scrolling only makes up for what is left. With no card given, the
// window grows downward within its room and the offset is not touched. `unlimited` lifts the limit
// on downward growth but not the limits used when growing further for the given card.
void score_card_auto_resize(palette* p, score_card_object* card, bool unlimited) {
  if (!p || !p->window) return;
  short min = 0, total = 0, offset = 0, view = 0;
  score_card_list_metrics(p, min, total, offset, view);
  short up = 0, down = 0, room = 0;
  score_card_get_max_grow(p, up, down, room);
  const int room_down = unlimited ? 32000 : down;
  int excess = total - view;
  int change = 0, rise = 0;
  if (excess < 0) {
    // Shrinks by the surplus, but not below a view of 15: with a view of 50 and nothing in the
    // stack, max(-50, -35) takes off 35.
    change = std::max(excess, 15 - view);
  } else if (excess > 0) {
    change = room_down >= 1 ? std::min(excess, room_down) : 0;
    if (card) {
      // What the card alone still lacks to fit into the view after the ordinary growth; the rest
      // of the stack may stay out of sight.
      int need = (card->update_rect.bottom - card->update_rect.top) - (view + change) - 1;
      // For the given card the window may grow over palettes below it, down to the screen's limit.
      // With need 50, room_down 20 and room 60 it gains 40 more, leaving 10 to be found upward.
      if (need > 0 && room > room_down) {
        const int more = std::min(need, room - std::max(room_down, 0));
        change += more;
        need -= more;
      }
      // The rise is part of the height change too: the window becomes taller by that amount and is
      // then moved up by it, so its lower edge keeps its place.
      if (need > 0 && up > 0) {
        rise = std::min<int>(need, up);
        change += rise;
      }
    }
  }
  if (change) {
    // A window raised earlier goes back down once a height change needs no rise. raised_by is kept
    // negative, so after a rise of 30 it holds -30 and the move here is 30 down.
    if ((p->flags & kPaletteRaised) && !rise) {
      p->flags &= ~std::uint32_t(kPaletteRaised);
      move_window_by(p, -p->raised_by);
      p->raised_by = 0;
    }
    p->height = short(p->height + change);
    size_palette_content(p, p->width, p->height);
    // The move follows the resize, and successive rises add up in raised_by so that one later move
    // can undo them all.
    if (rise) {
      p->flags |= kPaletteRaised;
      p->raised_by = short(p->raised_by - rise);
      move_window_by(p, -rise);
    }
  }
  excess = total - (view + change);
  // Scrolling is needed only for a given card, and only if stack and view still differ.
  if (!card || !excess) return;
  const short new_view = short(view + change);
  const short bottom = card->update_rect.bottom, ctop = card->update_rect.top;
  const short height = short(bottom - ctop);
  if (bottom > new_view) {
    // A card that fits is brought up until its bottom meets the view's: with a view of 200 and a
    // card from 150 to 260 the shift is 60. A card as tall as the view or taller is aligned by its
    // top instead; from 150 to 400 the shift is 149.
    const short shift = height < new_view ? short(bottom - new_view) : short(ctop - 1);
    // The upper bound is held at 0 or more because std::clamp requires its bounds in order, and
    // total may be less than the view.
    score_card_new_scroll_offset(
        p, short(std::clamp<int>(p->scroll_offset + shift, 0, std::max(0, total - new_view))));
  } else if (ctop <= 0) {
    // The card's top lies at or above the view's edge, so ctop - 1 is negative and lowers the
    // offset.
    score_card_new_scroll_offset(
        p, short(std::clamp<int>(p->scroll_offset + ctop - 1, 0, std::max(0, total - new_view))));
  }
}

// All cards change first and are laid out once at the end. No card is singled out, so none is
// scrolled into view, and the offset is clamped because the stack has become shorter.
void score_card_close_all(palette* p) {
  if (!p) return;
  each_card(p, [](score_card_object* card) { card->close(false); });
  lay_out_again(p, nullptr, true);
}

void score_card_open_all(palette* p) {
  if (!p) return;
  each_card(p, [](score_card_object* card) { card->open(false); });
  lay_out_again(p, nullptr, true);
}

// Changes the offset and the card positions together, without drawing. Going from offset 30 to 50
// gives dy = -20, so the cards move up. Hidden cards move along with the others.
void score_card_set_scroll_translate(palette* p, short offset) {
  if (!p) return;
  const short dy = short(p->scroll_offset - offset);
  p->scroll_offset = offset;
  each_card(p, [&](score_card_object* card) { card->translate(0, dy); });
}

// Takes the offset as given; the callers here keep it in range. It draws at once instead of
// invalidating, so that the stack follows during a mouse gesture.
void score_card_new_scroll_offset(palette* p, short offset) {
  if (!p) return;
  score_card_set_scroll_translate(p, offset);
  if (!p->window) return;
  Rect content{};
  palette_get_content_rect(p, content);
  draw_palette(p, &content, 0);
  draw_palette(p, nullptr, kDrawChromeOnly);
}

// Works on the offset and the bar only and does not redraw the cards. Without the scroll bar flag
// nothing happens, not even the clamping.
void score_card_redo_scroll_bar(palette* p, bool clamp) {
  if (!p || !(p->flags & kPaletteScrollBar) || !p->window) return;
  scroll_bar_object* bar = score_card_get_main_scroll_bar(p);
  const platform::Rect port = platform::contentRect(*p->window);
  Rect content{};
  palette_get_content_rect(p, content);
  if (bar) {
    bar->rect = Rect{0, short(port.width - kScroll), content.bottom, short(port.width)};
    bar->update_rect = bar->rect;
    // The control has its own bounds, which must agree with the object's rectangle for clicks to
    // reach it.
    if (bar->control) bar->control->setBounds({port.width - kScroll, 0, kScroll, content.bottom});
  }
  if (clamp) {
    short min = 0, total = 0, offset = 0, view = 0;
    score_card_list_metrics(p, min, total, offset, view);
    // Pulls the stack down when its end has risen above the bottom of the view: with offset 80,
    // view 100 and total 150 the offset becomes 50. A stack shorter than the view goes to 0.
    if (p->scroll_offset + view > total) score_card_set_scroll_translate(p, short(std::max(0, total - view)));
  }
  // Follows the clamping, so the bar is not updated against an offset about to change.
  if (bar) bar->Update(false);
}

// Arrows and pages scroll from the action while the button is held; the thumb's value is applied
// after tracking ends. The control under the pointer is used, and a click that meets no scroll bar
// control is ignored.
void score_card_scroll_hit(palette_obj* object, const platform::Event* event) {
  auto* bar = dynamic_cast<scroll_bar_object*>(object);
  if (!bar || !event || !bar->palette || !bar->palette->window || !backend()) return;
  platform::Window& window = *bar->palette->window;
  const platform::Point at = event->where;
  auto* control = dynamic_cast<platform::ScrollBar*>(window.controlAt(at));
  if (!control) return;
  tracking.trk_sb = bar;
  tracking.trk_current = control->value();
  palette* p = bar->palette;
  // The action captures p, so it is taken off the control again below and must not outlive this
  // click.
  control->action = [p](platform::ScrollBar& c, platform::ControlPart part) {
    short delta = 0;
    switch (part) {
      case platform::ScrollBar::kUpArrow:
        delta = -10;
        break;
      case platform::ScrollBar::kDownArrow:
        delta = 10;
        break;
      case platform::ScrollBar::kPageUp:
        delta = -20;
        break;
      case platform::ScrollBar::kPageDown:
        delta = 20;
        break;
      default:
        break;
    }
    tracking.trk_part = part;
    tracking.trk_delta = delta;
    // Stops at the ends: from value 5 an up arrow gives 0, not -5. Parts without a delta leave the
    // value unchanged.
    const int value = std::clamp(c.value() + delta, 0, c.maximum());
    c.setValue(value);
    // At an end of the range the value stays equal to the offset, and the redraw is spared.
    if (value != p->scroll_offset) score_card_new_scroll_offset(p, short(value));
    // Tracking does not return until the button is released, so each step has to be put on the
    // screen from here.
    if (platform::Backend* b = backend()) b->present();
  };
  const platform::ControlPart part = control->track(*backend(), window, at);
  if (part == platform::ScrollBar::kThumb && control->value() != p->scroll_offset)
    score_card_new_scroll_offset(p, short(control->value()));
  control->action = nullptr;
  tracking = {};
}

void score_card_hand(palette* p, const platform::Event& event) {
  if (!p || !p->window || !backend()) return;
  if (auto cursor = window_object_hooks().set_cursor) cursor(kCursorScoreCardDrag);
  const platform::Rect c = platform::contentRect(*p->window);
  // The event is local to the window. Adding the content origin gives the start point in the same
  // coordinates as the points reported while tracking.
  platform::Point last{event.where.x + c.x, event.where.y + c.y};
  platform::trackMouse(*backend(), last, [&](platform::Point at) {
    const int dy = at.y - last.y;
    // Updated even when the offset is stuck at an end, so that the stack moves as soon as the
    // pointer turns back.
    last = at;
    if (!dy) return;
    short min = 0, total = 0, offset = 0, view = 0;
    score_card_list_metrics(p, min, total, offset, view);
    // Dragging down lowers the offset, and the cards follow the pointer: offset 40 and dy 10 give
    // 30. The inner max keeps the bounds in order when the stack is shorter than the view.
    const int next = std::clamp(offset - dy, int(min), std::max<int>(min, total - view));
    if (next == offset) return;
    score_card_new_scroll_offset(p, short(next));
    score_card_redo_scroll_bar(p, false);
    backend()->present();
  });
  if (auto cursor = window_object_hooks().set_cursor) cursor(-1);
}

// Drawing twice at the same place restores what was there, so calls must come in pairs with the
// card's rectangle unchanged between them.
void DrawXORLine(score_card_object* card, bool before) {
  if (!card || !card->palette || !card->palette->window) return;
  platform::Window& w = *card->palette->window;
  const platform::Point o = platform::contentOrigin(w);
  const Rect& r = card->update_rect;
  // The line is two rows thick; starting at bottom - 2 keeps both rows inside the card.
  const int y = before ? r.top : r.bottom - 2;
  const platform::Surface& s = w.surface();
  for (int row = y; row < y + 2; ++row)
    w.overlay().drawPolyline({{o.x + r.left, o.y + row}, {o.x + r.right - 1, o.y + row}}, false,
                             {0, 0, s.width(), s.height()});
}

// Null means the point is over no score-card palette, or over one without visible cards;
// score_card_reorder then makes a new palette. Returning `dragged` itself means that a drop here
// would change nothing.
score_card_object* find_drag_track_score_card(platform::Point global, const score_card_object* dragged,
                                              bool& before) {
  before = false;
  if (!backend()) return nullptr;
  platform::Window* w = backend()->screen().windowAt(global);
  palette* p = nullptr;
  for (TQueue* q = palettes.Begin(); w && q != &palettes; q = q->next)
    if (static_cast<palette*>(q)->window == w) p = static_cast<palette*>(q);
  if (!p || !(p->flags & kScoreCardPalette)) return nullptr;
  const platform::Rect c = platform::contentRect(*w);
  const short v = short(global.y - c.y);
  score_card_object* last = nullptr;
  for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next) {
    auto* o = static_cast<palette_obj*>(q);
    if (o->type != kScoreCardType) continue;
    auto* card = static_cast<score_card_object*>(o);
    if (!card->Visible()) continue;
    last = card;
    const Rect& u = card->update_rect;
    // For cards next to each other in the list, the upper half of one names the previous card,
    // just as that card's own lower half does. With cards at 0 to 100 and 100 to 200, both 80 and
    // 120 mean "after the first", so the line does not jump at the border. `before` is needed only
    // where no card precedes.
    if ((u.top + u.bottom) / 2 > v) {  // the upper half
      if (card == dragged) {
        before = true;
        return card;
      }
      TQueue* prev = q->prev;
      if (prev == &p->objects || static_cast<palette_obj*>(prev)->type != kScoreCardType) {
        before = true;
        return card;
      }
      return static_cast<score_card_object*>(prev);
    }
    if (u.bottom > v) {  // the lower half
      TQueue* next = q->next;
      // The gap just above the dragged card is the place it already has.
      if (next != &p->objects && next == dragged) {
        before = true;
        return const_cast<score_card_object*>(dragged);
      }
      return card;
    }
  }
  // Below the stack the card goes after the last visible one.
  return last;
}

// Tracks the pointer with an outline and an insertion line, then moves the card in the lists and
// lays out the palettes concerned. Nothing is moved until the button is released.
void score_card_reorder(palette* p, score_card_object* card, const platform::Event& event) {
  if (!p || !card || !p->window || !backend()) return;
  const platform::Rect c = platform::contentRect(*p->window);
  const platform::Point start{event.where.x + c.x, event.where.y + c.y};
  drag = {card, nullptr, false};
  bool moved = false;
  // The title bar's grey outline follows the pointer over the whole screen.
  const platform::Screen& screen = backend()->screen();
  const platform::Rect title{c.x + card->rect.left, c.y + card->rect.top, card->rect.right - card->rect.left,
                             card->rect.bottom - card->rect.top};
  // Fits the overlay to the screen before the first outline is toggled on it.
  platform::screenOverlay().resize(screen.width(), screen.height());
  std::optional<platform::Rect> outline;
  // Toggles the old outline away before drawing the new one; without a point it only removes.
  auto move_outline = [&](std::optional<platform::Point> at) {
    if (outline) platform::toggleScreenOutline(screen, *outline);
    outline.reset();
    if (at)
      outline =
          platform::Rect{title.x + at->x - start.x, title.y + at->y - start.y, title.width, title.height};
    if (outline) platform::toggleScreenOutline(screen, *outline);
  };
  auto step = [&](platform::Point at) {
    // Once the pointer has gone more than 2 pixels in either direction the gesture stays a drag,
    // even if it returns. A plain click on the title bar thus reorders nothing.
    if (std::abs(at.x - start.x) > 2 || std::abs(at.y - start.y) > 2) moved = true;
    move_outline(at);
    bool before = false;
    score_card_object* target = find_drag_track_score_card(at, card, before);
    // With the same target the line must not be drawn again, as that would erase it. The outline
    // has moved all the same and still needs presenting.
    if (target == drag.scd_pTrackSC && before == drag.scd_bTrackSCBefore) {
      backend()->present();
      return;
    }
    // The old line is erased with the old values before they are overwritten. The dragged card
    // itself has no line, so none is erased there.
    if (drag.scd_pTrackSC && drag.scd_pTrackSC != card)
      DrawXORLine(drag.scd_pTrackSC, drag.scd_bTrackSCBefore);
    drag.scd_pTrackSC = target;
    drag.scd_bTrackSCBefore = before;
    if (target && target != card) DrawXORLine(target, before);
    backend()->present();
  };
  const platform::Point end = platform::trackMouse(*backend(), start, step);
  move_outline(std::nullopt);
  if (drag.scd_pTrackSC && drag.scd_pTrackSC != card) DrawXORLine(drag.scd_pTrackSC, drag.scd_bTrackSCBefore);
  backend()->present();
  score_card_object* target = drag.scd_pTrackSC;
  const bool before = drag.scd_bTrackSCBefore;
  // The record is cleared before the lists change, since the palette the card leaves may be
  // disposed of below.
  drag = {};
  const platform::Rect& limit = dragLimitRect;
  // Releasing outside dragLimitRect gives the drag up.
  if (!moved || !limit.contains(end)) return;
  if (target == card) return;
  palette* to = nullptr;
  TQueue* position = nullptr;
  if (target) {
    to = target->palette;
    // Before the first card: after whatever precedes it in the list (the list head at most).
    position = before ? target->prev : target;
  } else {
    const Rect& u = card->update_rect;
    // The new palette opens where the whole card would be if it had moved with the pointer, at the
    // card's current size.
    const platform::Rect at{c.x + u.left + (end.x - start.x), c.y + u.top + (end.y - start.y),
                            u.right - u.left, u.bottom - u.top};
    to = create_empty_score_card_palette(at);
    if (!to) return;
    // Inserting after the list head puts the card first, ahead of the new palette's scroll bar.
    position = &to->objects;
  }
  if (!to) return;
  palette* from = card->palette;
  TQueue::Remove(card);
  // object_count has to follow each change of the list. Within one palette the two steps cancel
  // out.
  --from->object_count;
  TQueue::Insert(position, card);
  ++to->object_count;
  card->palette = to;
  card->palette_number = to->index;
  if (to != from) {
    // The children hold their own reference to the palette, so moving the card alone would leave
    // them with the old one.
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      static_cast<palette_obj*>(q)->MoveToPalette(to);
    // The palette left behind is fitted to its remaining cards, or disposed of if it has none.
    if (score_card_synch(from, true, true)) {
      score_card_auto_resize(from, nullptr, false);
      score_card_redo_scroll_bar(from, true);
      if (from->window) from->window->invalidate();
    } else {
      DisposePalette(from);
    }
  }
  score_card_synch(to, true, true);
  score_card_auto_resize(to, nullptr, false);
  score_card_redo_scroll_bar(to, true);
  if (to->window) to->window->invalidate();
}

// Records are in list order and include hidden cards, so score_card_restore_layout can bring back
// the same order.
std::vector<SavedCard> score_card_save_state(const palette* p) {
  std::vector<SavedCard> out;
  if (!p) return out;
  each_card(p, [&](score_card_object* card) {
    out.push_back(
        SavedCard{card->card_number, !card->closed, card->Visible(), card->menu_id, card->open_height});
  });
  return out;
}

// Restores order, open state and visibility. No synch runs here, so placing the cards and fitting
// the window is left to the caller.
void score_card_restore_layout(palette* p, const std::vector<SavedCard>* records) {
  if (!p || !records) return;
  p->flags &= ~std::uint32_t(kPaletteBottomStrip);
  for (const SavedCard& r : *records) {
    // Tested before the narrowing to short, so that a larger number cannot turn into another
    // card's.
    if (r.card_number <= 0 || r.card_number > 32767) continue;
    score_card_object* card = find_score_card(short(r.card_number));
    // A custom palette read without a window takes its place here.
    if (!card || (!card->palette && card->card_number <= kLastStandardCard)) continue;
    palette* from = card->palette;
    // Taking out and appending each recorded card in turn produces the order of the records, also
    // for cards already in p. Cards of p without a record end up ahead of them.
    TQueue::Remove(card);
    if (from) --from->object_count;
    p->objects.PushBack(card);
    ++p->object_count;
    if (from != p) {
      card->palette = p;
      card->palette_number = p->index;
      for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
        static_cast<palette_obj*>(q)->MoveToPalette(p);
    }
    r.open ? card->open(false) : card->close(false);
    // State number 0 means shown and 1 hidden; the children must carry the same value as their
    // card.
    const short hidden = r.shown ? 0 : 1;
    card->state_number = hidden;
    for (TQueue* q = card->children.Begin(); q != &card->children; q = q->next)
      static_cast<palette_obj*>(q)->state_number = hidden;
    if (r.shown && r.open) p->flags |= kPaletteBottomStrip;
  }
}

// A card can only be seen in a visible palette, so showing brings up the window first. A card
// without a palette just changes its own state and menu item.
void ShowHideScoreCard(score_card_object* card, bool show, bool open) {
  if (!card) return;
  palette* p = card->palette;
  if (show && p && p->window) {
    if (!p->window->visible()) {
      if (compiled_interface_object* obj = FindPaletteWindowObj(p); obj && obj->show_hide) {
        obj->show_hide(obj, true);
        obj->shown = obj->open = true;
        OnPaletteVisibilityChange(p, true);
      } else {
        ShowHidePaletteWindow(p, true, true, false);
      }
    }
    palette_to_front(p);
    // Showing the window changes the menu state of all its visible cards, not just this one.
    score_card_palette_update_menu(p);
  }
  if (show) {
    card->Show(true);
    if (open) card->open(true);
  } else {
    card->Hide(true);
  }
  // The card is passed on only when it is to be opened; the window then grows or scrolls for its
  // sake.
  if (p && p->window) lay_out_again(p, show && open ? card : nullptr, true);
  // Runs after the layout, because synch hides the window when its last visible card has gone, and
  // the menu state depends on that.
  score_card_update_menu(card->card_number);
}

void ToggleScoreCard(short number) {
  score_card_object* card = find_score_card(number);
  if (!card) return;
  // A visible card in a hidden palette counts as not showing, so the command brings it up instead
  // of hiding it.
  const bool showing = card->Visible() && card->palette && is_palette_visible(card->palette);
  ShowHideScoreCard(card, !showing, true);
}

void ShowScoreCardInOwnPalette(short number, short menu) {
  score_card_object* card = find_score_card(number);
  if (card && card->palette) {
    ShowHideScoreCard(card, true, true);
    return;
  }
  // Searches for the first free number after those of the fixed palettes.
  short index = CPaletteMgr::kFixedPalettes;
  while (CPaletteMgr::GetAt(index)) ++index;
  score_card_element_descriptor descriptor;
  descriptor.card_number = number;
  descriptor.menu_id = menu;
  descriptor.open = true;
  palette* p = build_new_score_card_palette(index, {&descriptor, 1});
  card = find_score_card(number);
  // The palette may have been built without the card, if no source was found for it.
  if (!p || !card || card->palette != p) return;
  platform::Backend* backend = window_object_hooks().backend;
  const int screen_width = backend ? backend->screen().width() : 1024;
  // On a screen 1024 wide, also assumed without a backend, the window goes to 554; a screen
  // narrower than 470 gives 0.
  p->window->moveTo({std::max(0, screen_width - 470), 60});
  // Fitted to the card, whatever size a layout gave a palette of that number before.
  score_card_synch(p, true, false);
  score_card_auto_resize(p, nullptr, false);
  score_card_redo_scroll_bar(p, true);
  p->window->invalidate();
  ShowHideScoreCard(card, true, true);
}

void ShowHideScoreCardByIndex(short number, bool show, bool open) {
  if (score_card_object* card = find_score_card(number)) ShowHideScoreCard(card, show, open);
}

void score_card_update_menu(short number) {
  auto update = window_object_hooks().update_menu_category;
  if (number <= kLastStandardCard) {
    // The position in the table gives the category: card 9 is at position 2 and so belongs to
    // category 128. Numbers not in the table have no item.
    for (short pos = 0; pos < short(std::size(arMenuCmdMap)); ++pos)
      if (arMenuCmdMap[pos] == number) {
        if (update)
          update(short(kFirstCardCategory + pos),
                 score_card_category_visible(short(kFirstCardCategory + pos)));
        return;
      }
    return;
  }
  // A custom card's item in the menu of custom palettes: one item for each custom card there is,
  // in number order; checked while the card shows in a visible palette.
  score_card_object* card = CScoreCardMgr::GetAt(number);
  auto menu_hook = palette_layout_hooks().custom_palettes_menu;
  short item = 0;
  platform::Menu* menu = card && menu_hook ? menu_hook(item) : nullptr;
  if (!menu) return;
  // Unused numbers have no item, so only existing cards with a lower number are counted. If the
  // second custom number is free, the third card number's item comes right after the first's.
  for (short n = CScoreCardMgr::kFirstCustomCard; n < number; ++n)
    if (CScoreCardMgr::GetAt(n)) ++item;
  menu->checkItem(item, card->Visible() && card->palette && is_palette_visible(card->palette));
}

void score_card_palette_update_menu(palette* p) {
  if (!p) return;
  each_card(p, [](score_card_object* card) { score_card_update_menu(card->card_number); });
}

void score_card_update_all_menus() {
  auto update = window_object_hooks().update_menu_category;
  for (short category = kFirstCardCategory; category <= kLastCardCategory; ++category)
    if (update) update(category, score_card_category_visible(category));
  // Numbers without a card return early from score_card_update_menu, so gaps need no test here.
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n)
    score_card_update_menu(n);
}

bool score_card_category_visible(short category) {
  if (category < kFirstCardCategory || category > kLastCardCategory) return false;
  const short number = arMenuCmdMap[category - kFirstCardCategory];
  // The table has an entry of -1, a category without a card, which must not be looked up.
  score_card_object* card = number > 0 ? find_score_card(number) : nullptr;
  return card && card->Visible() && card->palette && is_palette_visible(card->palette);
}

bool reset_show_hide_score_card(short category, std::string& text) {
  if (category < kFirstCardCategory || category > kLastCardCategory) return false;
  // The strings come in pairs: category 126 gives 1 while hidden and 2 while showing, category 168
  // gives 85 and 86. Without a lookup the text becomes the number between tildes, such as ~1~.
  const int index = 2 * category - 251 + (score_card_category_visible(category) ? 1 : 0);
  auto lookup = palette_layout_hooks().table_string;
  text = lookup ? lookup("402", std::to_string(index).c_str()) : "~" + std::to_string(index) + "~";
  return true;
}

void install_score_card_procedures() {
  register_control_procedure<ProcSlot::score_card_scroll_hit>(score_card_scroll_hit);
  register_control_procedure<ProcSlot::scr_scroll_palette>(scr_scroll_palette);
}

}  // namespace palettes
