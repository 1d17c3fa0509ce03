// The text label (type 11): one line of text in a palette, its name, which the program sets
// through its update category: a text straight, or a value through the label's format string
// (a readout of a value no control edits). It takes no clicks and draws in the window pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "palettes/PaletteObj.h"

namespace palettes {

constexpr short kTextType = 11;
// The stored record after the 76-byte header.
constexpr std::size_t kTextRecordSize = 140;

class text_object : public palette_obj {
 public:
  // From a stored record: joins its category. A short record leaves `ok` false and the object
  // outside every category.
  text_object(const std::uint8_t*& cursor, std::size_t size, bool* ok = nullptr);
  // An empty label over a picture's bounds; `wide` is kept in the record.
  text_object(short id, short type, std::int32_t flags, palettes::palette* owner, palette_state* state,
              const ::picture* pic, bool wide);
  // As program code makes it: `text` shown (null: nothing; at most 31 bytes), the category and the
  // format C strings of at most 63 bytes (null: none). Joins the category.
  text_object(short id, std::int32_t flags, palettes::palette* owner, palette_state* state, const Rect& r,
              const char* text, const char* category, const char* format = nullptr);

  bool draw(char** offscreen, const Rect* area, short pass) override;
  bool hit(const platform::Event&) override { return false; }
  void packdeep(std::vector<std::uint8_t>& out, short how) override;
  short packsizedeep() const override { return short(kTextRecordSize); }
  // As wide as the text, 20 high; an empty text keeps the width.
  void IdealResize() override;
  bool HasString() const override { return true; }
  void GetString(unsigned char* out) const override;
  // Shows `text`, cut with an ellipsis to the width of `rect` when the palette has a window.
  void SetString(const unsigned char* text, bool now) override;
  // A value through the format: nothing without a format, or with one that is not a single
  // integer conversion (see format_integer).
  void SetShort(short value, bool now) override;
  void SetFixed(long value, bool now) override;
  void SetPixel(unsigned long value, bool now) override;
  void SetBool(bool value, bool now) override;
  void AddRemoveUpdateTable(bool add) override;
  void Enable(bool enable, bool now) override;

  std::uint8_t disabled = 0;
  std::uint8_t kept_byte = 0;
  short kept_width = 1;  // 4 when made wide
  short kept_a = 9;
  short kept_b = -1;
  std::int32_t kept_long = 0;
  unsigned char category[64] = {};
  unsigned char format[64] = {};

 private:
  // Formats `value` and shows it; false when the format does not take it.
  bool show_value(long long value, bool fix_point, bool now);
};

// Formats `value` with a stored, length-prefixed format when it holds exactly one integer
// conversion (flags, width, precision, a length, then d, i, u, x, X or o) and otherwise only
// text and "%%"; anything else (a string, a count, a star, a second conversion) gives false.
bool format_integer(const unsigned char* format, long long value, char* out, std::size_t size);

}  // namespace palettes
