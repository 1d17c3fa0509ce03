/*
 * Keeps a one-line label whose shown text is the object's name, and turns values into that text.
 * SetShort(), SetFixed() and SetPixel() widen their value and go through show_value(), which
 * formats it with format_integer() and hands the result to SetString(); that fits the text to the
 * frame, stores it and asks for a redraw. draw() later paints the stored name, so no value is
 * kept. The constructors given a category join the update table at their end, once the category is
 * filled.
 */
#include "palettes/controls/TextObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/sliders/LegacySlider.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/ThemeText.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/windows/Window.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr short kWideWidth = 4, kNarrowWidth = 1;
constexpr short kLabelHeight = 20;

// The 32 bytes hold a length and at most 31 characters, so a text of 40 keeps its first 31. Null
// gives an empty text.
void set_text(unsigned char (&to)[32], const unsigned char* from) {
  const std::size_t n = from ? std::min<std::size_t>(from[0], 31) : 0;
  to[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(to + 1, from + 1, n);
}

short text_width(const unsigned char* text) { return MeasureQDText(text, kThemeLabelFont).h; }

enum class Length { none, hh, h, l, ll };

}  // namespace

// Rebuilds the format so that its one conversion takes a long long, whatever length it named:
// "%5hd%%" becomes "%5lld%%". The value is first narrowed to the length asked for, so the digits
// are those of the narrower type. On false, `out` is left untouched.
bool format_integer(const unsigned char* format, long long value, char* out, std::size_t size) {
  if (!format || !out || size == 0) return false;
  const std::string in(reinterpret_cast<const char*>(format + 1), format[0]);
  std::string rewritten;
  int conversions = 0;
  bool is_unsigned = false;
  Length length = Length::none;
  for (std::size_t i = 0; i < in.size(); ++i) {
    const char c = in[i];
    if (c == '\0') return false;
    if (c != '%') {
      rewritten += c;
      continue;
    }
    // A doubled percent sign is copied as a pair and not counted as a conversion.
    if (i + 1 < in.size() && in[i + 1] == '%') {
      rewritten += "%%";
      ++i;
      continue;
    }
    // One conversion: flags, width, precision, length, then the conversion itself.
    std::string spec = "%";
    std::size_t j = i + 1;
    while (j < in.size() && std::strchr("-+ #0", in[j])) spec += in[j++];
    while (j < in.size() && in[j] >= '0' && in[j] <= '9') spec += in[j++];
    if (j < in.size() && in[j] == '.') {
      spec += in[j++];
      while (j < in.size() && in[j] >= '0' && in[j] <= '9') spec += in[j++];
    }
    // The two-letter lengths are tried first; otherwise "hh" would be taken as "h" and its second
    // letter refused as a conversion. Here j is at most in.size(), a position compare() accepts.
    if (in.compare(j, 2, "hh") == 0) length = Length::hh, j += 2;
    else if (in.compare(j, 2, "ll") == 0) length = Length::ll, j += 2;
    else if (j < in.size() && in[j] == 'h') length = Length::h, ++j;
    else if (j < in.size() && in[j] == 'l') length = Length::l, ++j;
    // A star, "%s" or "%n" ends here, which matters because snprintf is given a single integer
    // argument.
    if (j >= in.size() || !std::strchr("diuxXo", in[j]) || ++conversions > 1) return false;
    is_unsigned = !std::strchr("di", in[j]);
    rewritten += spec + "ll" + in[j];
    i = j;
  }
  // A format of plain text alone is refused too, as it would show no value.
  if (conversions != 1) return false;
  // The value as wide as the conversion asked for, as the program's 32-bit longs had it.
  long long v = value;
  // For example, 70000 becomes 4464 under "%hd", 200 becomes -56 under "%hhd", and -1 becomes
  // 4294967295 under "%u". Without the narrowing, "%x" of -1 would print sixteen digits instead of
  // eight.
  switch (length) {
    case Length::hh:
      v = is_unsigned ? (long long)(unsigned char)value : (long long)(signed char)value;
      break;
    case Length::h:
      v = is_unsigned ? (long long)(unsigned short)value : (long long)(short)value;
      break;
    case Length::none:
    case Length::l:
      v = is_unsigned ? (long long)(std::uint32_t)value : (long long)(std::int32_t)value;
      break;
    case Length::ll:
      break;
  }
  // A result too long for `out` is cut to size - 1 characters and still counts as true.
  std::snprintf(out, size, rewritten.c_str(), v);
  return true;
}

text_object::text_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  std::uint8_t read_disabled = 0, read_byte = 0;
  short read_width = 0, read_a = 0, read_b = 0;
  std::int32_t read_long = 0;
  unsigned char read_category[64] = {}, read_format[64] = {};
  // Read into locals first, so a short record leaves the members at their defaults. The fields
  // take 1 + 1 + 2 + 2 + 2 + 4 + 64 + 64 = 140 bytes, in the order packdeep() writes them.
  const bool whole = in.read(read_disabled) && in.read(read_byte) && in.read(read_width) && in.read(read_a) &&
                     in.read(read_b) && in.read(read_long) && read_name(in, read_category) &&
                     read_name(in, read_format);
  if (ok) *ok = whole;
  if (!whole) return;
  disabled = read_disabled;
  kept_byte = read_byte;
  kept_width = read_width;
  kept_a = read_a;
  kept_b = read_b;
  kept_long = read_long;
  std::memcpy(category, read_category, sizeof category);
  std::memcpy(format, read_format, sizeof format);
  cursor += kTextRecordSize;
  // A label wider than its frame redraws as far as it reaches.
  const short w = text_width(name);
  // With left at 10 and a text 50 wide, a right edge of 40 moves to 60; one already further out
  // stays.
  if (rect.left + w > update_rect.right) update_rect.right = short(rect.left + w);
  update_table_manager(true, category, this);
}

text_object::text_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                         palette_state* state_, const ::picture* pic, bool wide)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  // Only carried into the record: neither draw() nor IdealResize() uses it.
  kept_width = wide ? kWideWidth : kNarrowWidth;
}

text_object::text_object(short id_, std::int32_t flags_, palettes::palette* owner, palette_state* state_,
                         const Rect& r, const char* text, const char* category_, const char* format_)
    : palette_obj(id_, kTextType, flags_, owner, state_, &r, nullptr) {
  const std::size_t n = std::min<std::size_t>(text ? std::strlen(text) : 0, 31);
  name[0] = static_cast<unsigned char>(n);
  if (n) std::memcpy(name + 1, text, n);
  set_name(category, category_);
  set_name(format, format_);
  update_table_manager(true, category, this);
}

// A null area counts as the whole window here. The text goes to the current port, so the palette's
// window is made current for the call and the caller's port put back.
bool text_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || (area && !rects_overlap(update_rect, *area)) || !palette || !palette->window) return false;
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(palette->window);
  DrawQDText(name, rect, kThemeLabelFont, kJustLeft, disabled != 0);
  platform::setCurrentPort(saved);
  return true;
}

void text_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(disabled);
  out.write(kept_byte);
  out.write(kept_width);
  out.write(kept_a);
  out.write(kept_b);
  out.write(kept_long);
  write_name(out, category);
  write_name(out, format);
}

// With left 10, top 5 and a text 50 wide, the frame ends at right 61 and bottom 25.
void text_object::IdealResize() {
  // The measure is rounded to the nearest pixel: one more keeps the drawn text from being cut.
  const short w = text_width(name);
  if (w > 0) rect.right = short(rect.left + w + 1);
  rect.bottom = short(rect.top + kLabelHeight);
  update_rect = rect;
}

// Copies the length byte and the characters, without a terminating zero.
void text_object::GetString(unsigned char* out) const {
  if (out) std::memcpy(out, name, std::size_t(name[0]) + 1);
}

// Works on a copy, because the fitting changes the text in place. The width limit comes first and
// the cut to 31 bytes second. A null text changes nothing and asks for no redraw.
void text_object::SetString(const unsigned char* text, bool now) {
  if (!text) return;
  unsigned char shown[256] = {};
  std::memcpy(shown, text, std::size_t(text[0]) + 1);
  if (palette && palette->window) interface_limit_length(shown, short(rect.right - rect.left));
  set_text(name, shown);
  Update(now);
}

// On false the label keeps its old text.
bool text_object::show_value(long long value, bool fix_point, bool now) {
  if (format[0] == 0) return false;
  char text[256];
  if (!format_integer(format, value, text, sizeof text)) return false;
  // The hook edits the digits as a C string, so it runs before the length-prefixed copy is made;
  // without a hook the plain integer is shown.
  if (fix_point)
    if (auto fix = slider_hooks().fix_decimal) fix(text);
  unsigned char shown[256];
  const std::size_t n = std::min<std::size_t>(std::strlen(text), 255);
  shown[0] = static_cast<unsigned char>(n);
  std::memcpy(shown + 1, text, n);
  SetString(shown, now);
  return true;
}

void text_object::SetShort(short value, bool now) { show_value(value, false, now); }
// Narrowed to 32 signed bits, then passed to the decimal hook.
void text_object::SetFixed(long value, bool now) { show_value(std::int32_t(value), true, now); }
// Widened without a sign: 0xFFFFFFFF arrives as 4294967295, which "%u" shows as such and "%d" as
// -1.
void text_object::SetPixel(unsigned long value, bool now) { show_value(std::uint32_t(value), false, now); }
void text_object::SetBool(bool, bool now) { Update(now); }

void text_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

// An unchanged state returns early and saves a redraw.
void text_object::Enable(bool enable, bool now) {
  const std::uint8_t off = enable ? 0 : 1;
  if (disabled == off) return;
  disabled = off;
  Update(now);
}

}  // namespace palettes
