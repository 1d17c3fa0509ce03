// Score cards: the collapsible sections of a score-card palette. A title bar with a disclosure
// triangle, an optional menu arrow, a close box and a title; below it, while open, a body that
// holds the card's own objects. The card table lists every card by number (the first 46 are the
// built-in cards, later ones the custom palettes).
#pragma once

#include <cairo.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "palettes/PaletteObj.h"

namespace platform {
class Menu;
}

namespace palettes {

// Orientations of palette_draw_triangle.
enum TriangleOrientation : int { kTriangleLeft = 1, kTriangleRight = 2, kTriangleUp = 3, kTriangleDown = 4 };
// Cursors a card's title bar shows.
constexpr short kCursorScoreCardTitle = 140;
constexpr short kCursorScoreCardDrag = 205;
// Custom-palette buttons are laid out on a grid of this many pixels.
constexpr short kCustomGrid = 44;
constexpr short kNoMenu = -1;
// The two brush cards (the first shows the brush caution icon); neither takes clicks
// while a movable modal dialog is up.
constexpr short kBrushCard = 30;
constexpr short kSecondBrushCard = 31;

class score_card_object : public palette_obj {
 public:
  // An empty, open, shown card of no palette.
  score_card_object() { type = kScoreCardType; }
  // As a builder makes it: closed, the title bar `r`, the title cut to 31 characters, joined to
  // its category; its anchoring becomes top and left staying, the right following.
  score_card_object(short id, short type, long flags, palettes::palette* owner, const Rect* r,
                    const unsigned char* title, short tag, const unsigned char* category_name);
  ~score_card_object() override;

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event& event) override;
  void packdeep(std::vector<std::uint8_t>&, short) override {}
  short packsizedeep() const override { return 0; }
  void translatedeep(short dx, short dy) override;
  bool HasRORect() const override { return true; }
  palette_obj* FindObject(Point pt) override;
  void OnParentResize(short dx, short dy) override;
  bool HasFixed() const override { return true; }
  bool HasShort() const override { return true; }
  long GetFixed() const override { return 0; }
  short GetShort() const override { return 0; }
  void Update(bool now) override;
  void Enable(bool enable, bool now) override;
  void SetShort(short, bool now) override { Update(now); }
  void SetFixed(long, bool now) override { Update(now); }
  short GetCursor(const platform::Event& event) override;
  bool HandlesOptionKey(const platform::Event& event) override;
  void OnPaletteVisibilityChange(bool visible) override;

  void open(bool redraw);
  void close(bool redraw);
  void Show(bool redraw);
  void Hide(bool redraw);
  // Lays the children out in rows on a 44-pixel grid inside the body.
  void LayoutCustomControls();
  bool Visible() const { return state_number == 0; }
  // Makes the card's controls when they are still waiting (see CardsOnDemand.h).
  void MakeControls();

  TQueue children;
  TQueue rb_groups;  // the radio-button groups of its children, as a state keeps them
  short open_height = 16;
  std::uint8_t closed = 0;
  std::uint8_t pressed = 0;
  std::uint8_t disabled = 0;
  short palette_number = 0;
  short card_number = 0;
  short tag = 0;
  short menu_id = kNoMenu;
  short min_height = 16;
  platform::Menu* menu = nullptr;  // fetched by the builder when menu_id is set; not owned
  unsigned char category[64] = {};
  short title_width = 0;
  // The state of palette 4 whose objects become the children once made, and the resizes the card
  // had before, which they then follow.
  palette_state* pending_controls = nullptr;
  std::vector<std::pair<short, short>> pending_resizes;

 private:
  // The later cards of the palette's own list move by dy; the children by (0, dy) and show or
  // hide; then the palette is redrawn from this card down.
  void fold(bool opening, bool redraw);
  void invalidate_from_top();
  void draw_title_bar(const Rect& clip);
};

// Fills a triangle inside `r` in `rgb`, its point towards the orientation; others draw nothing.
void palette_draw_triangle(cairo_t* cr, const Rect& r, int orientation, std::uint32_t rgb);

// Opens (or closes) every card of the palette's own list.
void open_all_score_cards(palettes::palette* p, bool open);
// Opens `card` and closes every other card of the palette, then redraws the palette.
void score_card_focus(palettes::palette* p, score_card_object* card);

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
