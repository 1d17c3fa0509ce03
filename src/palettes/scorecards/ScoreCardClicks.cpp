// Clicks on a score card's title bar: its children first while open, then the disclosure
// triangle, the title, the close box and the rest of the bar.
#include <functional>

#include "base/Event.h"
#include "brushlibrary/BrushComposite.h"
#include "kvcore/strings/KVString.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/windows/PaletteMenus.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/WindowObjects.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/menus/MenuBar.h"
#include "platform/windows/Window.h"
#include "strokes/BrushCautionIcon.h"
#include "text_outline/OutlineState.h"

namespace palettes {
namespace {

constexpr long kTwelvePoints = 0xC0000;
// Note alerts of the caution icon: the brush wants a gel layer, or one of the default method.
constexpr short kAlertLayerNeedsGel = 225;
constexpr short kAlertLayerNeedsDefault = 226;

bool contains(const Rect& r, Point pt) {
  return pt.v >= r.top && pt.v < r.bottom && pt.h >= r.left && pt.h < r.right;
}

bool in_moveable_modal() {
  auto f = window_object_hooks().in_moveable_modal;
  return f && f();
}

// Follows the pointer until the button is released: `pressed` is whether it is inside `area`,
// the card's title bar redrawn at each change. True when released inside.
bool track_area(score_card_object& card, const Rect& area, Point start) {
  card.pressed = 1;
  card.Update(true);
  platform::Backend* backend = window_object_hooks().backend;
  platform::Window* window = card.palette ? card.palette->window : nullptr;
  bool in = true;
  if (backend && window) {
    const platform::Rect content = platform::contentRect(*window);
    auto inside = [&](platform::Point screen) {
      return contains(area, Point{short(screen.y - content.y), short(screen.x - content.x)});
    };
    const platform::Point released =
        platform::trackMouse(*backend, {content.x + start.h, content.y + start.v}, [&](platform::Point at) {
          if (inside(at) != (card.pressed != 0)) {
            card.pressed = card.pressed ? 0 : 1;
            card.Update(true);
          }
        });
    in = inside(released);
  }
  if (card.pressed) {
    card.pressed = 0;
    card.Update(true);
  }
  return in;
}

// A card that opened or closed in a palette of cards: the cards are laid out again and the window
// fitted to them, the opened card scrolled into view.
void refit_palette(palettes::palette* p, score_card_object* opened) {
  if (!p || !(p->flags & kScoreCardPalette) || !p->window) return;
  score_card_synch(p, false, true);
  score_card_auto_resize(p, opened, false);
  score_card_redo_scroll_bar(p, true);
  p->window->invalidate();
}

short title_text_width(const unsigned char* name) {
  char text[32];
  std::memcpy(text, name + 1, name[0]);
  text[name[0]] = '\0';
  const TKVDynamicString s(text);
  return short((StrWidth(UI_font, s, kTwelvePoints) + 0x8000) >> 16);
}

}  // namespace

bool score_card_object::hit(const platform::Event& event) {
  if (state_number != 0) return false;
  if (in_moveable_modal() && (card_number == kBrushCard || card_number == kSecondBrushCard)) return true;
  const Point pt{short(event.where.y), short(event.where.x)};
  if (!closed) {
    MakeControls();
    for (TQueue* q = children.RBegin(); q != &children; q = q->prev) {
      auto* child = static_cast<palette_obj*>(q);
      if ((child->flags & kClickable) && child->PtInside(pt) && child->hit(event)) return true;
    }
  }
  deactivate_obj_with_focus();
  if (in_moveable_modal() && palette && palette->index == 1) return true;
  const bool option = (event.modifiers & platform::kAlt) != 0;

  const Rect triangle{rect.top, rect.left, short(rect.bottom - 1), short(rect.left + 15)};
  if (contains(triangle, pt)) {
    if (!track_area(*this, triangle, pt)) return true;
    if (option) open_all_score_cards(palette, closed != 0);
    else if (closed) open(true);
    else close(true);
    refit_palette(palette, closed ? nullptr : this);
    return true;
  }
  const Rect title{rect.top, 15, short(rect.bottom - 1), short(15 + title_text_width(name))};
  if (contains(title, pt)) {
    if (closed) {
      score_card_focus(palette, this);
    } else {
      close(true);
      Update(true);
      refit_palette(palette, nullptr);
    }
    return true;
  }
  const Rect arrow{short(rect.top + 1), short(rect.right - 12), short(rect.bottom - 1),
                   short(rect.right - 1)};
  if (menu_id != kNoMenu && contains(arrow, pt)) {
    // Its commands show whether they can run now, as in a menu dropped from the bar.
    if (menu) platform::bringMenuUpToDate(*menu);
    const short chosen = menu ? pop_up_palette_menu(palette, *menu, short(rect.right - 13), rect.bottom, 1,
                                                    platform::kSmallPopupTextSize)
                              : short(0);
    if (chosen > 0) {
      const long selection = (long(menu->id()) << 16) | chosen;
      if (capturing_menu_choices()) hand_back_menu_choice(selection);
      run_menu_choice(selection, short(event.modifiers), this);
    }
    return true;
  }
  // The brush card's caution icon tells why the brush will not paint as it should on this layer.
  const Rect caution{rect.top, short(rect.right - 33), rect.bottom, short(rect.right - 20)};
  if (card_number == kBrushCard && show_brush_caution_icon && contains(caution, pt)) {
    if (auto alert = window_object_hooks().note_alert)
      alert(layer_needs_gel ? kAlertLayerNeedsGel : kAlertLayerNeedsDefault);
    return true;
  }
  const short side = short(rect.bottom - 1 - (rect.top + 1));
  const Rect close_box{short(rect.top + 1), short(rect.right - 18 - side), short(rect.bottom - 1),
                       short(rect.right - 18)};
  if (contains(close_box, pt)) {
    Hide(true);
    return true;
  }
  // Elsewhere on the bar the card is dragged to a new place.
  if (!contains(rect, pt)) return false;
  if (palette && (palette->flags & kScoreCardPalette)) score_card_reorder(palette, this, event);
  return true;
}

}  // namespace palettes
