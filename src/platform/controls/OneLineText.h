#pragma once
// The editing of a one-line UTF-8 text field, shared by the palettes' fields and the interface
// framework's edit fields: the text, a caret or a selection, typing that replaces the selection,
// the arrow keys moving the caret (with Shift extending the selection), Home and End, Backspace
// and Delete. Where the text starts is the owner's business (centred, flush left or right); it
// hands the text's left edge to the calls that map between pixels and offsets, and draws the
// caret or the selection here.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/Event.h"
#include "platform/surfaces/Font.h"

namespace platform {

class OneLineText {
 public:
  const std::string& text() const { return text_; }
  // Replaces the text; the caret goes to its end.
  void setText(const std::string& utf8);
  void selectAll() { select(0, text_.size()); }
  // Byte offsets, kept on character boundaries and within the text.
  void select(std::size_t start, std::size_t end);
  std::size_t selectionStart() const { return start_; }
  std::size_t selectionEnd() const { return end_; }

  // A key: true when the text or the caret used it (characters, Backspace, Delete, the arrows
  // left and right, Home, End).
  bool key(const Event& event);
  // The caret to the character boundary nearest to `x` (pixels, same space as `textLeft`).
  void click(double x, double textLeft, const FontSpec& font);
  // The selection's highlight or the caret, for a line whose top is `top` and whose text starts
  // at `textLeft`.
  void drawSelection(cairo_t* cr, double textLeft, double top, const FontSpec& font) const;

 private:
  void replaceSelection(const std::string& with);

  std::string text_;
  std::size_t start_ = 0, end_ = 0;  // the selection; equal: the caret
  std::size_t anchor_ = 0;           // the end a Shift-arrow keeps
};

}  // namespace platform
