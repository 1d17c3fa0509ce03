/*
 * Turns a drag of the grow box into changes of the palette's size. The limits are worked out once
 * at the press; each move then pins the wanted size to them, changes the stored size and the
 * window, lets the cards follow and redraws. The window has to change first, because the content
 * rectangle that the cards are fitted to is read from it.
 */
#include "palettes/windows/PaletteResizing.h"

#include <algorithm>

#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/PaletteMgr.h"
#include "palettes/PaletteObj.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kScrollBarType = 21;
constexpr short kScoreCardMinWidth = 200;
constexpr short kMargin = 12;

platform::Rect content_of(const palette* p) { return platform::contentRect(*p->window); }

score_card_object* only_card(palette* p) {
  score_card_object* card = nullptr;
  int cards = 0;
  for (TQueue* q = p->objects.Begin(); q != p->objects.End(); q = q->next) {
    auto* o = static_cast<palette_obj*>(q);
    if (o->type != kScoreCardType) continue;
    // Counting goes on past the first card, so that a second one turns the answer into null.
    ++cards;
    card = dynamic_cast<score_card_object*>(o);
  }
  return cards == 1 ? card : nullptr;
}

}  // namespace

void palette_get_content_rect(const palette* p, Rect& r) {
  // `r` is left untouched here, so callers give it a value beforehand.
  if (!p || !p->window) return;
  const platform::Rect c = content_of(p);
  r = Rect{0, 0, short(c.height), short(c.width)};
  if (!(p->flags & kScoreCardPalette)) return;
  // In a window 200 wide and 100 high, left becomes 1 and right 200 - 1 - 15 = 184; with the
  // bottom strip, bottom becomes 85.
  r.left = short(r.left + 1);
  r.right = short(r.right - 1 - kPaletteScrollBarSize);
  if (p->flags & kPaletteBottomStrip) r.bottom = short(r.bottom - kPaletteScrollBarSize);
}

void calculate_min_pal_rect(const palette* p, Rect& r) {
  if (!p) return;
  if (p->flags & kPaletteScrollBar) {
    r = Rect{0, 0, short(16 + kPaletteScrollBarSize), short(211 + kPaletteScrollBarSize)};
    return;
  }
  const bool cards = p->flags & kScoreCardPalette;
  r = Rect{0, 0, 0, 0};
  for (TQueue* q = p->objects.Begin(); q != p->objects.End(); q = q->next) {
    const auto* o = static_cast<const palette_obj*>(q);
    if (cards && o->type == kScrollBarType) continue;
    Rect bounds = o->rect;
    // Cards are stretched to the content's width, so counting their present width would keep the
    // palette from ever getting narrower.
    if (o->type == kScoreCardType) bounds.right = short(bounds.left + kScoreCardMinWidth);
    merge_rect(bounds, r);
  }
  if (!cards) {
    // Objects reaching to right 80 and bottom 40 give a smallest content of 92 by 52.
    r.bottom = short(r.bottom + kMargin);
    r.right = short(r.right + kMargin);
  }
}

void calculate_max_pal_rect(const palette* p, Rect& r) {
  r = Rect{0, 0, 0, 0};
  if (!p) return;
  if (!(p->flags & kScoreCardPalette)) {
    r.bottom = p->height;
    r.right = p->width;
    return;
  }
  short up = 0, down = 0, room = 0, min = 0, total = 0, offset = 0, view = 0;
  score_card_get_max_grow(p, up, down, room);
  score_card_list_metrics(p, min, total, offset, view);
  // The lower of two heights: the stored one plus `down`, or the stored one with `view` replaced
  // by `total`. With height 300, down 100, view 250 and total 320 that is min(400, 370) = 370.
  r.bottom = short(std::min<int>(p->height + down, p->height - view + total));
  r.right = short(270 + ((p->flags & kPaletteScrollBar) ? kPaletteScrollBarSize : 0));
}

void resize_palette(palette* p, short, short, short d_height, short d_width) {
  if (!p) return;
  // Only the size of the state being shown changes; the base width and height stay as they were.
  // The last two arguments are differences, not sizes.
  if (palette_state* s = p->current_state) {
    s->width = short(s->width + d_width);
    s->height = short(s->height + d_height);
    size_palette_content(p, s->width, s->height);
  } else {
    p->width = short(p->width + d_width);
    p->height = short(p->height + d_height);
    size_palette_content(p, p->width, p->height);
  }
}

void palette_grow_box_hit(palette* p, const platform::Event& event) {
  if (!p) return;
  score_card_object* card = (p->flags & kScoreCardPalette) ? only_card(p) : nullptr;
  // A lone card is also what frees the width; otherwise calculate_min_pal_rect() and
  // calculate_max_pal_rect() set the limits.
  TrackPaletteResize(p, event.where, card, card != nullptr);
}

void TrackPaletteResize(palette* p, platform::Point start, score_card_object* card, bool free_width) {
  if (!p || !(p->flags & kPaletteGrowBox) || !p->window) return;
  platform::Backend* backend = window_object_hooks().backend;
  if (!backend) return;
  const bool cards = p->flags & kScoreCardPalette;
  const platform::Rect content = content_of(p);
  int width = content.width, height = content.height;
  Rect min_rect, max_rect;
  if (card) {
    short up = 0, down = 0, room = 0;
    score_card_get_max_grow(p, up, down, room);
    Rect inside{};
    palette_get_content_rect(p, inside);
    // The window may lose only what the card can lose: at height 300, a card open at 120 with a
    // minimum of 80 allows 260. Equal left and right limits pin the width unless `free_width`
    // widens them below.
    min_rect = Rect{0, 0, short(height - (card->open_height - card->min_height)), short(width)};
    max_rect = Rect{0, 0, short(height + down), short(width)};
    if (free_width) {
      // What surrounds the card keeps its width: a window 316 wide with 299 inside spends 17 on
      // edges and scroll bar, so the minimum is 217.
      min_rect.right = short(width - (inside.right - inside.left) + kScoreCardMinWidth);
      max_rect.right = 16000;
    }
  } else {
    calculate_min_pal_rect(p, min_rect);
    calculate_max_pal_rect(p, max_rect);
  }
  // The candidates follow the pointer without limit; the size is the candidate pinned.
  int cand_w = width, cand_h = height;
  // `start` is local to the content, so its origin is added to match the positions that tracking
  // reports.
  platform::Point last{start.x + content.x, start.y + content.y};
  auto follow = [&](platform::Point at) {
    // Keeping the unpinned size stops the corner from drifting off the pointer. From width 200
    // with a limit of 270, a move of 100 to the right gives candidate 300 and size 270; moving
    // back by 20 gives 280, and the size still stays at 270.
    cand_w += at.x - last.x;
    cand_h += at.y - last.y;
    last = at;
    // The minimum is applied last, so it wins if the limits cross.
    const int new_w = std::max<int>(min_rect.right, std::min<int>(max_rect.right, cand_w));
    const int new_h = std::max<int>(min_rect.bottom, std::min<int>(max_rect.bottom, cand_h));
    if (new_w == width && new_h == height) return;
    // `width` and `height` still hold the old size here; they are updated only after the
    // redrawing, which needs both sizes.
    resize_palette(p, 0, 0, short(new_h - height), short(new_w - width));
    if (cards) score_card_redo_scroll_bar(p, true);
    if (card) {
      // Everything around a lone card keeps its size, so the card takes the window's whole change.
      card->OnParentResize(short(new_w - width), short(new_h - height));
      score_card_synch(p, false, true);
      draw_palette(p, nullptr, 0);
      width = new_w;
      height = new_h;
      backend->present();
      return;
    }
    if (cards && new_w != width) {
      // The cards follow the new content width.
      Rect inside{};
      palette_get_content_rect(p, inside);
      for (TQueue* q = p->objects.Begin(); q != p->objects.End(); q = q->next)
        if (auto* o = static_cast<palette_obj*>(q); o->type == kScoreCardType)
          o->OnParentResize(short((inside.right - inside.left) - (o->rect.right - o->rect.left)), 0);
    }
    // A change from 200 to 230 redraws from row 183 down, which covers the old grow box and bottom
    // edge as well as the new rows.
    if (new_h != height) {
      const short top = short(std::min(height, new_h) - kPaletteScrollBarSize - 2);
      const Rect strip{top, 0, short(new_h), short(new_w)};
      draw_palette(p, &strip, 0);
    }
    // A palette without cards that goes from 200 to 230 wide is redrawn from column 183; with
    // cards `left` stays 0, since they span the width.
    short left = 0;
    if (new_w != width && !cards) left = short(std::min(width, new_w) - kPaletteScrollBarSize - 2);
    const Rect strip{0, left, short(new_h), short(new_w)};
    draw_palette(p, &strip, 0);
    width = new_w;
    height = new_h;
    backend->present();
  };
  // The position returned at the end of tracking is followed too, so the release point counts; if
  // the size is already right, follow() returns at once.
  follow(platform::trackMouse(*backend, last, follow));
}

}  // namespace palettes
