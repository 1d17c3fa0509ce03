// A one-line text field of the palettes: UTF-8 text in a rectangle, centred, with a caret or a
// selection while it is active. The editing itself is the platform's one-line text, which the
// interface framework's edit fields share.
#pragma once

#include <cstddef>
#include <string>

#include "base/Event.h"
#include "platform/surfaces/Font.h"
#include "platform/controls/OneLineText.h"
#include "raster/RasterTypes.h"

namespace platform {
class Window;
}

namespace palettes {

class OneLineField {
 public:
  // `text_rect` holds the text; `view_rect` is what the field clears and clips to.
  OneLineField(const Rect& text_rect, const Rect& view_rect, platform::FontSpec font);

  const std::string& text() const { return editing_.text(); }
  // Replaces the text; the caret goes to its end.
  void set_text(const std::string& utf8) { editing_.setText(utf8); }
  void select_all() { editing_.selectAll(); }
  // Byte offsets, kept on character boundaries and within the text.
  void select(std::size_t start, std::size_t end) { editing_.select(start, end); }
  std::size_t selection_start() const { return editing_.selectionStart(); }
  std::size_t selection_end() const { return editing_.selectionEnd(); }
  void activate(bool on) { active_ = on; }
  bool active() const { return active_; }

  // A key: true when the field used it (characters, Backspace, Delete, the arrows, Home, End).
  bool key(const platform::Event& event) { return editing_.key(event); }
  // A press at a content point: the caret goes to the nearest character boundary.
  void click(Point where);
  // Draws the text in 0xRRGGBB, with the selection or caret when active.
  void draw(platform::Window& window, unsigned long colour) const;

  // The line's height in its font.
  short line_height() const;
  void move(short dh, short dv);
  void set_rects(const Rect& text_rect, const Rect& view_rect) {
    text_rect_ = text_rect;
    view_rect_ = view_rect;
  }
  const Rect& text_rect() const { return text_rect_; }
  const Rect& view_rect() const { return view_rect_; }
  void set_window(platform::Window* window) { window_ = window; }
  platform::Window* window() const { return window_; }

 private:
  double text_left() const;  // where the centred text starts

  Rect text_rect_;
  Rect view_rect_;
  platform::FontSpec font_;
  platform::Window* window_ = nullptr;
  platform::OneLineText editing_;
  bool active_ = false;
};

}  // namespace palettes
