/*
 * Edits and draws one centred line of UTF-8 text. The selection is a pair of byte offsets with
 * start_ <= end_, plus anchor_, the end that stays put while Shift extends it; equal offsets mean
 * a caret. Typing and deleting both go through replace_selection, and clicks go through select, so
 * offsets stay on character boundaries. Drawing and clicking share text_left, which keeps the
 * caret where the pointer landed.
 */
#include "palettes/OneLineField.h"

#include <algorithm>
#include <cmath>
#include <cairo.h>

#include "palettes/PaletteTheme.h"
#include "platform/Text.h"
#include "platform/Window.h"

namespace palettes {

OneLineField::OneLineField(const Rect& text_rect, const Rect& view_rect, platform::FontSpec font)
    : text_rect_(text_rect), view_rect_(view_rect), font_(font) {}

void OneLineField::set_text(const std::string& utf8) {
  text_ = utf8;
  start_ = end_ = anchor_ = text_.size();
}

void OneLineField::select(std::size_t start, std::size_t end) {
  // Holds an offset to the text, then leaves UTF-8 continuation bytes (10xxxxxx): offset 1 inside
  // a two-byte character becomes 0.
  auto boundary = [this](std::size_t at) {
    at = std::min(at, text_.size());
    // Step back to the start of a character.
    while (at > 0 && at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
    return at;
  };
  start = boundary(start);
  end = boundary(end);
  anchor_ = start;
  start_ = std::min(start, end);
  end_ = std::max(start, end);
}

void OneLineField::replace_selection(const std::string& with) {
  text_.replace(start_, end_ - start_, with);
  // Uses the old start_, which the replacement didn't move, to put the caret after the new text.
  start_ = end_ = anchor_ = start_ + with.size();
}

bool OneLineField::key(const platform::Event& event) {
  const bool shift = (event.modifiers & platform::kShift) != 0;
  // With Shift the selection spans anchor and caret in either order: anchor 2 and caret 1 give 1
  // to 2, and the next Shift+Left moves the 1.
  auto move_to = [&](std::size_t caret) {
    if (shift) {
      start_ = std::min(anchor_, caret);
      end_ = std::max(anchor_, caret);
    } else {
      start_ = end_ = anchor_ = caret;
    }
  };
  // The moving end of the selection.
  const std::size_t moving = (start_ == anchor_) ? end_ : start_;
  switch (event.keyCode) {
    case platform::kKeyArrowLeft:
      // A plain arrow first collapses a selection to its edge without moving further.
      if (!shift && start_ != end_) move_to(start_);
      else move_to(platform::previousCharBoundary(text_, moving));
      return true;
    case platform::kKeyArrowRight:
      if (!shift && start_ != end_) move_to(end_);
      else move_to(platform::nextCharBoundary(text_, moving));
      return true;
    case platform::kKeyHome:
      move_to(0);
      return true;
    case platform::kKeyEnd:
      move_to(text_.size());
      return true;
    case platform::kKeyBackspace:
      // With only a caret, the character before it is selected first, so one replacement serves
      // both cases. At offset 0 nothing is removed.
      if (start_ == end_ && start_ > 0) start_ = platform::previousCharBoundary(text_, start_);
      replace_selection({});
      return true;
    case platform::kKeyDelete:
      if (start_ == end_ && end_ < text_.size()) end_ = platform::nextCharBoundary(text_, end_);
      replace_selection({});
      return true;
    default:
      break;
  }
  // Control characters and DEL are not inserted; the false below tells the caller that nothing
  // changed.
  if (event.character >= 0x20 && event.character != 0x7F) {
    std::string typed;
    platform::appendUtf8(typed, event.character);
    replace_selection(typed);
    return true;
  }
  return false;
}

double OneLineField::text_left() const {
  const double width = platform::textWidth(text_, font_);
  // A text 40 wide in a rectangle from 0 to 100 starts at 30; one 140 wide starts at -20 and
  // overhangs both sides equally.
  return text_rect_.left + ((text_rect_.right - text_rect_.left) - width) / 2;
}

void OneLineField::click(Point where) {
  const std::size_t at = platform::offsetAtX(text_, where.h - text_left(), font_);
  select(at, at);
}

short OneLineField::line_height() const { return short(platform::fontMetrics(font_).lineHeight + 0.5); }

void OneLineField::move(short dh, short dv) {
  auto shift = [dh, dv](Rect& r) {
    r.left = short(r.left + dh), r.right = short(r.right + dh);
    r.top = short(r.top + dv), r.bottom = short(r.bottom + dv);
  };
  // Both rectangles move together, or the text would shift within its clip.
  shift(text_rect_);
  shift(view_rect_);
}

void OneLineField::draw(platform::Window& window, unsigned long colour) const {
  PalettePort cr(window);
  cairo_rectangle(cr, view_rect_.left, view_rect_.top, view_rect_.right - view_rect_.left,
                  view_rect_.bottom - view_rect_.top);
  // Cuts off text that is wider than the view.
  cairo_clip(cr);
  const platform::FontMetrics metrics = platform::fontMetrics(font_);
  const double baseline = text_rect_.top + metrics.ascent;
  const double left = text_left();
  if (active_) {
    // Measures the text before each offset to find its x position.
    const double a = left + platform::textWidth(text_.substr(0, start_), font_);
    const double b = left + platform::textWidth(text_.substr(0, end_), font_);
    if (start_ != end_) {
      cairo_set_source_rgb(cr, 0xB5 / 255.0, 0xD5 / 255.0, 0xFF / 255.0);
      cairo_rectangle(cr, a, text_rect_.top, b - a, metrics.lineHeight);
      cairo_fill(cr);
    } else {
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Rounded down to a whole pixel so the one-wide caret isn't smeared over two columns.
      cairo_rectangle(cr, std::floor(a), text_rect_.top, 1, metrics.lineHeight);
      cairo_fill(cr);
    }
  }
  // Drawn last so the highlight lies behind the letters.
  platform::drawText(cr, text_, left, baseline, font_, 0xFF000000u | std::uint32_t(colour & 0xFFFFFF));
}

}  // namespace palettes
