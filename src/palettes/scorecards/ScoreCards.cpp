/*
 * Draws the title bar and body of a collapsible card, finds the object under a point, folds and
 * unfolds the card, and keeps the table of cards by number. Vertical position is the shared
 * thread: opening or closing a card pushes the later cards of its palette down or up, and a closed
 * card parks its children at a height relative to its own bottom edge. Controls may still be
 * waiting to be made, so drawing, clicks, cursors and showing call MakeControls before they use
 * the children of an open card. A state_number of 0 means shown and 1 means hidden, while children
 * marked -1 are left out of showing and hiding.
 */
#include "palettes/scorecards/ScoreCards.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/UpdateTable.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

std::vector<score_card_object*>& cards() { return palettes_state.score_cards; }

// Mask for the anchoring bits of the flags. The constructor clears these bits before it puts in
// kCardAnchoring, so whatever anchoring the caller passed is replaced and not mixed in.
constexpr std::int32_t kAnchorNibble = 0xF00;
constexpr std::int32_t kCardAnchoring = 0xE00;  // top and left stay, the right follows

// Top and left edges count as inside, bottom and right do not, so two bars that touch never both
// claim a point.
bool contains(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

// Walks a circular list whose head is its own end mark. The next link is read before the call, so
// the callback may unlink the object it is given, but not the one after it.
template <typename F>
void for_each_child(TQueue& list, F&& f) {
  for (TQueue* q = list.Begin(); q != &list;) {
    TQueue* next = q->next;
    f(static_cast<palette_obj*>(q));
    q = next;
  }
}

// Searches from last to first. Drawing runs forwards, so where objects overlap, the one drawn last
// is found first.
template <typename F>
palette_obj* find_backwards(TQueue& list, F&& f) {
  for (TQueue* q = list.RBegin(); q != &list; q = q->prev)
    if (f(static_cast<palette_obj*>(q))) return static_cast<palette_obj*>(q);
  return nullptr;
}

}  // namespace

score_card_object::score_card_object(short id_, short type_, long flags_, palettes::palette* owner,
                                     const Rect* r, const unsigned char* title, short tag_,
                                     const unsigned char* category_name)
    : palette_obj(id_, type_, std::int32_t((flags_ & ~kAnchorNibble) | kCardAnchoring), owner, nullptr, r,
                  title) {
  closed = 1;
  tag = tag_;
  // The category is a length-prefixed string: at most 63 characters and the length byte fill the
  // 64-byte field. A null category becomes the empty string. It is stored before the update table
  // call, which is handed this field and not the caller's pointer.
  const std::size_t n = category_name ? std::min<std::size_t>(category_name[0], 63) : 0;
  category[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(category + 1, category_name + 1, n);
  update_table_manager(true, category, this);
}

score_card_object::~score_card_object() = default;  // the children belong to the palette code

// Draws one line per step, each shortened by a pixel at both ends until the ends cross. The extent
// across the base thus sets the depth, and the far edge of the rectangle is not consulted.
// Pointing right with top 3, bottom 13 and left 5, the columns run from x 5 (3 to 13) to x 10 (8
// to 8).
void palette_draw_triangle(cairo_t* cr, const Rect& r, int orientation, std::uint32_t rgb) {
  short top = r.top, bottom = r.bottom, left = r.left, right = r.right;
  switch (orientation) {
    case kTriangleRight:
    case kTriangleLeft: {
      // The right and bottom edges are exclusive, so a triangle that starts from one of them
      // begins one pixel inside.
      short x = orientation == kTriangleRight ? left : short(right - 1);
      const short step = orientation == kTriangleRight ? 1 : -1;
      for (; top <= bottom; x = short(x + step), ++top, --bottom) draw_line(cr, x, top, x, bottom, rgb);
      break;
    }
    case kTriangleDown:
    case kTriangleUp: {
      short y = orientation == kTriangleDown ? top : short(bottom - 1);
      const short step = orientation == kTriangleDown ? 1 : -1;
      for (; left <= right; y = short(y + step), ++left, --right) draw_line(cr, left, y, right, y, rgb);
      break;
    }
    default:
      break;
  }
}

// Needs a palette with a window, which draw checks beforehand. Besides drawing, it measures the
// title into title_width, which GetCursor uses to find where the drag area begins.
void score_card_object::draw_title_bar(const Rect& clip) {
  PalettePort cr(*palette->window);
  cairo_rectangle(cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
  cairo_clip(cr);
  const Rect& r = rect;
  const short height = short(r.bottom - r.top);
  // A bevel button twice the bar's height, of which only the upper half shows.
  cairo_save(cr);
  // This clip cuts off the lower half of the bevel. The save and restore around it drop it again
  // while keeping the outer clip for the rest of the bar.
  cairo_rectangle(cr, r.left, r.top, r.right - r.left, height);
  cairo_clip(cr);
  draw_theme_bevel(cr,
                   Rect{short(r.top - 1), short(r.left - 1), short(r.bottom + height), short(r.right + 1)},
                   closed ? kThemeStateActive : kThemeStatePressed, false);
  cairo_restore(cr);
  draw_line(cr, r.left, short(r.bottom - 1), short(r.right - 1), short(r.bottom - 1),
            theme_brush_colour(kBrushBevelDark));
  const std::uint32_t triangle = pressed ? 0x00FF00 : 0x000000;
  if (closed)
    palette_draw_triangle(cr,
                          Rect{short(r.top + 3), short(r.left + 5), short(r.bottom - 4), short(r.left + 15)},
                          kTriangleRight, triangle);
  else
    palette_draw_triangle(cr,
                          Rect{short(r.top + 5), short(r.left + 3), short(r.bottom - 2), short(r.left + 13)},
                          kTriangleDown, triangle);
  if (menu_id != kNoMenu)
    palette_draw_triangle(
        cr, Rect{short(r.top + 4), short(r.right - 12), short(r.bottom - 5), short(r.right - 2)},
        kTriangleRight, 0x000000);
  // The close box: in a bar 17 high it is 11 by 11 pixels, and the two diagonals stay two pixels
  // inside its frame.
  const Rect box{short(r.top + 3), short(r.right - 29), short(r.bottom - 3), short(r.right - 18)};
  frame_rect(cr, box, 0x000000);
  draw_line(cr, short(box.left + 2), short(box.top + 2), short(box.right - 3), short(box.bottom - 3),
            0x000000);
  draw_line(cr, short(box.right - 3), short(box.top + 2), short(box.left + 2), short(box.bottom - 3),
            0x000000);
  // Turns the length-prefixed name into a C string. Titles are cut to 31 characters, so the text
  // and its terminator just fit.
  char title[32];
  std::memcpy(title, name + 1, name[0]);
  title[name[0]] = '\0';
  // Adding 0.5 before the cast rounds the measured width to the nearest pixel, so 60.6 gives 61.
  // The text area ends 5 pixels before the close box.
  title_width = short(
      draw_theme_text(cr, title,
                      Rect{short(r.top + 1), short(r.left + 15), short(r.bottom - 2), short(box.left - 5)},
                      kThemeSmallSystemFont, 0, 0x000000) +
      0.5);
}

// Answers whether anything was drawn. The title bar belongs to pass 3 alone, while the children of
// an open card get each pass. A hidden card draws nothing and leaves its waiting controls unmade.
bool score_card_object::draw(char** offscreen, const Rect* area, short pass) {
  if (state_number != 0) return false;
  if (!closed) MakeControls();
  bool drew = false;
  if (pass == 3 && palette && palette->window && area) {
    Rect clip = rect;
    intersect_rect(*area, clip);
    if (clip.right > clip.left && clip.bottom > clip.top) {
      draw_title_bar(clip);
      drew = true;
    }
  }
  if (!closed) {
    for_each_child(children, [&](palette_obj* child) {
      // The clip is shared by all palette drawing, so it is saved and put back around each child;
      // otherwise one child's narrowed clip would cut off the next.
      if (child->state_number != 0) return;
      // A child draws within the clip the palette drawing set, narrowed to itself.
      const std::optional<Rect> saved = palette_clip();
      if (pass == 3 && area) {
        Rect r = *area;
        intersect_rect(child->update_rect, r);
        palette_clip() = r;
      }
      drew = child->draw(offscreen, area, pass) || drew;
      palette_clip() = saved;
    });
    // The closing line along the bottom comes after the children, so that they cannot paint over
    // it.
    if (pass == 3 && palette && palette->window) {
      PalettePort cr(*palette->window);
      draw_line(cr, update_rect.left, short(update_rect.bottom - 1), short(update_rect.right - 1),
                short(update_rect.bottom - 1), 0x000000);
    }
  }
  return drew;
}

// The children of a closed card hold heights relative to its bottom edge, so a move must leave
// them alone; fold adds the new bottom edge when the card opens.
void score_card_object::translatedeep(short dx, short dy) {
  if (closed) return;
  for_each_child(children, [&](palette_obj* child) { child->translate(dx, dy); });
}

palette_obj* score_card_object::FindObject(Point pt) {
  if (contains(rect, pt)) return this;
  if (!closed) MakeControls();
  // Answers the card's direct child, even when the child's own search found something deeper
  // inside it. Null when no child claims the point.
  return find_backwards(children, [&](palette_obj* child) { return child->FindObject(pt) != nullptr; });
}

void score_card_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  ro_rect.right = short(ro_rect.right + dx);
  open_height = short(open_height + dy);
  ro_rect.bottom = short(ro_rect.bottom + dy);
  // Children not yet made cannot follow this resize, so it is noted for them to catch up with
  // later.
  if (pending_controls) pending_resizes.emplace_back(dx, dy);
  for_each_child(children, [&](palette_obj* child) { child->OnParentResize(dx, dy); });
  // The number of buttons in a row depends on the body's width, so the grid is laid out afresh,
  // after the children have taken their new sizes.
  if (flags & kHoldsCustomButtons) LayoutCustomControls();
}

// Covers only the title bar, since rect leaves out the body. With now set it draws at once;
// otherwise the area waits for the window's next redraw.
void score_card_object::Update(bool now) {
  if (!palette || !palette->window) return;
  if (now) {
    draw_palette(palette, &rect, 0);
  } else {
    platform::invalidateContent(*palette->window,
                                {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
  }
}

void score_card_object::Enable(bool enable, bool now) {
  const std::uint8_t value = enable ? 0 : 1;
  if (disabled == value) return;
  disabled = value;
  Update(now);
}

short score_card_object::GetCursor(const platform::Event& event) {
  const Point pt{short(event.where.y), short(event.where.x)};
  // The drag area lies between the title text and the close box: for a card from 0 to 200 with a
  // title 60 wide, it spans 76 to 170. It is part of the title bar, so it must be tested before
  // the whole bar.
  const Rect drag{rect.top, short(rect.left + title_width + 16), rect.bottom, short(rect.right - 30)};
  if (contains(drag, pt)) return kCursorScoreCardDrag;
  if (contains(rect, pt)) return kCursorScoreCardTitle;
  if (!closed) MakeControls();
  // Below the title bar the first child answers for the whole body, wherever the pointer is; an
  // empty card gives -1.
  if (children.Begin() != &children) return static_cast<palette_obj*>(children.Begin())->GetCursor(event);
  return -1;
}

bool score_card_object::HandlesOptionKey(const platform::Event& event) {
  if (closed) return false;
  MakeControls();
  const Point pt{short(event.where.y), short(event.where.x)};
  palette_obj* child =
      find_backwards(children, [&](palette_obj* c) { return (c->flags & kClickable) && c->PtInside(pt); });
  return child && child->HandlesOptionKey(event);
}

// While the window is hidden, open and Show leave the controls waiting, so this is where an open
// card catches up. Hidden and closed cards are passed over.
void score_card_object::OnPaletteVisibilityChange(bool visible) {
  if (state_number != 0 || closed) return;
  // Told before the window shows: the card shows with it.
  if (visible) MakeControls();
  for_each_child(children, [&](palette_obj* child) { child->OnPaletteVisibilityChange(visible); });
}

void score_card_object::invalidate_from_top() {
  if (!palette || !palette->window) return;
  const platform::Rect content = platform::contentRect(*palette->window);
  if (update_rect.bottom >= content.height) return;
  // A card scrolled partly above the window has a negative top. With top -20 and content 300 high,
  // the area becomes 0 to 300.
  const int top = std::max<int>(rect.top, 0);
  platform::invalidateContent(*palette->window, {0, top, content.width, content.height - top});
}

// Does the work of open and close, which make sure that the state really changes: folding twice
// the same way would shift the later cards and the children twice.
void score_card_object::fold(bool opening, bool redraw) {
  closed = opening ? 0 : 1;
  const short dy = opening ? open_height : short(-open_height);
  if (palette) {
    // Turns true at this card, so only cards further on in the list move. With an open_height of
    // 100, a card that began at 17 goes to 117 on opening and returns on closing.
    bool after = false;
    for_each_child(palette->objects, [&](palette_obj* o) {
      if (o == this) after = true;
      else if (after && o->type == kScoreCardType) o->translate(0, dy);
    });
  }
  if (opening) {
    ro_rect = Rect{rect.bottom, rect.left, short(rect.bottom + open_height), rect.right};
    update_rect = Rect{rect.top, rect.left, ro_rect.bottom, rect.right};
  } else {
    ro_rect = Rect{0, 0, 0, 0};
    update_rect = rect;
  }
  // A closed card keeps its children relative to its bottom edge.
  const short shift = opening ? rect.bottom : short(-rect.bottom);
  // With the bar's bottom at 17, a child at 27 is parked at 10. If the card then moves so that its
  // bottom is 57, opening puts the child at 67. Children marked -1 are shifted too, but keep their
  // state and are neither shown nor hidden.
  for_each_child(children, [&](palette_obj* child) {
    child->translate(0, shift);
    if (child->state_number == -1) return;
    child->state_number = opening ? 0 : 1;
    child->ShowHide(opening);
  });
  if (redraw) invalidate_from_top();
}

namespace {
bool in_shown_palette(const score_card_object& card) {
  return card.palette && card.palette->window && card.palette->window->visible();
}
}  // namespace

void score_card_object::open(bool redraw) {
  if (!closed) return;
  // Made before folding, so that the loop in fold finds the new children and can place and show
  // them. Without a visible window they stay waiting.
  if (in_shown_palette(*this)) MakeControls();
  fold(true, redraw);
}

void score_card_object::close(bool redraw) {
  if (closed) return;
  fold(false, redraw);
}

// Hides the card and its children without closing it: closed and open_height keep their values,
// and the other cards stay where they are.
void score_card_object::Hide(bool redraw) {
  if (state_number != 0) return;
  for_each_child(children, [&](palette_obj* child) {
    if (child->state_number == -1) return;
    child->state_number = 1;
    child->ShowHide(false);
  });
  state_number = 1;
  if (redraw && palette && palette->window) palette->window->invalidate();
}

void score_card_object::Show(bool redraw) {
  if (state_number == 0) return;
  // A closed card needs no controls yet; open makes them when their turn comes.
  if (!closed && in_shown_palette(*this)) MakeControls();
  for_each_child(children, [&](palette_obj* child) {
    if (child->state_number == -1) return;
    child->state_number = 0;
    child->ShowHide(true);
  });
  state_number = 0;
  if (redraw && palette && palette->window) palette->window->invalidate();
}

void score_card_object::LayoutCustomControls() {
  Rect body{rect.bottom, rect.left, short(rect.bottom + open_height), rect.right};
  // While closed, the body is taken to start at height 0, which matches the parked heights that
  // fold gives the children.
  if (closed) offset_rect(body, short(-body.left), short(-rect.bottom));
  short x = short(body.left + 10), y = short(body.top + 10);
  for_each_child(children, [&](palette_obj* child) {
    const short w = short(child->rect.right - child->rect.left),
                h = short(child->rect.bottom - child->rect.top);
    // Rounds the width up to whole grid cells: 30 takes one cell (44), 50 takes two (88).
    const short slot = short((w + kCustomGrid - 1) / kCustomGrid * kCustomGrid);
    short row = 0, column = 0;
    // A command with a grid position of its own sets the running place, and the children after it
    // carry on from there. Others wrap when their slot would pass the right margin: in a body 200
    // wide, four single cells start at 10, 54, 98 and 142, and a fifth goes to the next row.
    if (child->command && child->command->GridPosition(row, column)) {
      x = short(column * kCustomGrid + body.left + 10);
      y = short(row * kCustomGrid + body.top + 10);
    } else if (x + slot > body.right - 10) {
      x = short(body.left + 10);
      y = short(y + kCustomGrid);
    }
    // Centres the child in its slot, so a width of 30 in a 44 slot starts 7 pixels in. A child at
    // least one row high sits at the top of the row.
    const short left = short(x + (slot - w) / 2);
    const short top = h < kCustomGrid ? short(y + (kCustomGrid - h) / 2) : y;
    child->translate(short(left - child->rect.left), short(top - child->rect.top));
    x = short(x + slot);
  });
}

void open_all_score_cards(palettes::palette* p, bool open) {
  if (!p) return;
  for_each_child(p->objects, [&](palette_obj* o) {
    if (o->type != kScoreCardType) return;
    auto* card = static_cast<score_card_object*>(o);
    open ? card->open(true) : card->close(true);
  });
}

void score_card_focus(palettes::palette* p, score_card_object* card) {
  if (!p || !card) return;
  // The others close without redrawing, and so does the opening below; one invalidation at the end
  // covers all the changes. A card that is already open stays open.
  for_each_child(p->objects, [&](palette_obj* o) {
    if (o->type != kScoreCardType || o == card) return;
    static_cast<score_card_object*>(o)->close(false);
  });
  card->open(false);
  if (p->window && (p->flags & kScoreCardPalette)) {
    score_card_synch(p, false, true);
    score_card_auto_resize(p, card, false);
    score_card_redo_scroll_bar(p, true);
  }
  if (p->window) p->window->invalidate();
}

score_card_object* CScoreCardMgr::GetAt(short index) {
  return index >= 0 && std::size_t(index) < cards().size() ? cards()[std::size_t(index)] : nullptr;
}

// Stores the card and hands back the one it displaced, which is not deleted here. A number past
// the end grows the table, with null in the slots between.
score_card_object* CScoreCardMgr::SetAt(short index, score_card_object* card) {
  if (index < 0) return nullptr;
  if (std::size_t(index) >= cards().size()) cards().resize(std::size_t(index) + 1, nullptr);
  score_card_object* const previous = std::exchange(cards()[std::size_t(index)], card);
  // Custom cards are added at the end: a deleted last one leaves no gap for the next to skip.
  while (cards().size() > std::size_t(kFirstCustomCard) && !cards().back()) cards().pop_back();
  return previous;
}

// Uses the slot just past the end and never fills a gap further down. The number is a custom one
// only once the table holds its 46 standard slots.
short CScoreCardMgr::Add(score_card_object* card) {
  const short index = GetCount();
  SetAt(index, card);
  return index;
}

short CScoreCardMgr::GetCount() { return short(cards().size()); }

// Forgets the pointers without deleting the cards, so whoever owns them must free them separately.
void CScoreCardMgr::Reset() { cards().clear(); }

}  // namespace palettes
