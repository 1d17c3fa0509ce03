/*
 * Builds the rectangle from a stored record or a picture, paints it in one or two colours and
 * writes the record back. Reading and packdeep share one field order, and draw takes its choice of
 * colours from the kHilited flag and `split` alone.
 */
#include "palettes/objects/FlatColorRect.h"

#include <algorithm>
#include <iterator>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/RecordFields.h"
#include "palettes/windows/PaletteTheme.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "raster/math/RectFunctions.h"

namespace palettes {

rect_flat_color_object::rect_flat_color_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  // Only what follows the header is left to read; a size below the header gives 0 instead of
  // wrapping round to a huge count.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  // The fields are read into a scratch object, so a record that ends halfway leaves this one with
  // its defaults and the cursor short of the record's end.
  rect_flat_color_object read(0, 0, 0, nullptr, nullptr, nullptr);
  const bool whole = in.read(read.color) && in.read(read.hilite_color) && in.read(read.split) &&
                     read_name(in, read.tool_tip) && read_name(in, read.label3);
  if (ok) *ok = whole;
  if (!whole) return;
  color = read.color;
  hilite_color = read.hilite_color;
  split = read.split;
  std::copy(std::begin(read.tool_tip), std::end(read.tool_tip), tool_tip);
  std::copy(std::begin(read.label3), std::end(read.label3), label3);
  cursor += kFlatColorRecordSize;
}

rect_flat_color_object::rect_flat_color_object(short id_, short type_, std::int32_t flags_,
                                               palettes::palette* owner, palette_state* state_,
                                               const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  // The mask drops the pixel's top byte, keeping `color` in 0xRRGGBB form.
  if (pic) color = load_pixel(const_cast<::picture*>(pic), 0, 0) & 0xFFFFFF;
}

bool rect_flat_color_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || !area || !rects_overlap(update_rect, *area) || !palette || !palette->window) return false;
  PalettePort cr(*palette->window);
  // `r` is a copy, so clipping it to the area leaves the caller's rectangle whole for the next
  // part.
  auto paint = [&](Rect r, std::uint32_t rgb) {
    intersect_rect(*area, r);
    if (r.left < r.right && r.top < r.bottom) fill_rect(cr, r, rgb);
  };
  Rect r = rect;
  // For a rectangle from 10 to 50, split 30 paints 10 to 30 hilited and 30 to 50 plain; split 5
  // leaves it all plain, split 60 all hilited. kSplitWhole is tested first because as a position,
  // -1 would hilite nothing here.
  if (flags & kHilited) {
    if (split == kSplitWhole) {
      paint(r, hilite_color);
      return true;
    }
    // Left of the split in the hilite colour; a split left of the rectangle leaves nothing there.
    if (split > r.left) paint(Rect{r.top, r.left, r.bottom, std::min(split, r.right)}, hilite_color);
    r.left = std::max(r.left, std::min(split, r.right));
  }
  if (r.left < r.right) paint(r, color);
  return true;
}

// The order must stay that of the record constructor: 4 + 4 + 2 + 64 + 64 bytes make
// kFlatColorRecordSize.
void rect_flat_color_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(color);
  out.write(hilite_color);
  out.write(split);
  write_name(out, tool_tip);
  write_name(out, label3);
}

}  // namespace palettes
