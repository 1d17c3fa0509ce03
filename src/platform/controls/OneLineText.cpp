/*
 * Edits one line of UTF-8 text kept as a string with byte offsets: a selection whose start_ does
 * not pass end_, and the anchor that Shift-arrows pivot on. Typing, Backspace and Delete all end
 * in replaceSelection, which leaves a bare caret behind what it put in. click and drawSelection
 * turn pixels into offsets and back by measuring the text, so both need the font the owner draws
 * it with.
 */
#include "platform/controls/OneLineText.h"

#include <algorithm>
#include <cmath>

#include "platform/surfaces/Text.h"

namespace platform {

void OneLineText::setText(const std::string& utf8) {
  text_ = utf8;
  start_ = end_ = anchor_ = text_.size();
}

void OneLineText::select(std::size_t start, std::size_t end) {
  auto boundary = [this](std::size_t at) {
    at = std::min(at, text_.size());
    // Step back to the start of a character.
    while (at > 0 && at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) --at;
    return at;
  };
  start = boundary(start);
  end = boundary(end);
  // The anchor is the first argument even when it is the larger: select(5, 2) gives start 2, end 5
  // and anchor 5, so a Shift-arrow then moves the end at 2.
  anchor_ = start;
  start_ = std::min(start, end);
  end_ = std::max(start, end);
}

void OneLineText::replaceSelection(const std::string& with) {
  text_.replace(start_, end_ - start_, with);
  start_ = end_ = anchor_ = start_ + with.size();
}

bool OneLineText::key(const Event& event) {
  const bool shift = (event.modifiers & kShift) != 0;
  auto moveTo = [&](std::size_t caret) {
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
    case kKeyArrowLeft:
      // Without Shift a selection collapses to its edge and no further step is taken: with 2 to 5
      // selected, Left leaves the caret at 2 and Right at 5.
      if (!shift && start_ != end_) moveTo(start_);
      else moveTo(previousCharBoundary(text_, moving));
      return true;
    case kKeyArrowRight:
      if (!shift && start_ != end_) moveTo(end_);
      else moveTo(nextCharBoundary(text_, moving));
      return true;
    case kKeyHome:
      moveTo(0);
      return true;
    case kKeyEnd:
      moveTo(text_.size());
      return true;
    case kKeyBackspace:
      // A bare caret first grows over the character before it, so one replacement serves both
      // cases. At offset 0 the range stays empty, yet the key still counts as used.
      if (start_ == end_ && start_ > 0) start_ = previousCharBoundary(text_, start_);
      replaceSelection({});
      return true;
    case kKeyDelete:
      if (start_ == end_ && end_ < text_.size()) end_ = nextCharBoundary(text_, end_);
      replaceSelection({});
      return true;
    default:
      break;
  }
  if (event.character >= 0x20 && event.character != 0x7F) {
    std::string typed;
    appendUtf8(typed, event.character);
    replaceSelection(typed);
    return true;
  }
  return false;
}

void OneLineText::click(double x, double textLeft, const FontSpec& font) {
  const std::size_t at = offsetAtX(text_, x - textLeft, font);
  select(at, at);
}

void OneLineText::drawSelection(cairo_t* cr, double textLeft, double top, const FontSpec& font) const {
  const FontMetrics metrics = fontMetrics(font);
  const double a = textLeft + textWidth(text_.substr(0, start_), font);
  const double b = textLeft + textWidth(text_.substr(0, end_), font);
  cairo_save(cr);
  if (start_ != end_) {
    cairo_set_source_rgb(cr, 0xB5 / 255.0, 0xD5 / 255.0, 0xFF / 255.0);
    cairo_rectangle(cr, a, top, b - a, metrics.lineHeight);
  } else {
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, std::floor(a), top, 1, metrics.lineHeight);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace platform
