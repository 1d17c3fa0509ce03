/*
 * Pointer events drive a rest timer held in tool_tip_state. When the rest is long enough,
 * CPI_update_tooltip has show_tool_tip find the object under the pointer and its text, and
 * create_tool_tip measure, place and paint a window for it. set_global_tool_tip then remembers
 * that window, and dispose_global_tool_tip closes it on a click, a larger move or a change of
 * window. The backend and the tips setting come from hooks that may be unset, so they are checked
 * at use.
 */
#include "palettes/windows/ToolTips.h"

#include <algorithm>
#include <cmath>

#include "palettes/controls/Buttons.h"
#include "palettes/controls/MenuControls.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/PaletteObj.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/picturecontrols/NarrowSlider.h"
#include "palettes/picturecontrols/PictureButtons.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/scorecards/ScoreCards.h"
#include "palettes/sliders/SliderControl.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/controls/HelpTags.h"
#include "platform/windows/Screen.h"
#include "platform/surfaces/Surface.h"
#include "platform/surfaces/Text.h"
#include "platform/windows/Window.h"

namespace palettes {

ToolTipState tool_tip_state;

namespace {

platform::Backend* backend() { return window_object_hooks().backend; }

bool in_moveable_modal() {
  auto f = window_object_hooks().in_moveable_modal;
  return f && f();
}

// The tip text an object's class keeps; empty for classes without one.
std::string class_tool_tip(const palette_obj* o) {
  // The first cast that succeeds decides, even when that object's text is empty.
  if (const auto* s = dynamic_cast<const slider_object*>(o)) return pascal_to_utf8(s->tool_tip);
  if (const auto* m = dynamic_cast<const popup_object*>(o)) return pascal_to_utf8(m->tool_tip);
  if (const auto* b = dynamic_cast<const push_btn_object*>(o)) return pascal_to_utf8(b->tool_tip);
  if (const auto* r = dynamic_cast<const radio_btn_object*>(o)) return pascal_to_utf8(r->tool_tip);
  if (const auto* t = dynamic_cast<const button_2_state_object*>(o)) return pascal_to_utf8(t->tool_tip);
  if (const auto* b = dynamic_cast<const mini_btn_object*>(o)) return pascal_to_utf8(b->tool_tip);
  if (const auto* n = dynamic_cast<const narrow_slider_object*>(o)) return pascal_to_utf8(n->tool_tip);
  return {};
}

// Measuring and drawing share this font; with different ones the window's width would not fit its
// text.
platform::FontSpec label_font() { return platform::FontSpec{9.0}; }

}  // namespace

bool get_tool_tips_on() {
  auto f = palette_layout_hooks().tool_tips_on;
  return f && f();
}

void dispose_global_tool_tip() {
  platform::Window* tip = tool_tip_state.global_tool_tip;
  if (!tip) return;
  // Forgotten before it is closed, so a call that came back here during the close would find no
  // tip and return.
  tool_tip_state.global_tool_tip = nullptr;
  if (platform::Backend* b = backend()) b->screen().closeWindow(tip->id());
}

// A window passed while another is remembered is neither stored nor closed here, so callers check
// for a present tip before making a new one, as CPI_update_tooltip does. Null changes nothing.
platform::Window* set_global_tool_tip(platform::Window* window) {
  if (!tool_tip_state.global_tool_tip && window) {
    // One tip at a time: a control's help tag goes, and goes again before it shows.
    if (platform::Backend* b = backend()) {
      platform::HelpTags::instance().dismiss(*b);
      platform::HelpTags::instance().setOtherTips(dispose_global_tool_tip);
    }
  }
  if (!tool_tip_state.global_tool_tip) tool_tip_state.global_tool_tip = window;
  return tool_tip_state.global_tool_tip;
}

platform::Window* get_global_tool_tip() { return tool_tip_state.global_tool_tip; }

platform::Window* create_popup_window(const Rect& r) {
  if (r.bottom <= r.top || r.right <= r.left || !backend()) return nullptr;
  platform::Window& w =
      backend()->screen().createWindow(platform::WindowLayer::Floating, std::string(),
                                       {r.left, r.top, r.right - r.left, r.bottom - r.top}, false);
  // The frame and the stacking order are settled before the window is made visible.
  w.setFrameBoxes(false, false);
  backend()->screen().bringToFront(w.id());
  w.setVisible(true);
  return &w;
}

// Counts separators plus one: an empty text has one line, and a return at the end adds an empty
// last line.
short CountLines(const std::string& text) { return short(1 + std::count(text.begin(), text.end(), '\r')); }

std::string MultiLineString(const std::string& text, short n) {
  if (n < 1) return {};
  std::size_t start = 0;
  // Each pass skips one return. For "ab\rcd" and n = 2, start becomes 3 and the result is "cd"; n
  // = 3 finds no second return and gives an empty string.
  for (short line = 1; line < n; ++line) {
    const std::size_t cr = text.find('\r', start);
    if (cr == std::string::npos) return {};
    start = cr + 1;
  }
  const std::size_t end = text.find('\r', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

short MultiLineStringWidth(const std::string& text, short lines) {
  double widest = 0;
  for (short n = 1; n <= lines; ++n)
    widest = std::max(widest, platform::textWidth(MultiLineString(text, n), label_font()));
  // Rounded up so that the widest line keeps its last fraction of a pixel.
  return short(std::ceil(widest));
}

platform::Window* create_tool_tip(const std::string& text, Point point, platform::Window* window) {
  if (!window || !backend()) return nullptr;
  const short lines = CountLines(text);
  const platform::Point origin = platform::contentOrigin(*window);
  const platform::Rect content = platform::contentRect(*window);
  (void)origin;
  // Rect takes top, left, bottom, right. A point at v 100, h 50 with two lines, the widest 60,
  // gives top 120, left 55, bottom 146, right 119. The 4 extra pixels leave 2 on either side, as
  // the text starts at x = 2.
  Rect r{short(point.v + 20), short(point.h + 5), 0, 0};
  r.bottom = short(r.top + kToolTipLineHeight * lines);
  r.right = short(r.left + MultiLineStringWidth(text, lines) + 4);
  // To global coordinates, then onto the screen.
  const short dx = short(content.x), dy = short(content.y);
  r = Rect{short(r.top + dy), short(r.left + dx), short(r.bottom + dy), short(r.right + dx)};
  const short sw = short(backend()->screen().width()), sh = short(backend()->screen().height());
  // Shifted, not cut: on a screen 1280 wide, a right edge of 1300 moves the tip 20 to the left.
  if (r.right > sw) r = Rect{r.top, short(r.left - (r.right - sw)), r.bottom, sw};
  if (r.bottom > sh) r = Rect{short(r.top - (r.bottom - sh)), r.left, sh, r.right};
  // The left and top edges are corrected last, so a tip larger than the screen shows its beginning
  // and runs off at the right or bottom.
  if (r.left < 0) r = Rect{r.top, 0, r.bottom, short(r.right - r.left)};
  if (r.top < 0) r = Rect{0, r.left, short(r.bottom - r.top), r.right};
  platform::Window* tip = create_popup_window(r);
  if (!tip) return nullptr;
  platform::Surface& s = tip->surface();
  cairo_t* cr = cairo_create(s.cairoSurface());
  cairo_set_source_rgb(cr, 1.0, 1.0, 0.88);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  // The half-pixel offset centres the one-pixel line on whole pixels; on whole coordinates it
  // would blur over two.
  cairo_rectangle(cr, 0.5, 0.5, s.width() - 1, s.height() - 1);
  cairo_stroke(cr);
  // The first line is drawn at y = 11, the second at 24, one line height further down.
  for (short n = 1; n <= lines; ++n)
    platform::drawText(cr, MultiLineString(text, n), 2, 11 + kToolTipLineHeight * (n - 1), label_font(),
                       0xFF000000);
  cairo_destroy(cr);
  // Drawn already: it asks for no update, which would take it away again.
  tip->validate();
  return tip;
}

bool is_valid_tool_tip(std::string& tip, const std::string& text) {
  if (text.empty()) return false;
  if (text == kNoToolTip) tip.clear();
  else tip = text;
  return true;
}

bool get_object_tool_tip(palette_obj* o, std::string& tip, Point) {
  if (!o) return false;
  // The object's name is the fallback: it stays when the class has no text, is replaced by a text
  // of its own, and is emptied by the "no tip" text.
  tip = pascal_to_utf8(o->name);
  switch (o->type) {
    case kCheckBoxType:
      // A check box does not fall back to its name; without a class text its tip is empty. The
      // answer is still true, so callers must test the string as well.
      tip = class_tool_tip(o);
      return true;
    default: {
      const std::string own = class_tool_tip(o);
      is_valid_tool_tip(tip, own);
      return true;
    }
  }
}

bool object_tool_tip(palette_obj* o, std::string& tip, Point pt) {
  if (!o || o->type > 30) return false;
  switch (o->type) {
    case 6:
    case 7:
    case 8:
    case 9:
    case 12:
    case 17:
    case 19:
    case 20:
    case 22:
    case 23:
    case 24:
    case 27:
    case 29:
    case 1:
      return get_object_tool_tip(o, tip, pt);
    case kIconButtonType:
    case kIconButtonXType: {
      const auto* b = dynamic_cast<const radio_btn_object*>(o);
      // An icon button in a group shows the name of the group's selected object, not of the button
      // under the pointer. Without a group or a selection it shows its own name.
      const palette_obj* shown = b && b->group && b->group->selected ? b->group->selected : o;
      tip = pascal_to_utf8(shown->name);
      return true;
    }
    default:
      return false;
  }
}

platform::Window* show_tool_tip(palette* p, Point pt) {
  if (!p || !p->window) return nullptr;
  std::string tip;
  auto inside = [&](palette_obj* o) {
    // Left and top edges belong to the object, right and bottom do not, so of two objects sharing
    // an edge only one is hit.
    return pt.v >= o->rect.top && pt.v < o->rect.bottom && pt.h >= o->rect.left && pt.h < o->rect.right;
  };
  if (p->flags & kScoreCardPalette) {
    score_card_object* card = nullptr;
    // Searched from the end of the list; the first card hit is the only one considered, and a
    // closed one ends the search without a tip.
    for (TQueue* q = p->objects.RBegin(); q != &p->objects && !card; q = q->prev) {
      auto* o = static_cast<palette_obj*>(q);
      if (o->type == kScoreCardType && o->PtInside(pt)) card = static_cast<score_card_object*>(o);
    }
    if (!card || card->closed) return nullptr;
    // Called before the walk, which then sees the child list as this call leaves it.
    card->MakeControls();
    for (TQueue* q = card->children.RBegin(); q != &card->children; q = q->prev) {
      auto* o = static_cast<palette_obj*>(q);
      if (!o->PtInside(pt)) continue;
      std::string t;
      if (object_tool_tip(o, t, pt) && !t.empty()) {
        tip = t;
        break;
      }
    }
  } else {
    TPaletteObjectIterator it;
    it.InitBackwards(p, p->current_state);
    palette_obj* o = nullptr;
    while (it.Next(o)) {
      if (!inside(o)) continue;
      std::string t;
      // An object without a tip does not end the search; another one under the same point may
      // still supply it.
      if (object_tool_tip(o, t, pt) && !t.empty()) {
        tip = t;
        break;
      }
    }
  }
  if (tip.empty()) return nullptr;
  // The hook sees only non-empty tips, and its answer is the text that gets measured and drawn.
  if (auto display = palette_layout_hooks().display_string) tip = display(tip);
  return create_tool_tip(tip, pt, p->window);
}

// Each axis is tested by itself, so the reach is a square: 4 pixels off on both axes is still
// close, 5 on either is not.
bool mouse_position_is_close(Point a, Point b) {
  return std::abs(a.h - b.h) <= kToolTipReach && std::abs(a.v - b.v) <= kToolTipReach;
}

void CPI_update_tooltip(palette* p, const platform::Event& event) {
  if (!get_tool_tips_on() || in_moveable_modal()) return;
  ToolTipState& s = tool_tip_state;
  const Point pos{short(event.where.y), short(event.where.x)};
  const bool down = event.type == platform::EventType::MouseDown;
  const bool close = mouse_position_is_close(pos, s.last_pos);
  if (close && !down) {
    if (!s.started_count) {
      s.started_count = true;
      // Zero stands for a stopped timer, so an event at time 0 is recorded as 1.
      s.start_time = std::max<std::uint64_t>(event.when, 1);
    } else {
      // With a start at 100, the first close event at 111 or later shows the tip. If no tip is
      // found, the timer is cleared all the same and a new rest has to pass.
      if (event.when >= s.start_time + kToolTipRestTicks && s.start_time != 0 && !s.global_tool_tip) {
        set_global_tool_tip(show_tool_tip(p, pos));
        s.started_count = false;
        s.start_time = 0;
      }
      // Leaves last_pos alone, so distance is measured from where the rest began. Two moves of 3
      // pixels in one direction add up to 6 and end it; updating the position here would let a
      // slow drift count as rest.
      return;
    }
  } else {
    // A click or a larger move ends the rest. The position stored below is the new anchor, and the
    // next close event starts the timer.
    dispose_global_tool_tip();
    s.started_count = false;
    s.start_time = 0;
  }
  s.last_pos = pos;
}

bool track_tool_tip(bool window_changed) {
  if (window_changed) {
    dispose_global_tool_tip();
    // Clearing the flag is enough: the next close event sets a new start time before it is
    // compared.
    tool_tip_state.started_count = false;
  }
  return tool_tip_state.global_tool_tip != nullptr;
}

}  // namespace palettes
